// Names the program derives from its executable's path.
#pragma once

#include <QIcon>
#include <QString>

#include <string>

namespace extscan {

// The executable's file name up to its first dot, every letter after the
// first lower-cased: "/opt/bin/ExtScan.bin" gives "Extscan". It titles the
// standard error boxes.
QString ApplicationTitleFor(const QString& executablePath);

// The path with the file name's extension (from its last dot) replaced by
// ".ini", or ".ini" appended when the name has none: "/opt/extscan" gives
// "/opt/extscan.ini", "/opt/a.b/tool.exe" gives "/opt/a.b/tool.ini".
QString SettingsPathFor(const QString& executablePath);

// Where the running program keeps its settings file: beside the executable
// when that works, else in the user's configuration folder
// (ChooseSettingsPath, with the environment of this process).
QString ChosenSettingsPathFor(const QString& executablePath);

// The picture of the About box: the path with ".ico" in place of the file
// name's extension, as SettingsPathFor does with ".ini".
QString IconPathFor(const QString& executablePath);

// The folder given on the command line as an absolute path: a relative one
// is taken from the current folder, "." and ".." parts and a trailing "/"
// are folded away lexically (links are not resolved, and a folder that does
// not exist stays as named). Bytes in, bytes out.
std::string AbsoluteFolderArgument(const std::string& argument, const std::string& currentFolder);

// The program's icon in every size it comes in, for the window and the
// About box.
QIcon ApplicationIcon();

// The message text of the standard error display: a full stop is added when
// the last character sorts after ".".
QString WithFullStop(const QString& text);

}  // namespace extscan

// Where the settings file lives. Beside the executable, named like it with
// ".ini", wherever that can work: when the file is already there, or its
// folder can be written (a copy unpacked into a folder of the user's, the
// build folder). An installed program in a system folder such as /usr/bin
// cannot write there (and, run by root, must not), so it keeps the file in
// the user's configuration folder instead, $XDG_CONFIG_HOME/extscan/extscan.ini
// (by default ~/.config/extscan/extscan.ini). Paths are bytes.
#pragma once

#include <string>

namespace extscan {

// The path with the file name's extension (from its last dot) replaced by
// the given one, or the extension appended when the name has none:
// "/opt/extscan" with ".ini" gives "/opt/extscan.ini", "/opt/a.b/tool.exe"
// gives "/opt/a.b/tool.ini".
std::string WithExtension(const std::string& path, const std::string& extension);

// The settings file for the executable, as described above. xdgConfigHome
// and home are the values of $XDG_CONFIG_HOME and $HOME (null when unset);
// an empty or relative $XDG_CONFIG_HOME counts as unset. Creates the
// configuration folder when it is chosen and missing (a failure shows up as
// the write error of the first write). Without a usable $HOME it stays
// beside the executable.
std::string ChooseSettingsPath(const std::string& executablePath, const char* xdgConfigHome,
                               const char* home);

}  // namespace extscan

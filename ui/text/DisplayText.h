// Names as the window shows them. File names are raw bytes and may hold
// anything but '/' and NUL: a newline, a tab, bytes that are not UTF-8. Shown
// as they are, two different names can look the same (a newline shows as a
// blank, or ends a line of the summary). Here every such character becomes a
// visible escape, the same the command-line companion writes: \\ for a
// backslash, \t, \n, \r, and \xHH for every byte of another control
// character, of a line or paragraph separator, of a bidirectional formatting
// character, and of a sequence that is not valid UTF-8. Different names thus
// always look different; the stored bytes never change.
#pragma once

#include <QString>

#include <string_view>

namespace extscan {

// The bytes of a name as the text to show.
QString VisibleName(std::string_view bytes);
// A name already held as text (a folder from the folder picker), shown the
// same way: its file-system bytes as VisibleName shows them.
QString VisibleText(const QString& name);

}  // namespace extscan

// Names as the window shows them: the visible form of core's name escaping
// (text/NameEscape.h), the same extscan-cli writes, as a QString. A newline,
// a tab, control characters, bidirectional formatting characters and bytes
// that are not UTF-8 become visible escapes, so different names always look
// different; the stored bytes never change.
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

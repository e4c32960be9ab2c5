// Names (raw bytes) written into the listing's lines, through core's UTF-8
// decoder and visible form of names (the same the window shows).
#pragma once

#include <string>
#include <string_view>

namespace extscancli {

bool IsValidUtf8(std::string_view s);

// The visible form of a name (text/NameEscape.h): backslash, tab, newline and
// carriage return as \\, \t, \n, \r; every byte of other control characters,
// of line and paragraph separators, of bidirectional formatting characters
// and of sequences that are not valid UTF-8 as \xHH.
void AppendEscaped(std::string& out, std::string_view s);

}  // namespace extscancli

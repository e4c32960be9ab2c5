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

// A JSON string; a control character, DEL, a C1 control, a line or paragraph
// separator and a bidirectional formatting character are written as \uXXXX,
// so that the lines read back as the same text and yet nothing in them can
// drive a terminal or reorder what it shows. S is valid UTF-8.
void AppendJsonString(std::string& out, std::string_view s);

// "key":name, the name a JSON string when it is valid UTF-8 and otherwise
// the array of its byte values, so that every name reads back exactly.
void AppendName(std::string& out, const char* key, std::string_view name);

}  // namespace extscancli

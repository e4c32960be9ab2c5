// Names (raw bytes) written into the listing's lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace extscancli {

// Length of the valid UTF-8 sequence at p (left bytes from p on), or 0.
size_t Utf8SequenceLength(const unsigned char* p, size_t left);
bool IsValidUtf8(std::string_view s);

// The visible form of a name: backslash, tab, newline and carriage return as
// \\, \t, \n, \r, a byte that is not part of valid UTF-8 as \xHH.
void AppendEscaped(std::string& out, std::string_view s);

}  // namespace extscancli

// The one UTF-8 decoder of the program. File names and INI texts are bytes;
// whoever needs their characters (the collation, the visible form of a name,
// the workbook cells) reads them here, so that all agree on which bytes are
// well-formed UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

namespace extscan {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at
// Text[At], with its code point in Code; 0 when the bytes there are not
// well-formed: a continuation byte without its lead, a lead byte that is
// never used (C0, C1, F5 to FF), a sequence cut short, an overlong form, a
// surrogate (U+D800 to U+DFFF) or a value above U+10FFFF. Code is then
// U+FFFD. At must be below Text.size().
inline size_t DecodeUtf8(std::string_view Text, size_t At, char32_t& Code) {
  const auto* p = reinterpret_cast<const unsigned char*>(Text.data()) + At;
  const size_t left = Text.size() - At;
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    Code = lead;
    return 1;
  }
  size_t length;
  char32_t code, min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    Code = 0xFFFD;
    return 0;
  }
  if (length > left) {
    Code = 0xFFFD;
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) {
      Code = 0xFFFD;
      return 0;
    }
    code = (code << 6) | (p[k] & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    Code = 0xFFFD;
    return 0;
  }
  Code = code;
  return length;
}

}  // namespace extscan

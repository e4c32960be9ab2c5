/*
 * Validates names as UTF-8 and appends their escaped form, both through core's text functions.
 */
#include "NameText.h"

#include "text/NameEscape.h"
#include "text/Utf8.h"

namespace extscancli {

bool IsValidUtf8(std::string_view s) {
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t code;
    const size_t length = extscan::DecodeUtf8(s, i, code);
    // Length 0 means an invalid sequence; adding it would stall the loop.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void AppendEscaped(std::string& out, std::string_view s) { extscan::AppendEscapedName(out, s); }

}  // namespace extscancli

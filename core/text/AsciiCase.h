// The one lower-casing of extension keys and INI keys: ASCII letters only,
// never the locale's rule (which would change bytes of UTF-8 sequences or
// lower "I" to a dotless i under a Turkish locale).
#pragma once

#include <string>
#include <string_view>

namespace extscan {

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline void AsciiLowerInPlace(std::string& Text) {
  for (char& c : Text) c = AsciiLower(c);
}

inline std::string AsciiLower(std::string_view Text) {
  std::string lower(Text);
  AsciiLowerInPlace(lower);
  return lower;
}

}  // namespace extscan

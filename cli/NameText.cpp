/*
 * Turns raw name bytes into text for output lines. AppendName checks the whole name with
 * IsValidUtf8 first, then passes it to AppendJsonString or writes an array of numbers, so on that
 * path the JSON writer gets the valid text it requires. Each function that writes appends to the
 * caller's string, and none keeps state between calls.
 */
#include "NameText.h"

#include <string>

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
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void AppendEscaped(std::string& out, std::string_view s) { extscan::AppendEscapedName(out, s); }

void AppendJsonString(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    // DEL (0x7F) is left out of this range so that it reaches the hidden-character test below.
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t code;
    const size_t length = extscan::DecodeUtf8(s, i, code);
    if (length == 0) {  // not reached: only valid UTF-8 comes here
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (extscan::IsHiddenCharacter(code)) {  // all below U+10000
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
    } else {
      out.append(s, i, length);
    }
    i += length;
  }
  out += '"';
}

void AppendName(std::string& out, const char* key, std::string_view name) {
  out += '"';
  out += key;
  out += "\":";
  if (IsValidUtf8(name)) {
    AppendJsonString(out, name);
    return;
  }
  out += '[';
  for (size_t i = 0; i < name.size(); ++i) {
    if (i) out += ',';
    // The cast keeps bytes from 0x80 up positive where char is signed: the bytes 61 FF become
    // [97,255].
    out += std::to_string(static_cast<unsigned char>(name[i]));
  }
  out += ']';
}

}  // namespace extscancli

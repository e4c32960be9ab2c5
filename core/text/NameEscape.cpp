/*
 * Turns raw name bytes into visible text in one pass: printable ASCII is settled first, then the
 * three short escapes, and the rest goes through DecodeUtf8, whose length decides how many bytes
 * are escaped or copied together.
 */
#include "text/NameEscape.h"

#include "text/Utf8.h"

namespace extscan {

namespace {

void AppendHex(std::string& Out, std::string_view Bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char ch : Bytes) {
    // Without the unsigned type, bytes from 80 up could be negative and index before kHex.
    const auto b = static_cast<unsigned char>(ch);
    Out += "\\x";
    Out += kHex[b >> 4];
    Out += kHex[b & 15];
  }
}

}  // namespace

bool IsHiddenCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0)           // C0, DEL, C1
         || c == 0x2028 || c == 0x2029                 // line and paragraph separators
         || c == 0x061C || c == 0x200E || c == 0x200F  // bidirectional marks
         || (c >= 0x202A && c <= 0x202E)               // embeddings and overrides
         || (c >= 0x2066 && c <= 0x2069);              // isolates
}

void AppendEscapedName(std::string& Out, std::string_view Bytes) {
  const size_t n = Bytes.size();
  for (size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(Bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      // Doubling keeps names distinct: a newline gives \n, but a backslash followed by the letter
      // n gives \\n.
      if (c == '\\')
        Out += "\\\\";
      else
        Out += static_cast<char>(c);
      ++i;
      continue;
    }
    switch (c) {
      case '\t':
        Out += "\\t";
        ++i;
        continue;
      case '\n':
        Out += "\\n";
        ++i;
        continue;
      case '\r':
        Out += "\\r";
        ++i;
        continue;
      default:
        break;
    }
    char32_t code;
    const size_t length = DecodeUtf8(Bytes, i, code);
    // Only one byte is used up, so a valid character right after it survives: the bytes E2 41 give
    // \xE2A.
    if (length == 0) {
      AppendHex(Out, Bytes.substr(i, 1));
      ++i;
    } else if (IsHiddenCharacter(code)) {
      AppendHex(Out, Bytes.substr(i, length));
      i += length;
    } else {
      Out.append(Bytes, i, length);
      i += length;
    }
  }
}

std::string EscapedName(std::string_view Bytes) {
  std::string out;
  out.reserve(Bytes.size());
  AppendEscapedName(out, Bytes);
  return out;
}

}  // namespace extscan

/*
 * Builds the two clipboard forms of a list of paths. The URI form works byte by byte and can carry
 * any byte, while the plain form decodes each path as UTF-8 and is given up for the whole list
 * when one path fails.
 */
#include "text/PathTransfer.h"

#include "text/Utf8.h"

namespace extscan {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool IsLineBreak(char32_t code) {
  return code == U'\n' || code == U'\r' || code == 0x0B || code == 0x0C || code == 0x85 ||
         code == 0x2028 || code == 0x2029;
}

}  // namespace

std::string FileUri(std::string_view Path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The longest case: each byte becomes three characters.
  uri.reserve(uri.size() + Path.size() * 3);
  for (const char byte : Path) {
    // Where char is signed, byte FF would be negative and so would its index into kHex.
    const auto c = static_cast<unsigned char>(byte);
    if (c == '/' || IsUnreserved(c)) {
      uri += byte;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    }
  }
  return uri;
}

std::string UriList(const std::vector<std::string>& Paths) {
  std::string list;
  for (const std::string& path : Paths) {
    list += FileUri(path);
    list += "\r\n";
  }
  return list;
}

bool IsPlainPathText(std::string_view Path) {
  for (size_t at = 0; at < Path.size();) {
    char32_t code;
    const size_t length = DecodeUtf8(Path, at, code);
    // A length of 0 must end the loop, as at would no longer advance.
    if (length == 0 || IsLineBreak(code)) return false;
    at += length;
  }
  return true;
}

std::optional<std::string> PlainPathText(const std::vector<std::string>& Paths) {
  std::string text;
  for (const std::string& path : Paths) {
    if (!IsPlainPathText(path)) return std::nullopt;
    if (!text.empty()) text += '\n';
    text += path;
  }
  // An empty list gives an empty text, not nullopt.
  return text;
}

}  // namespace extscan

#include "text/DisplayText.h"

#include <QFile>

#include <unicode/utf8.h>

namespace extscan {

namespace {

// Characters that are invisible or move the text around them.
bool NeedsEscape(UChar32 c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0)           // C0, DEL, C1
         || c == 0x2028 || c == 0x2029                 // line and paragraph separators
         || c == 0x061C || c == 0x200E || c == 0x200F  // bidirectional marks
         || (c >= 0x202A && c <= 0x202E)               // embeddings and overrides
         || (c >= 0x2066 && c <= 0x2069);              // isolates
}

void AppendHex(QString& out, const char* bytes, int32_t from, int32_t to) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int32_t k = from; k < to; ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    out += QLatin1String("\\x");
    out += QLatin1Char(kHex[b >> 4]);
    out += QLatin1Char(kHex[b & 15]);
  }
}

}  // namespace

QString VisibleName(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  const char* s = bytes.data();
  const auto n = static_cast<int32_t>(bytes.size());
  for (int32_t i = 0; i < n;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);  // c < 0: not valid UTF-8 (overlong forms and surrogates included)
    switch (c) {
      case '\\':
        out += QLatin1String("\\\\");
        continue;
      case '\t':
        out += QLatin1String("\\t");
        continue;
      case '\n':
        out += QLatin1String("\\n");
        continue;
      case '\r':
        out += QLatin1String("\\r");
        continue;
      default:
        break;
    }
    if (c < 0 || NeedsEscape(c))
      AppendHex(out, s, start, i);
    else {
      const auto u = static_cast<char32_t>(c);
      out += QString::fromUcs4(&u, 1);
    }
  }
  return out;
}

QString VisibleText(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  return VisibleName(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace extscan

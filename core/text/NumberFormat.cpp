#include "text/NumberFormat.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <mutex>
#include <string_view>

#include "text/Utf8.h"

namespace {

// The current format. A format once published here is never changed or
// freed: a replacement publishes another one, so a reference a formatting
// thread holds stays valid and unchanged, and reading the current one is one
// atomic load, no lock per formatted row.
std::atomic<const TNumberFormat*> g_format{nullptr};
// Every format ever published, each distinct one once (tests switch between a
// few, over and over), kept so that none is ever freed while in use.
std::mutex g_publishMutex;

const TNumberFormat* Publish(const TNumberFormat& format) {
  static std::list<TNumberFormat>* const published = new std::list<TNumberFormat>;
  for (const TNumberFormat& f : *published)
    if (f.ThousandSeparator == format.ThousandSeparator &&
        f.DecimalSeparator == format.DecimalSeparator)
      return &f;
  return &published->emplace_back(format);
}

// Digits of a non-negative integer with the thousands separator every three.
void AppendGroupedDigits(std::string& out, const std::string& digits, const TNumberFormat& f) {
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += f.ThousandSeparator;
    out += digits[i];
  }
}

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The quotient (at least 1) with one decimal: its decimal expansion to 18
// significant digits is rounded at the first decimal, a half away from zero.
std::string FormatOneDecimal(long double q, const TNumberFormat& f) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", q);  // d.ddddddddddddddddde+XX
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
  const int intDigits = exp10 + 1;  // q >= 1, so at least one
  while (static_cast<int>(digits.size()) < intDigits + 2) digits += '0';
  std::string kept = digits.substr(0, intDigits + 1);  // integer part and the tenth
  if (digits[intDigits + 1] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0)
      ++kept[i];
    else
      kept.insert(kept.begin(), '1');
  }
  std::string out;
  AppendGroupedDigits(out, kept.substr(0, kept.size() - 1), f);
  out += f.DecimalSeparator;
  out += kept.back();
  return out;
}

bool IsUtf8(std::string_view Text) {
  for (size_t i = 0; i < Text.size();) {
    char32_t cp;
    const size_t length = extscan::DecodeUtf8(Text, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Text in the character set Codeset, as UTF-8; empty when it cannot be
// converted (an unknown character set, bytes that are not of it).
std::string ToUtf8(const char* Text, const char* Codeset) {
  const std::string_view in(Text);
  bool ascii = true;
  for (const char c : in) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(in);  // the same in every character set
  iconv_t cd = iconv_open("UTF-8", Codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return IsUtf8(in) ? std::string(in) : std::string();
  std::string out(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1) || srcLeft != 0) return {};
  out.resize(out.size() - dstLeft);
  return IsUtf8(out) ? out : std::string();
}

}  // namespace

TNumberFormat TNumberFormat::FromEnvironment() {
  TNumberFormat f;
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return f;
  // The separators come in the numeric locale's own character set (byte A0
  // for a no-break space under ISO-8859-1, 9A under KOI8-R); every text of
  // the program is UTF-8, so they are converted once, here. One that cannot
  // be converted keeps the default.
  const char* codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, loc);
  if (!codeset || !*codeset) codeset = "ANSI_X3.4-1968";
  const char* thousands = nl_langinfo_l(THOUSEP, loc);
  const char* decimal = nl_langinfo_l(RADIXCHAR, loc);
  if (thousands && *thousands) {
    std::string text = ToUtf8(thousands, codeset);
    if (!text.empty()) f.ThousandSeparator = std::move(text);
  }
  if (decimal && *decimal) {
    std::string text = ToUtf8(decimal, codeset);
    if (!text.empty()) f.DecimalSeparator = std::move(text);
  }
  freelocale(loc);
  return f;
}

const TNumberFormat& CurrentNumberFormat() {
  if (const TNumberFormat* f = g_format.load(std::memory_order_acquire)) return *f;
  std::lock_guard<std::mutex> lock(g_publishMutex);
  const TNumberFormat* f = g_format.load(std::memory_order_acquire);
  if (!f) {
    f = Publish(TNumberFormat::FromEnvironment());
    g_format.store(f, std::memory_order_release);
  }
  return *f;
}

void SetCurrentNumberFormat(const TNumberFormat& format) {
  std::lock_guard<std::mutex> lock(g_publishMutex);
  g_format.store(Publish(format), std::memory_order_release);
}

std::string FormatGrouped(int64_t value, const TNumberFormat& f) {
  std::string out;
  uint64_t magnitude;
  if (value < 0) {
    out += '-';
    magnitude = 0 - static_cast<uint64_t>(value);
  } else {
    magnitude = static_cast<uint64_t>(value);
  }
  AppendGroupedDigits(out, std::to_string(magnitude), f);
  return out;
}

std::string FormatGrouped(int64_t value) { return FormatGrouped(value, CurrentNumberFormat()); }

std::string FormatFileSizeByDecimalExpansion(int64_t Bytes, const TNumberFormat& f) {
  if (Bytes == 0) return "0 Byte";
  static const struct {
    long double divisor;
    const char* suffix;
  } kUnits[] = {
      {1099511627776.0L, " TB"}, {1073741824.0L, " GB"}, {1048576.0L, " MB"}, {1024.0L, " KB"}};
  const long double count = static_cast<long double>(Bytes);  // exact: 64-bit mantissa
  for (const auto& unit : kUnits) {
    const long double q = count / unit.divisor;
    if (q >= 1.0L) return FormatOneDecimal(q, f) + unit.suffix;
  }
  return FormatGrouped(Bytes, f) + " Byte";
}

std::string FormatFileSize(int64_t Bytes, const TNumberFormat& f) {
  // The quotient Bytes / 2^k is exact in binary, so below 10,000 TB its
  // 18-digit decimal expansion holds every digit that can decide the
  // rounding, and whole-number arithmetic gives the same text much faster.
  static const char* const kSuffix[] = {" KB", " MB", " GB", " TB"};
  if (Bytes < 1024) return FormatFileSizeByDecimalExpansion(Bytes, f);  // 0, Byte texts, negatives
  if (Bytes >= (static_cast<int64_t>(10000) << 40))
    return FormatFileSizeByDecimalExpansion(Bytes, f);
  int unit = 0;
  while (unit < 3 && (Bytes >> (10 * (unit + 2))) != 0) ++unit;
  const unsigned shift = 10u * static_cast<unsigned>(unit + 1);
  const unsigned __int128 tenths = static_cast<unsigned __int128>(Bytes) * 10u;
  uint64_t q = static_cast<uint64_t>(tenths >> shift);
  const unsigned __int128 rest = tenths & ((static_cast<unsigned __int128>(1) << shift) - 1);
  if (rest * 2 >= (static_cast<unsigned __int128>(1) << shift)) ++q;  // a half goes up
  std::string out;
  AppendGroupedDigits(out, std::to_string(q / 10), f);
  out += f.DecimalSeparator;
  out += static_cast<char>('0' + q % 10);
  out += kSuffix[unit];
  return out;
}

std::string FormatFileSize(int64_t Bytes) { return FormatFileSize(Bytes, CurrentNumberFormat()); }

std::string FormatNumberField(double value, int width, const TNumberFormat& f) {
  double r = std::round(value);  // halves away from zero
  if (!(std::fabs(r) < 9.2e18)) r = 0;
  std::string digits = FormatGrouped(static_cast<int64_t>(r), f);
  const size_t len = CodePoints(digits);
  if (static_cast<int>(len) < width) digits.insert(0, static_cast<size_t>(width) - len, ' ');
  return digits;
}

std::string FormatNumberField(double value, int width) {
  return FormatNumberField(value, width, CurrentNumberFormat());
}

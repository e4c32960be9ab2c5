#include "text/Collation.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace extscan {
namespace {

// Decodes UTF-8 into UTF-16. A byte that does not start a valid sequence is
// mapped to the supplementary private-use character U+10FF00 + byte, so two
// keys that differ in such bytes stay different.
void ToUtf16(std::string_view s, std::u16string& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  auto push = [&out](uint32_t cp) {
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  };
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    uint32_t cp = 0, min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
      min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
      min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
      min = 0x10000;
    }
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      push(0x10FF00 + c);
      ++i;
      continue;
    }
    push(cp);
    i += len;
  }
}

}  // namespace

Collator::Collator(const std::string& locale, bool caseSensitive) : locale_(locale) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status) || !c) {
    status = U_ZERO_ERROR;
    c = ucol_open("", &status);
    if (U_FAILURE(status) || !c) throw std::runtime_error("Cannot open the ICU collation");
  }
  ucol_setStrength(c, caseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
  coll_ = c;
}

Collator::~Collator() { ucol_close(static_cast<UCollator*>(coll_)); }

int Collator::Compare(std::string_view a, std::string_view b) const {
  thread_local std::u16string ua, ub;
  ToUtf16(a, ua);
  ToUtf16(b, ub);
  const UCollationResult r =
      ucol_strcoll(static_cast<const UCollator*>(coll_), reinterpret_cast<const UChar*>(ua.data()),
                   static_cast<int32_t>(ua.size()), reinterpret_cast<const UChar*>(ub.data()),
                   static_cast<int32_t>(ub.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

std::string Collator::SortKey(std::string_view s) const {
  std::u16string u;
  std::string key;
  AppendSortKey(s, u, key);
  return key;
}

void Collator::AppendSortKey(std::string_view s, std::u16string& Scratch, std::string& Out) const {
  ToUtf16(s, Scratch);
  const auto* coll = static_cast<const UCollator*>(coll_);
  const auto* text = reinterpret_cast<const UChar*>(Scratch.data());
  const auto length = static_cast<int32_t>(Scratch.size());
  uint8_t local[256];  // enough for the keys of all but very long extensions
  const int32_t need =
      ucol_getSortKey(coll, text, length, local, static_cast<int32_t>(sizeof local));
  if (need <= 0) return;
  if (need <= static_cast<int32_t>(sizeof local)) {
    Out.append(reinterpret_cast<const char*>(local),
               static_cast<size_t>(need - 1));  // without the zero
    return;
  }
  const size_t base = Out.size();
  Out.resize(base + static_cast<size_t>(need));
  ucol_getSortKey(coll, text, length, reinterpret_cast<uint8_t*>(Out.data() + base), need);
  Out.resize(base + static_cast<size_t>(need - 1));
}

std::string CollationLocaleFromEnvironment() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return "";
  std::string loc(value);
  const size_t cut = loc.find_first_of(".@");
  if (cut != std::string::npos) loc.resize(cut);
  if (loc.empty() || loc == "C" || loc == "POSIX") return "";  // root, not en_US_POSIX
  return loc;
}

const Collator& DefaultCollator(bool caseSensitive) {
  static const Collator insensitive(CollationLocaleFromEnvironment(), false);
  static const Collator sensitive(CollationLocaleFromEnvironment(), true);
  return caseSensitive ? sensitive : insensitive;
}

}  // namespace extscan

#include "text/Collation.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "text/Utf8.h"

namespace extscan {
namespace {

// A key's bytes that are not well-formed UTF-8 are compared as private-use
// characters U+10FF00 + byte, so two keys that differ in such bytes stay
// different. Valid text can hold those characters too ("\x80" and
// "\xF4\x8F\xBE\x80" would both read U+10FF80), so the text alone cannot
// tell the two apart: the origin of each character of that range (valid or
// not) is kept as well, and compared after an equal collation result.
constexpr char32_t kInvalidBase = 0x10FF00;
constexpr char kFromValid = '\x02';
constexpr char kFromInvalid = '\x03';
// Sort keys end in their last level, whose bytes are 02 or above: a mark
// after it sorts a key with invalid bytes right after the same key without.
constexpr char kOriginMark = '\x01';

// Decodes UTF-8 into UTF-16 and returns, when the text held a byte that is
// not well-formed UTF-8, the origins of its characters U+10FF00 to U+10FFFF
// in order (kFromValid, kFromInvalid); an empty text when it held none.
void ToUtf16(std::string_view s, std::u16string& out, std::string& origins) {
  out.clear();
  origins.clear();
  bool invalid = false;
  auto push = [&out](char32_t cp) {
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  };
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    char32_t cp;
    const size_t length = DecodeUtf8(s, i, cp);
    if (length == 0) {
      push(kInvalidBase + c);
      origins += kFromInvalid;
      invalid = true;
      ++i;
      continue;
    }
    push(cp);
    if (cp >= kInvalidBase) origins += kFromValid;
    i += length;
  }
  if (!invalid) origins.clear();
}

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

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
  thread_local std::string oa, ob;
  ToUtf16(a, ua, oa);
  ToUtf16(b, ub, ob);
  const UCollationResult r =
      ucol_strcoll(static_cast<const UCollator*>(coll_), reinterpret_cast<const UChar*>(ua.data()),
                   static_cast<int32_t>(ua.size()), reinterpret_cast<const UChar*>(ub.data()),
                   static_cast<int32_t>(ub.size()));
  if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
  // Equal texts: the same order as the sort keys' origin part.
  return Sign(oa.compare(ob));
}

std::string Collator::SortKey(std::string_view s) const {
  std::u16string u;
  std::string key;
  AppendSortKey(s, u, key);
  return key;
}

void Collator::AppendSortKey(std::string_view s, std::u16string& Scratch, std::string& Out) const {
  thread_local std::string origins;
  ToUtf16(s, Scratch, origins);
  const auto* coll = static_cast<const UCollator*>(coll_);
  const auto* text = reinterpret_cast<const UChar*>(Scratch.data());
  const auto length = static_cast<int32_t>(Scratch.size());
  uint8_t local[256];  // enough for the keys of all but very long extensions
  const int32_t need =
      ucol_getSortKey(coll, text, length, local, static_cast<int32_t>(sizeof local));
  if (need > 0 && need <= static_cast<int32_t>(sizeof local)) {
    Out.append(reinterpret_cast<const char*>(local),
               static_cast<size_t>(need - 1));  // without the zero
  } else if (need > 0) {
    const size_t base = Out.size();
    Out.resize(base + static_cast<size_t>(need));
    ucol_getSortKey(coll, text, length, reinterpret_cast<uint8_t*>(Out.data() + base), need);
    Out.resize(base + static_cast<size_t>(need - 1));
  }
  if (!origins.empty()) {
    Out += kOriginMark;
    Out += origins;
  }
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

// Linguistic key comparison (ICU collation of the user's locale), under the
// extension catalogue's group rule and order (text/GroupKey). Keys are bytes; bytes that are not part of valid UTF-8 are
// compared as distinct private-use characters so such keys never merge with
// each other, nor with a key of valid text that holds those very characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace extscan {

class Collator {
 public:
  // caseSensitive false: secondary strength (letter case ignored).
  Collator(const std::string& locale, bool caseSensitive);
  ~Collator();
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  int Compare(std::string_view a, std::string_view b) const;  // -1, 0, +1
  // A byte string whose memcmp order equals Compare's order. It holds no zero
  // byte, so keys padded with zeros keep their order.
  std::string SortKey(std::string_view s) const;
  // The same, appended to Out; Scratch is a buffer for the UTF-16 form, so a
  // caller making many keys allocates nothing per key. Safe to call from
  // several threads at once, each with its own buffers.
  void AppendSortKey(std::string_view s, std::u16string& Scratch, std::string& Out) const;
  const std::string& Locale() const { return locale_; }

 private:
  void* coll_ = nullptr;  // UCollator*
  std::string locale_;
};

// The collation locale of the environment: LC_ALL, else LC_COLLATE, else LANG;
// "C", "POSIX" and their UTF-8 forms give the root collation ("").
std::string CollationLocaleFromEnvironment();

// The process-wide collators (case-insensitive and case-sensitive) for the
// environment's locale, created on first use.
const Collator& DefaultCollator(bool caseSensitive);

}  // namespace extscan

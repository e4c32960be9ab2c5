// Locales built for a test with localedef into a private folder (LOCPATH
// points the C library at it), and a scope that puts the process under one.
// Tests of rules that must not depend on the user's locale, or that must
// cope with a locale whose character set is not UTF-8, run under them.
#pragma once

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <cstdio>
#include <filesystem>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <string>

#include "common/TempFolder.h"

namespace extscan::test {

struct TLocaleCase {
  const char* Source;   // the locale's source in /usr/share/i18n/locales
  const char* Charmap;  // its character set
  const char* Name;     // the name it is built under
};

// Builds the locales once into a folder of this process's own and points the
// C library at it. The folder is LocalePath(), for child processes.
class TPrivateLocales {
 public:
  static TPrivateLocales& Get() {
    static TPrivateLocales locales;
    return locales;
  }
  // Empty when the locale could be built, else why not.
  std::string Build(const TLocaleCase& c) {
    const std::filesystem::path target = folder_.Path() / c.Name;
    if (!std::filesystem::exists(target)) {
      const std::string command = std::string("localedef -i ") + c.Source + " -f " + c.Charmap +
                                  " '" + target.string() + "' >/dev/null 2>&1";
      // localedef may exit non-zero over warnings and still write the locale.
      (void)!std::system(command.c_str());
    }
    if (!std::filesystem::exists(target / "LC_CTYPE"))
      return std::string("localedef could not build ") + c.Name +
             " (is the locales package with /usr/share/i18n installed?)";
    return {};
  }
  const std::filesystem::path& LocalePath() const { return folder_.Path(); }

 private:
  TPrivateLocales() : folder_("extscan-locales") { ::setenv("LOCPATH", folder_.Path().c_str(), 1); }
  TTempFolder folder_;
};

// Puts the process under a locale for one test and back to "C" afterwards.
class TLocaleScope {
 public:
  explicit TLocaleScope(const char* Name) {
#if defined(__SANITIZE_ADDRESS__)
    // glibc keeps the folder list it read from LOCPATH for the life of the
    // process: not a leak of ours.
    __lsan::ScopedDisabler keep;
#endif
    ok_ = ::setlocale(LC_ALL, Name) != nullptr;
    if (ok_) {
      try {
        std::locale::global(std::locale(Name));
      } catch (const std::runtime_error&) {
        // The C++ library may not know the name; the C library's is the one
        // tolower asks.
      }
    }
  }
  ~TLocaleScope() {
    ::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

inline void PrintTo(const TLocaleCase& c, std::ostream* out) { *out << c.Name; }

}  // namespace extscan::test

// The extension key is lowered with the ASCII rule whatever the process's
// locale is. The window sets the locale from the environment, so a key rule
// that asked the C library (tolower, std::tolower) would give other keys to a
// user under Turkish (where "I" lowers to a dotless i) or under a Latin-1
// locale (where byte C3 is a capital letter). These tests build such locales
// into a private folder, switch the process to each, and run the key rule and
// a scan under it.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <cstdio>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

struct TLocaleCase {
  const char* Source;   // the locale's source in /usr/share/i18n/locales
  const char* Charmap;  // its character set
  const char* Name;     // the name it is built under
};

// Builds the locales once into a folder of this process's own and points the
// C library at it.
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

void PrintTo(const TLocaleCase& c, std::ostream* out) { *out << c.Name; }

class KeyUnderLocale : public ::testing::TestWithParam<TLocaleCase> {};

const std::vector<std::pair<std::string, std::string>> kKeys = {
    {"Report.TXT", ".txt"},        {"x.I", ".i"},  // Turkish would lower it to a dotless i
    {"x.FILE", ".file"},                           // likewise
    {"x.\xc3", ".\xc3"},                           // a capital A with tilde in Latin-1
    {"x.\xdd", ".\xdd"},                           // a capital dotted I in the Turkish 8-bit set
    {"x.\xc4\xb0Z", ".\xc4\xb0z"},                 // a capital dotted I in UTF-8, then an ASCII Z
    {"x.\xc3\x84Z", ".\xc3\x84z"},                 // an A with diaeresis in UTF-8
};

TEST_P(KeyUnderLocale, KeysAreLoweredByTheAsciiRuleOnly) {
  const TLocaleCase& c = GetParam();
  const std::string why = TPrivateLocales::Get().Build(c);
  if (!why.empty()) GTEST_SKIP() << why;
  TLocaleScope scope(c.Name);
  if (!scope.Ok()) GTEST_SKIP() << "the C library does not take " << c.Name;
  // The locale must really lower something else than ASCII does, or this
  // test would prove nothing.
  ASSERT_TRUE(std::tolower('I') != 'i' || std::tolower(0xc3) != 0xc3)
      << c.Name << " lowers like ASCII";

  std::string buffer;
  for (const auto& [name, key] : kKeys) {
    EXPECT_EQ(ExtensionKey(name), key) << name;
    EXPECT_EQ(ExtensionKey(name, buffer), key) << name;
  }

  // The scan files every name under the key the rule gives, one group each.
  extscan::test::TempTree t;
  int n = 0;
  for (const auto& [name, key] : kKeys) t.File(std::to_string(n++) + name, 1);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  std::vector<std::string> got;
  for (int32_t g = 0; g < ds.Count(); ++g) got.push_back(ds.Items(g)->Ext);
  std::vector<std::string> want;
  for (const auto& [name, key] : kKeys) want.push_back(key);
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Locales, KeyUnderLocale,
                         ::testing::Values(TLocaleCase{"tr_TR", "UTF-8", "tr_TR.UTF-8"},
                                           TLocaleCase{"tr_TR", "ISO-8859-9", "tr_TR.ISO-8859-9"},
                                           TLocaleCase{"de_DE", "ISO-8859-1", "de_DE.ISO-8859-1"}),
                         [](const auto& info) {
                           std::string n = info.param.Name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace extscan::test

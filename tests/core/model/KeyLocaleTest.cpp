// The extension key is lowered with the ASCII rule whatever the process's
// locale is. The window sets the locale from the environment, so a key rule
// that asked the C library (tolower, std::tolower) would give other keys to a
// user under Turkish (where "I" lowers to a dotless i) or under a Latin-1
// locale (where byte C3 is a capital letter). These tests build such locales
// into a private folder, switch the process to each, and run the key rule and
// a scan under it.
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/PrivateLocales.h"
#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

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

// The separators of the size text under locales whose character set is not
// UTF-8: the C library gives them in the locale's own set (a no-break space
// is byte A0 under ISO-8859-1 and CP1251, 9A under KOI8-R), and every text of
// the program, the CLI's JSON lines and the workbooks included, is UTF-8.
// The locales are built with localedef into a private folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <string>

#include "common/PrivateLocales.h"
#include "text/NameEscape.h"
#include "text/NumberFormat.h"
#include "text/Utf8.h"

namespace extscan::test {
namespace {

struct TSeparatorCase {
  TLocaleCase Locale;
  const char* Thousands;  // UTF-8
  const char* Decimal;
};

void PrintTo(const TSeparatorCase& c, std::ostream* out) { *out << c.Locale.Name; }

constexpr char kNoBreakSpace[] = "\xc2\xa0";

class SeparatorsUnderLocale : public ::testing::TestWithParam<TSeparatorCase> {};

bool IsUtf8(const std::string& Text) {
  for (size_t i = 0; i < Text.size();) {
    char32_t cp;
    const size_t length = DecodeUtf8(Text, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// LC_ALL for the life of one test, the one the suite runs under afterwards.
class TEnvironmentLocale {
 public:
  explicit TEnvironmentLocale(const char* Name) {
    if (const char* v = ::getenv("LC_ALL")) saved_ = v, had_ = true;
    ::setenv("LC_ALL", Name, 1);
  }
  ~TEnvironmentLocale() {
    if (had_)
      ::setenv("LC_ALL", saved_.c_str(), 1);
    else
      ::unsetenv("LC_ALL");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_P(SeparatorsUnderLocale, ComeAsUtf8) {
  const TSeparatorCase& c = GetParam();
  const std::string why = TPrivateLocales::Get().Build(c.Locale);
  if (!why.empty()) GTEST_SKIP() << why;
  const TEnvironmentLocale scope(c.Locale.Name);
  const TNumberFormat f = [] {
#if defined(__SANITIZE_ADDRESS__)
    // glibc keeps the folder list it read from LOCPATH for the life of the
    // process: not a leak of ours.
    __lsan::ScopedDisabler keep;
#endif
    return TNumberFormat::FromEnvironment();
  }();
  EXPECT_EQ(f.ThousandSeparator, c.Thousands) << EscapedName(f.ThousandSeparator);
  EXPECT_EQ(f.DecimalSeparator, c.Decimal) << EscapedName(f.DecimalSeparator);
  const std::string t = c.Thousands, d = c.Decimal;
  EXPECT_EQ(FormatFileSize(1023, f), "1" + t + "023 Byte");
  EXPECT_EQ(FormatFileSize(1280, f), "1" + d + "3 KB");
  EXPECT_EQ(FormatFileSize(1048575, f), "1" + t + "024" + d + "0 KB");
  for (const std::string& text : {FormatFileSize(1023, f), FormatGrouped(-1234567, f)})
    EXPECT_TRUE(IsUtf8(text)) << EscapedName(text);
  // A field width counts characters, not bytes.
  EXPECT_EQ(FormatNumberField(1234, 8, f), "   1" + t + "234");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SeparatorsUnderLocale,
    ::testing::Values(
        TSeparatorCase{{"fr_FR", "ISO-8859-1", "fr_FR.ISO-8859-1"}, kNoBreakSpace, ","},
        TSeparatorCase{{"fr_FR", "ISO-8859-15", "fr_FR.ISO-8859-15"}, kNoBreakSpace, ","},
        TSeparatorCase{{"pl_PL", "ISO-8859-2", "pl_PL.ISO-8859-2"}, kNoBreakSpace, ","},
        TSeparatorCase{{"ru_RU", "KOI8-R", "ru_RU.KOI8-R"}, kNoBreakSpace, ","},
        TSeparatorCase{{"uk_UA", "KOI8-U", "uk_UA.KOI8-U"}, kNoBreakSpace, ","},
        TSeparatorCase{{"ru_RU", "CP1251", "ru_RU.CP1251"}, kNoBreakSpace, ","},
        TSeparatorCase{{"de_DE", "ISO-8859-1", "de_DE.ISO-8859-1"}, ".", ","},
        // A UTF-8 locale keeps its separators as they are (a narrow no-break
        // space in French).
        TSeparatorCase{{"fr_FR", "UTF-8", "fr_FR.UTF-8"}, "\xe2\x80\xaf", ","}),
    [](const auto& info) {
      std::string n = info.param.Locale.Name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace extscan::test

/*
 * Pins down how sizes and counts become text: the choice of unit, the single decimal, rounding and
 * digit grouping. Strings written out by hand fix exact results, and a large generated set
 * compares FormatFileSize with FormatFileSizeByDecimalExpansion. The separators are usually passed
 * in; the overload without them uses a shared current format, so the test that replaces it puts
 * the old one back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "text/NumberFormat.h"

namespace extscan::test {
namespace {

const TNumberFormat kEnglish{",", "."};

struct SizeCase {
  int64_t bytes;
  const char* text;
};

TEST(FormatFileSize, WorkedResultsAndUnitBoundaries) {
  // The unit follows from the byte count before rounding, so 1048575 stays in KB although 1023.999
  // rounds to 1,024.0. Negative counts stay in Byte whatever their size.
  const SizeCase cases[] = {
      {0, "0 Byte"},
      {1, "1 Byte"},
      {999, "999 Byte"},
      {1000, "1,000 Byte"},
      {1023, "1,023 Byte"},
      {1024, "1.0 KB"},
      {1280, "1.3 KB"},  // 1.25: a half goes away from zero
      {1126, "1.1 KB"},  // 1.0996...
      {1177, "1.1 KB"},  // 1.1494...: cut, not rounded up
      {1178, "1.2 KB"},  // 1.1503...
      {1048575, "1,024.0 KB"},
      {1048576, "1.0 MB"},
      {1073741823, "1,024.0 MB"},
      {1073741824, "1.0 GB"},
      {1000000000000LL, "931.3 GB"},
      {1099511627776LL, "1.0 TB"},
      {1125899906842624LL, "1,024.0 TB"},  // 2^50: no unit above TB
      {INT64_MAX, "8,388,608.0 TB"},
      {-1, "-1 Byte"},
      {-1234567, "-1,234,567 Byte"},
      {INT64_MIN, "-9,223,372,036,854,775,808 Byte"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.bytes, kEnglish), c.text) << c.bytes;
}

TEST(FormatFileSize, HalfTenthsRoundAwayFromZeroAtEveryUnit) {
  // x.x5 exactly representable: 0.25 * 2^k steps.
  EXPECT_EQ(FormatFileSize(1024 * 2 + 256 + 512 * 0 + 0, kEnglish), "2.3 KB");    // 2.25
  EXPECT_EQ(FormatFileSize(1048576LL * 3 + 262144, kEnglish), "3.3 MB");          // 3.25
  EXPECT_EQ(FormatFileSize(1073741824LL * 7 + 805306368LL, kEnglish), "7.8 GB");  // 7.75
  EXPECT_EQ(FormatFileSize(1024LL * 999 + 972, kEnglish), "999.9 KB");            // 999.949...
  EXPECT_EQ(FormatFileSize(1024LL * 999 + 973, kEnglish), "1,000.0 KB");          // 999.950...
}

TEST(FormatFileSize, WholeNumberPathAgreesWithTheDecimalExpansion) {
  std::vector<int64_t> values;
  for (int k = 10; k <= 62; ++k) {
    const int64_t p = int64_t{1} << k;
    for (int64_t d = -3; d <= 3; ++d) values.push_back(p + d);
    // Around every half tenth of the unit: x.x5 - 1, x.x5, x.x5 + 1 bytes.
    const int unitShift = k < 20 ? 10 : k < 30 ? 20 : k < 40 ? 30 : 40;
    const int64_t unit = int64_t{1} << unitShift;
    // The division cuts 51.2 to 51 for KB, so p + half lies just below the half tenth and p + half
    // + 1 just above: 1075 / 1024 = 1.0498 gives 1.0, 1076 / 1024 = 1.0508 gives 1.1.
    const int64_t half = unit / 20;
    values.push_back(p + half - 1);
    values.push_back(p + half);
    values.push_back(p + half + 1);
    (void)unit;
  }
  // The fixed seed repeats the same values in every run. It must not be zero, because xorshift
  // never leaves zero.
  uint64_t s = 88172645463325252ull;
  for (int i = 0; i < 200000; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The shift runs from 1 to 63: at least 1 clears the sign bit, and 64 would be undefined.
    // Varying it spreads the values over all units.
    values.push_back(static_cast<int64_t>(s >> (1 + (s & 63) % 63)));
  }
  values.push_back((int64_t{10000} << 40) - 1);
  values.push_back(int64_t{10000} << 40);
  for (int64_t v : values)
    ASSERT_EQ(FormatFileSize(v, kEnglish), FormatFileSizeByDecimalExpansion(v, kEnglish)) << v;
}

TEST(FormatFileSize, UsesTheGivenSeparators) {
  const TNumberFormat german{".", ","};
  EXPECT_EQ(FormatFileSize(1048575, german), "1.024,0 KB");
  EXPECT_EQ(FormatFileSize(1023, german), "1.023 Byte");
  const TNumberFormat french{"\u202f", ","};
  EXPECT_EQ(FormatFileSize(1125899906842624LL, french), "1\u202f024,0 TB");
}

TEST(FormatFileSize, CurrentFormatCanBeReplaced) {
  // The checks here are EXPECT, not ASSERT, so a mismatch does not skip the restore below.
  const TNumberFormat saved = CurrentNumberFormat();
  SetCurrentNumberFormat({"'", "."});
  EXPECT_EQ(FormatFileSize(1048575), "1'024.0 KB");
  SetCurrentNumberFormat(saved);
}

// The width is a minimum: 12,345,678 takes ten characters and is not cut to eight.
TEST(FormatNumberField, RightAlignsGroupedIntegersInTheField) {
  struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "       0"},   {3, "       3"},    {1234, "   1,234"},   {12345678, "12,345,678"},
      {2.5, "       3"}, {-2.5, "      -3"}, {999999, " 999,999"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumberField(c.value, 8, kEnglish), c.text) << c.value;
  // The field counts characters, not bytes.
  EXPECT_EQ(FormatNumberField(1234, 8, TNumberFormat{"\u202f", ","}), "   1\u202f234");
}

TEST(NumberFormat, EnvironmentWithoutThousandsSeparatorKeepsComma) {
  // LC_ALL outranks the other locale variables. The C locale has no thousands separator, so the
  // comma comes from a fallback.
  setenv("LC_ALL", "C", 1);
  const TNumberFormat f = TNumberFormat::FromEnvironment();
  EXPECT_EQ(f.ThousandSeparator, ",");
  EXPECT_EQ(f.DecimalSeparator, ".");
  setenv("LC_ALL", "C.UTF-8", 1);
}

}  // namespace
}  // namespace extscan::test

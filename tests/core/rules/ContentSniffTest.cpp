// The text-or-binary rule on byte strings: blocks, samples from their blocks,
// the group's suggestion from its samples, and which files of a group are
// taken as samples.
#include "rules/ContentSniff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/HCoreClasses.h"

using namespace extscan;
using namespace std::string_literals;

namespace {

// Turns a verdict into a word so that EXPECT_STREQ prints readable names on a mismatch. None
// leaves the switch and shares the final return with any value outside the enum.
const char* Name(TContentVerdict v) {
  switch (v) {
    case TContentVerdict::Text:
      return "Text";
    case TContentVerdict::Binary:
      return "Binary";
    case TContentVerdict::None:
      break;
  }
  return "None";
}

std::string Times(size_t n, char c) { return std::string(n, c); }

// AtEnd says that the block reaches the end of its file. The same bytes can get another verdict
// without it, because trailing padding is dropped only there.
struct TBlockCase {
  const char* What;
  std::string Bytes;
  bool AtEnd;
  TContentVerdict Want;
};

// The cases fix the order of the steps at a file's end: trailing NULs go first, then one 0x1A.
// With the NUL before the mark, only the mark goes, and "abcdefgh" plus one NUL remains: 1 NUL in
// 9 bytes is under an eighth, so the block is binary.
TEST(ContentSniff, BlockVerdicts) {
  const auto T = TContentVerdict::Text, B = TContentVerdict::Binary, N = TContentVerdict::None;
  // Literals with a NUL inside need the s suffix; a plain literal converted to std::string would
  // end at its first NUL, and the case would test fewer bytes than it shows.
  const std::vector<TBlockCase> cases = {
      {"empty block", "", true, N},
      {"empty block, not at the end", "", false, N},
      {"plain text", "hello world\n", false, T},
      {"text with tab, CR, LF, VT, FF, BS, ESC", "a\tb\r\n\x0B\x0C\x08\x1B[0m", false, T},

      // Zero padding and one end-of-file mark are dropped only at the end.
      {"only NULs at the end: padding", Times(100, '\0'), true, N},
      {"only NULs before the end", Times(100, '\0'), false, B},
      {"text padded with NULs at the end", "text\n"s + Times(300, '\0'), true, T},
      {"the same padding before the end", "text\n"s + Times(300, '\0'), false, B},
      {"one 0x1A at the end", "text\n\x1A", true, T},
      {"one 0x1A before the end", "text\n\x1A", false, B},
      {"only 0x1A at the end", "\x1A", true, N},
      {"two 0x1A at the end: one stays", "text\n\x1A\x1A", true, B},
      {"0x1A then NULs at the end", "abcdefgh\x1A\0\0"s, true, T},
      {"NUL then 0x1A at the end: the NUL stays", "abcdefgh\0\x1A"s, true, B},
      {"NULs inside text at the end stay", "abc\0\0def"s, true, B},

      // NULs all on one side and at least an eighth of the block: UTF-16.
      {"UTF-16LE", "h\0e\0l\0l\0o\0"s, false, T},
      {"UTF-16BE", "\0h\0e\0l\0l\0o"s, false, T},
      {"UTF-16LE Korean", "\x5C\xD5\x00\xAE"s, false, T},
      {"NULs at odd offsets, exactly one eighth", "abcdefg\0abcdefg\0"s, false, T},
      {"NULs at odd offsets, just under one eighth", "abcdefg\0abcdefg\0x"s, false, B},
      {"NULs at even offsets, exactly one eighth", "\0bcdefgh\0bcdefgh"s, false, T},
      {"NULs at both parities, one eighth", "a\0\0defghabcdefgh"s, false, B},
      {"one NUL in a short block", "ab\0"s, false, T},

      // No NUL: binary when 128 x control bytes > the other bytes.
      {"1 control, 128 others", "\x01"s + Times(128, 'a'), false, T},
      {"1 control, 127 others", "\x01"s + Times(127, 'a'), false, B},
      {"2 controls, 256 others", "\x02\x7F"s + Times(256, 'a'), false, T},
      {"2 controls, 255 others", "\x02\x7F"s + Times(255, 'a'), false, B},
      {"control bytes only", "\x01\x02\x03", false, B},

      // 8-bit text is text, valid UTF-8 or not.
      {"EUC-KR", "\xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE\r\n", false, T},
      {"CP949 extension syllables", "\x81\x41\x81\x42\xA1\xA1\xC8\xFE\r\n", false, T},
      {"Latin-1", "caf\xE9 na\xEFve \xA9 \xFF\n", false, T},
      {"UTF-8 character cut at the block's end", Times(8190, 'a') + "\xED\x95", false, T},
      {"all high bytes", Times(64, '\x80') + Times(64, '\xFF'), false, T},
  };
  for (const TBlockCase& c : cases)
    EXPECT_STREQ(Name(BlockVerdict(c.Bytes, c.AtEnd)), Name(c.Want)) << c.What;
}

// Every byte value on its own among 127 letters: exactly the listed control
// bytes make such a block binary.
TEST(ContentSniff, ControlBytesAreExactlyTheListedOnes) {
  // Starts at 1 because a NUL is judged by its offset and share of the block, not by the control
  // byte count.
  for (int c = 1; c < 256; ++c) {
    // The gaps in these ranges are the control bytes that text may hold: 0x08 to 0x0D (BS, TAB,
    // LF, VT, FF, CR) and 0x1B (ESC).
    const bool control = (c >= 0x01 && c <= 0x07) || (c >= 0x0E && c <= 0x1A) ||
                         (c >= 0x1C && c <= 0x1F) || c == 0x7F;
    // 127 letters is the longest filling at which a single control byte still decides: 128 x 1 >
    // 127 is binary, while 128 letters would make every block here text.
    const std::string block = std::string(1, static_cast<char>(c)) + Times(127, 'a');
    EXPECT_EQ(BlockVerdict(block, false), control ? TContentVerdict::Binary : TContentVerdict::Text)
        << "byte " << c;
  }
}

// A is the block at the start of the file and B the one from its middle; an empty B stands for a
// file with no second block. Only A is searched for a byte order mark.
struct TSampleCase {
  const char* What;
  std::string A;
  bool AEnds;
  std::string B;
  bool BEnds;
  TContentVerdict Want;
};

// A mark at the start of A settles the sample as text before any block is judged. Without one, a
// binary block outweighs a text block in either position, and a block without a verdict leaves the
// decision to the other.
TEST(ContentSniff, SampleVerdicts) {
  const auto T = TContentVerdict::Text, B = TContentVerdict::Binary, N = TContentVerdict::None;
  // The two NULs are neighbours, so they fall on one odd and one even offset whatever mark is put
  // in front, and the bytes can never pass for UTF-16. The 0x7F behind them keeps them from being
  // dropped as padding when the block ends the file.
  const std::string binary = "\x01\x02\x03\x04\0\0\x7F"s;
  const std::vector<TSampleCase> cases = {
      {"UTF-8 mark, binary behind it", "\xEF\xBB\xBF"s + binary, false, binary, false, T},
      {"UTF-16LE mark", "\xFF\xFE"s + binary, false, "", false, T},
      {"UTF-16BE mark", "\xFE\xFF"s + binary, true, "", false, T},
      {"UTF-32BE mark", "\0\0\xFE\xFF"s + binary, false, binary, false, T},
      {"UTF-32LE begins with the UTF-16LE mark", "\xFF\xFE\0\0"s + binary, false, "", false, T},
      {"a mark alone", "\xEF\xBB\xBF", true, "", false, T},
      {"half a UTF-8 mark", "\xEF\xBB"s + binary, false, "", false, B},
      {"UTF-32BE mark shifted", "\0\xFE\xFF"s + binary, false, "", false, B},
      {"a mark in block B counts for nothing", "text", false, "\xEF\xBB\xBF"s + binary, false, B},
      {"text, no block B", "text\n", true, "", false, T},
      {"text and text", "text\n", false, "more text\n", false, T},
      {"text, then binary in the middle", "text\n", false, binary, false, B},
      {"binary at the start, text in the middle", binary, false, "text\n", false, B},
      {"padding only, then text", Times(64, '\0'), true, "text", false, T},
      {"padding only, nothing else", Times(64, '\0'), true, "", false, N},
      {"empty", "", true, "", false, N},
  };
  for (const TSampleCase& c : cases)
    EXPECT_STREQ(Name(SampleVerdict(c.A, c.AEnds, c.B, c.BEnds)), Name(c.Want)) << c.What;
}

TEST(ContentSniff, MiddleBlockOffset) {
  // Up to 65536 bytes there is no middle block, shown as -1. Above that the offset is half the
  // size, cut down to a multiple of 4096: 73727 / 2 = 36863 gives 8 x 4096 = 32768, and 73728 / 2
  // = 36864 is exactly 9 x 4096.
  const std::vector<std::pair<int64_t, int64_t>> cases = {
      {0, -1},         {8192, -1},         {65536, -1},
      {65537, 32768},  {73727, 32768},     {73728, 36864},
      {100000, 49152}, {1 << 30, 1 << 29}, {(1LL << 40) + 1, 1LL << 39},
  };
  for (const auto& [size, offset] : cases) EXPECT_EQ(MiddleBlockOffset(size), offset) << size;
}

// The first count is text samples, the second binary ones. There is no majority vote: 1 against 3
// is already Mixed. "ASCII" and "Binary" are spelled as in the NextFileType cycle, whereas "mixed"
// and "-" are not words of that cycle.
TEST(ContentSniff, GroupSuggestionAndWords) {
  EXPECT_EQ(GroupSuggestion(0, 0), TSuggestion::None);
  EXPECT_EQ(GroupSuggestion(4, 0), TSuggestion::Ascii);
  EXPECT_EQ(GroupSuggestion(0, 1), TSuggestion::Binary);
  EXPECT_EQ(GroupSuggestion(1, 3), TSuggestion::Mixed);
  EXPECT_STREQ(SuggestionWord(TSuggestion::Ascii), "ASCII");
  EXPECT_STREQ(SuggestionWord(TSuggestion::Binary), "Binary");
  EXPECT_STREQ(SuggestionWord(TSuggestion::Mixed), "mixed");
  EXPECT_STREQ(SuggestionWord(TSuggestion::None), "-");
}

TEST(ContentSniff, PickSamples) {
  // Each pair holds the file sizes and the expected indices, in the order first, last, largest,
  // smallest, with repeats left out. For {1, 5, 5, 1, 3} these are 0, 4, 1 and again 0, which
  // leaves {0, 4, 1}.
  const std::vector<std::pair<std::vector<int64_t>, std::vector<size_t>>> cases = {
      {{}, {}},
      {{0, 0, 0}, {}},                     // empty files are never samples
      {{5}, {0}},                          // one file: once, not four times
      {{0, 5, 0}, {1}},                    // first = last = largest = smallest
      {{3, 9, 1, 9, 1, 4}, {0, 5, 1, 2}},  // first of equals for largest and smallest
      {{2, 2, 2}, {0, 2}},                 // largest and smallest are the first
      {{0, 7, 0, 3, 0}, {1, 3}},           // first is largest, last is smallest
      {{1, 5, 5, 1, 3}, {0, 4, 1}},        // smallest is the first
      {{4, 1, 8, 0, 2, 6}, {0, 5, 2, 1}},  // four different files
      {{0, 10, 20, 30, 40, 0}, {1, 4}},    // ascending: last is largest
  };
  for (const auto& [sizes, want] : cases) {
    // Declared before the group, so it is destroyed after it and still exists while the group
    // holds items made from it.
    THFileStore store;
    THExtInfo group;
    // Items are added in the order of the sizes, so an index from PickSamples is also an index
    // into the case's list.
    for (size_t i = 0; i < sizes.size(); ++i)
      group.Add(store.NewItem(nullptr, std::to_string(i), sizes[i]));
    size_t out[kMaxSamples];
    const size_t n = PickSamples(group, out);
    // Only the first n entries are read, since the rest of the array was never set. Comparing
    // vectors checks the number of samples as well as their order.
    EXPECT_EQ(std::vector<size_t>(out, out + n), want) << ::testing::PrintToString(sizes);
  }
}

}  // namespace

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

// UTF-8 text as UTF-16 without a mark, in the byte order asked for (code
// points below U+10000 only).
std::string Utf16(const std::string& utf8, bool big) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xE0) {
      cp = c & 0x0F, len = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1F, len = 2;
    }
    for (size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += big ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// ISO-2022-KR text: the designation on the first line, then lines that each
// shift to Korean (SO, 한글 in KS X 1001 bytes without their high bit) and back
// (SI).
std::string Iso2022Kr(int lines) {
  std::string text = "\x1B$)C\r\n";
  for (int i = 0; i < lines; ++i) text += "line \x0E\x47\x51\x31\x5B\x0F ok\r\n";
  return text;
}

// AtEnd says that the block reaches the end of its file. The same bytes can get another verdict
// without it, because trailing padding is dropped only there.
struct TBlockCase {
  const char* What;
  std::string Bytes;
  bool AtEnd;
  TContentVerdict Want;
};

TEST(ContentSniff, BlockVerdicts) {
  const auto T = TContentVerdict::Text, B = TContentVerdict::Binary, N = TContentVerdict::None;
  const std::vector<TBlockCase> cases = {
      {"empty block", "", true, N},
      {"empty block, not at the end", "", false, N},
      {"plain text", "hello world\n", false, T},
      {"text with tab, CR, LF, VT, FF, BS, ESC", "a\tb\r\n\x0B\x0C\x08\x1B[0m", false, T},

      // Zero padding and one end-of-file mark are dropped only at the end;
      // a block of zeros alone is binary wherever it sits.
      {"only NULs at the end", Times(100, '\0'), true, B},
      {"only NULs before the end", Times(100, '\0'), false, B},
      {"one NUL at the end", "\0"s, true, B},
      {"a full block of NULs", Times(8192, '\0'), false, B},
      {"text padded with NULs at the end", "text\n"s + Times(300, '\0'), true, T},
      {"the same padding before the end", "text\n"s + Times(300, '\0'), false, B},
      {"one 0x1A at the end", "text\n\x1A", true, T},
      {"one 0x1A before the end", "text\n\x1A", false, B},
      {"only 0x1A at the end", "\x1A", true, N},
      {"two 0x1A at the end: one stays", "text\n\x1A\x1A", true, B},
      {"0x1A then NULs at the end", "abcdefgh\x1A\0\0"s, true, T},
      {"NUL then 0x1A at the end: the NUL stays", "abcdefgh\0\x1A"s, true, B},
      {"NULs inside text at the end stay", "abc\0\0\0\0def"s, true, B},

      // At least an eighth NULs and 16-bit units that read as UTF-16 text
      // in the byte order the NULs point to: no U+0000, U+FFFE, U+FFFF, no
      // unpaired surrogate, at most one control unit in 129.
      {"UTF-16LE", "h\0e\0l\0l\0o\0"s, false, T},
      {"UTF-16BE", "\0h\0e\0l\0l\0o"s, false, T},
      {"UTF-16LE Korean", "\x5C\xD5\x00\xAE"s, false, T},
      // 가 글 대 have a zero low byte: NULs at both parities with spaces.
      {"UTF-16LE Korean, no mark, 가글대 and ASCII", Utf16("가글대 한국어 text\n", false), false, T},
      {"UTF-16BE Korean, no mark, 가글대 and ASCII", Utf16("가글대 한국어 text\n", true), false, T},
      {"UTF-16LE ending the file, its last NUL dropped as padding", "h\0i\0"s, true, T},
      {"UTF-16BE unit U+0100 ending the file", "\0h\x01\0"s, true, T},
      {"UTF-16LE surrogate pair (U+1F600)", "a\0\x3D\xD8\x00\xDE"s, false, T},
      {"UTF-16LE pair cut at the block's end", "A\0A\0\x3D\xD8"s, false, T},
      {"the same cut where the file ends", "A\0A\0\x3D\xD8"s, true, B},
      {"UTF-16LE block starting inside a pair", "\x00\xDE" "A\0A\0"s, false, T},
      {"unpaired low surrogate", "A\0\x00\xDE" "A\0"s, false, B},
      {"high surrogate before a letter", "\x3D\xD8" "A\0A\0"s, false, B},
      {"00 01 02", "\x00\x01\x02"s, true, B},
      {"00 01 02, not at the end", "\x00\x01\x02"s, false, B},
      {"unit U+0000 (two NULs on a unit)", "a\0\0\0b\0c\0"s, false, B},
      {"unit U+FFFE", "A\0\xFE\xFF" "A\0"s, false, B},
      // The NULs say which byte order: here little-endian, so that the
      // units are 'a' and controls, not U+6100 and the like.
      {"UTF-16LE, its controls not excused as big-endian", Utf16(Times(40, 'a') + "\x01", false),
       false, B},
      {"unit U+FFFF", "a\0\xFF\xFF" "b\0c\0"s, false, B},
      {"UTF-16LE, 1 control unit in 129", Utf16(Times(128, 'a') + "\x01", false), false, T},
      {"UTF-16LE, 1 control unit in 128", Utf16(Times(127, 'a') + "\x01", false), false, B},
      {"UTF-16LE, a C1 control unit", Utf16(Times(60, 'a'), false) + "\x85\0"s, false, B},
      {"NULs at odd offsets, exactly one eighth", "abcdefg\0abcdefg\0"s, false, T},
      {"NULs at odd offsets, just under one eighth", "abcdefg\0abcdefg\0x"s, false, B},
      {"NULs at even offsets, exactly one eighth", "\0bcdefgh\0bcdefgh"s, false, T},
      {"NULs at both parities, units still text", "a\0\0defghabcdefgh"s, false, T},
      {"a NUL as the half of a last odd unit", "ab\0"s, false, B},
      {"a binary header: units 0000", "\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0"s, false, B},

      // No NUL: binary when 128 x control bytes > the other bytes.
      {"1 control, 128 others", "\x01"s + Times(128, 'a'), false, T},
      {"1 control, 127 others", "\x01"s + Times(127, 'a'), false, B},
      {"2 controls, 256 others", "\x02\x7F"s + Times(256, 'a'), false, T},
      {"2 controls, 255 others", "\x02\x7F"s + Times(255, 'a'), false, B},
      {"control bytes only", "\x01\x02\x03", false, B},

      // 8-bit text is text, valid UTF-8 or not.
      {"EUC-KR", "\xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE\r\n", false, T},
      {"CP949 extension syllables", "\x81\x41\x81\x42\xA1\xA1\xC8\xFE\r\n", false, T},
      {"CP949 똠방각하 햏", "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF \xC1\x64", false, T},
      {"Johab 한글 텍스트 파일입니다.",
       "\xD0\x65\x8B\x69 \xC9\x42\xAF\x61\xCB\x61 \xCC\x61\xB7\xA9\xB7\xB3\x93\xA1\x94\x61.\r\n",
       false, T},

      // ISO-2022-KR: after ESC $ ) C, SO and SI switch to Korean and back.
      {"ISO-2022-KR", Iso2022Kr(1), false, T},
      {"ISO-2022-KR, many shifts", Iso2022Kr(40), false, T},
      {"the same shifts without the designation", Iso2022Kr(40).substr(4), false, B},
      {"the designation does not excuse other controls",
       "\x1B$)C"s + Times(40, '\x01') + Times(100, 'a'), false, B},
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

TEST(ContentSniff, SampleVerdicts) {
  const auto T = TContentVerdict::Text, B = TContentVerdict::Binary, N = TContentVerdict::None;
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
      {"zeros only, then text", Times(64, '\0'), true, "text", false, B},
      {"zeros only, nothing else", Times(64, '\0'), true, "", false, B},
      {"text padded with zeros", "text" + Times(64, '\0'), true, "", false, T},
      {"only an end-of-file mark", "\x1A", true, "", false, N},
      // A PDF file is binary whatever its first blocks hold.
      {"PDF, text blocks", "%PDF-1.4\n%comment\n1 0 obj\n", false, "stream\n", false, B},
      {"PDF alone", "%PDF-", true, "", false, B},
      {"PDF after a mark", "\xEF\xBB\xBF%PDF-1.4\n", true, "", false, T},
      {"not quite PDF", "%PDF1.4\n", true, "", false, T},
      {"PDF in block B counts for nothing", "text", false, "%PDF-1.4\n", false, T},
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
  // A negative size: a symbolic link of that many bytes (its target's
  // length), which is never a sample.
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
      // Links take no slot: not the smallest, not the first or last.
      {{-9, 50, -1, 40, 60, -3}, {1, 4, 3}},
      {{-12, -7}, {}},
      // Eight candidates: no more samples.
      {{5, 5, 5, 5, 5, 5, 5, 5}, {0, 7}},
      // Nine and more: also those at ranks k * candidates / 5, k = 1..4.
      {{5, 5, 5, 5, 5, 5, 5, 5, 5}, {0, 8, 1, 3, 5, 7}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 9, 2, 4, 6, 8}},
      // A spaced one that is already the largest is not taken twice.
      {{5, 5, 99, 5, 5, 5, 5, 5, 5, 5}, {0, 9, 2, 4, 6, 8}},
      {{5, 5, 5, 5, 99, 5, 5, 5, 5, 5}, {0, 9, 4, 2, 6, 8}},
      // Ranks count candidates only: empty files and links are passed over.
      {{0, 4, 4, -4, 4, 0, 4, 4, 4, -4, 4, 4, 4, 0}, {1, 12, 2, 6, 8, 11}},
      // Eight in all at most.
      {{3, 9, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4}, {0, 19, 1, 2, 4, 8, 12, 16}},
  };
  for (const auto& [sizes, want] : cases) {
    THFileStore store;
    THExtInfo group;
    for (size_t i = 0; i < sizes.size(); ++i) {
      const bool link = sizes[i] < 0;
      group.Add(store.NewItem(nullptr, std::to_string(i), link ? -sizes[i] : sizes[i], 0,
                              faArchive | (link ? faNotRegular : 0)));
    }
    size_t out[kMaxSamples];
    const size_t n = PickSamples(group, out);
    EXPECT_EQ(std::vector<size_t>(out, out + n), want) << ::testing::PrintToString(sizes);
  }
}

}  // namespace

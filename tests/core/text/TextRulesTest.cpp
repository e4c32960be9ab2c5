// The UTF-8 decoder, the ASCII lower-casing and the visible form of names:
// the small text rules that the collation, the workbooks, the window and
// extscan-cli share.
#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "text/AsciiCase.h"
#include "text/NameEscape.h"
#include "text/Utf8.h"

namespace {

using extscan::DecodeUtf8;

// Each expected length is the number of bytes taken by the one character at position 0, and 0
// stands for failure, so NUL, a real character of length 1, stays distinct from an error. The
// valid rows sit on the edges where the byte count changes: DF BF gives 0x7FF in two bytes, E0 A0
// 80 gives 0x800 in three.
TEST(Utf8, WellFormedAndMalformedSequences) {
  struct {
    const char* name;
    // A row holding NUL passes its length explicitly, because a view built from a plain literal
    // would end at that byte. Literals such as "\xc3" "A" are split because a hex escape takes in
    // every hex digit that follows it.
    std::string_view bytes;
    size_t length;  // 0: not well-formed
    char32_t code;
  } cases[] = {
      {"ASCII", "A", 1, 0x41},
      {"NUL", std::string_view("\0", 1), 1, 0},
      {"DEL", "\x7f", 1, 0x7F},
      {"first of two bytes", "\xc2\x80", 2, 0x80},
      {"last of two bytes", "\xdf\xbf", 2, 0x7FF},
      {"first of three bytes", "\xe0\xa0\x80", 3, 0x800},
      {"below the surrogates", "\xed\x9f\xbf", 3, 0xD7FF},
      {"above the surrogates", "\xee\x80\x80", 3, 0xE000},
      {"U+202E", "\xe2\x80\xae", 3, 0x202E},
      {"U+FFFF", "\xef\xbf\xbf", 3, 0xFFFF},
      {"first of four bytes", "\xf0\x90\x80\x80", 4, 0x10000},
      {"last character", "\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
      {"U+10FF80", "\xf4\x8f\xbe\x80", 4, 0x10FF80},
      {"lone continuation byte", "\x80", 0, 0xFFFD},
      {"lead C0 (overlong)", "\xc0\xaf", 0, 0xFFFD},
      {"lead C1 (overlong)", "\xc1\xbf", 0, 0xFFFD},
      {"overlong three bytes", "\xe0\x80\xaf", 0, 0xFFFD},
      {"overlong four bytes", "\xf0\x8f\xbf\xbf", 0, 0xFFFD},
      {"high surrogate", "\xed\xa0\x80", 0, 0xFFFD},
      {"low surrogate", "\xed\xbf\xbf", 0, 0xFFFD},
      {"above U+10FFFF", "\xf4\x90\x80\x80", 0, 0xFFFD},
      {"lead F5", "\xf5\x80\x80\x80", 0, 0xFFFD},
      {"lead FF", "\xff", 0, 0xFFFD},
      {"cut short", "\xe2\x80", 0, 0xFFFD},
      {"ASCII instead of a continuation",
       "\xc3"
       "A",
       0, 0xFFFD},
      {"lead instead of a continuation", "\xe2\xc3\xa4", 0, 0xFFFD},
  };
  for (const auto& c : cases) {
    // The preset matches no row, so a decoder that left its output untouched on failure would be
    // caught: malformed input must set U+FFFD.
    char32_t code = 0x1234;
    EXPECT_EQ(DecodeUtf8(c.bytes, 0, code), c.length) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
  // Decoding starts at the position given and never reads past the end.
  char32_t code;
  // From position 1, C3 A4 decodes as (0x03 << 6) | 0x24 = 0xE4 and takes two bytes; the y after
  // it must not count.
  EXPECT_EQ(DecodeUtf8(std::string_view("x\xc3\xa4y", 4), 1, code), 2u);
  EXPECT_EQ(code, 0xE4u);
  // The view ends after three bytes while the literal's fourth, 0x80, still lies in memory behind
  // it. A decoder that ignored the view's size would find a complete character and return 4.
  EXPECT_EQ(DecodeUtf8(std::string_view("\xf0\x90\x80\x80", 3), 0, code), 0u);
}

// Every sequence of up to three bytes, and every four-byte one that starts
// with a lead byte, against ICU's strict decoder: the same verdict and the
// same character.
TEST(Utf8, AgreesWithIcuOnEveryShortSequence) {
  // Returns false after reporting a mismatch, so that the loops below stop at the first one
  // instead of flooding the log with millions.
  auto check = [](const unsigned char* bytes, int32_t n) {
    const auto* s = reinterpret_cast<const char*>(bytes);
    int32_t i = 0;
    UChar32 expected;
    // U8_NEXT moves i past what it consumed and makes expected negative for ill-formed input. It
    // can move i in that case too, so i counts as a length only when expected is not negative.
    U8_NEXT(s, i, n, expected);
    char32_t code;
    const size_t length = DecodeUtf8(std::string_view(s, static_cast<size_t>(n)), 0, code);
    const size_t want = expected < 0 ? 0 : static_cast<size_t>(i);
    // Characters are compared only for well-formed input, since the two decoders mark an error
    // differently: a negative value here, U+FFFD there.
    if (length != want || (want && code != static_cast<char32_t>(expected))) {
      // All four bytes are printed whatever n is, which stays in bounds because the caller's
      // buffer always has four.
      ADD_FAILURE() << "bytes " << std::hex << int(bytes[0]) << " " << int(bytes[1]) << " "
                    << int(bytes[2]) << " " << int(bytes[3]) << " (" << n << ")";
      return false;
    }
    return true;
  };
  unsigned char b[4] = {};
  for (int n = 1; n <= 3; ++n)
    for (uint32_t v = 0; v < (1u << (8 * n)); ++v) {
      // Spreads v over the bytes with the highest first: for n = 2, v = 0xC3A4 gives C3, A4.
      // Counting v up to 256^n therefore covers each combination once.
      for (int k = 0; k < n; ++k) b[k] = static_cast<unsigned char>(v >> (8 * (n - 1 - k)));
      if (!check(b, n)) return;
    }
  // Four free bytes would mean 2^32 cases, so the lead is limited to F0 to F4 and the other three
  // carry continuation bits only: 5 * 2^18 = 1310720 cases. They include overlong forms (F0 80 80
  // 80) and values above U+10FFFF (F4 90 80 80).
  for (uint32_t lead = 0xF0; lead <= 0xF4; ++lead)
    for (uint32_t v = 0; v < (1u << 18); ++v) {
      b[0] = static_cast<unsigned char>(lead);
      // v stays below 2^18, so v >> 12 is at most 0x3F and needs no mask, unlike the middle six
      // bits.
      b[1] = static_cast<unsigned char>(0x80 | (v >> 12));
      b[2] = static_cast<unsigned char>(0x80 | ((v >> 6) & 0x3F));
      b[3] = static_cast<unsigned char>(0x80 | (v & 0x3F));
      if (!check(b, 4)) return;
    }
}

TEST(AsciiCase, OnlyAsciiLettersAreLowered) {
  struct {
    std::string_view text, lower;
  } cases[] = {
      {"", ""},
      {".TXT", ".txt"},
      {"@AZ[`az{", "@az[`az{"},                    // the neighbours of both letter ranges stay
      {"I", "i"},                                  // never a dotless i, whatever the locale
      {"\xc3\x84\xc3\x96Q", "\xc3\x84\xc3\x96q"},  // ÄÖQ: UTF-8 bytes untouched
      {"\xc3\x89", "\xc3\x89"},                    // É stays É (C3 is not lowered to E3)
      {"\xff\xc0\xdf", "\xff\xc0\xdf"},
      {std::string_view("A\0B", 3), std::string_view("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extscan::AsciiLower(c.text), c.lower) << c.text;
    std::string inPlace(c.text);
    extscan::AsciiLowerInPlace(inPlace);
    EXPECT_EQ(inPlace, c.lower) << c.text;
  }
  // The counter is an int because an unsigned char would wrap before reaching 256. The range test
  // uses it rather than ch, which is negative from 128 up where char is signed.
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const char want = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : ch;
    EXPECT_EQ(extscan::AsciiLower(ch), want) << c;
  }
}

// Escaping works byte by byte even when a whole character is the reason: U+202E becomes three
// escapes, \xE2\x80\xAE. A backslash is doubled, so a name that already contains \x41 cannot be
// taken for an escaped byte.
TEST(NameEscape, VisibleForms) {
  struct {
    const char* name;
    std::string_view bytes;
    std::string_view visible;
  } cases[] = {
      {"plain", "report.txt", "report.txt"},
      {"UTF-8 kept", "\xed\x95\x9c\xea\xb8\x80.dat", "\xed\x95\x9c\xea\xb8\x80.dat"},
      {"backslash", "a\\b", "a\\\\b"},
      {"tab, newline, carriage return", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"NUL", std::string_view("a\0b", 3), "a\\x00b"},
      {"clear screen", "x\x1b[2J.txt", "x\\x1B[2J.txt"},
      {"window title", "\x1b]0;owned\x07.txt", "\\x1B]0;owned\\x07.txt"},
      {"other C0 controls", "\x01\x08\x0b\x0c\x1f", "\\x01\\x08\\x0B\\x0C\\x1F"},
      {"DEL", "a\x7f", "a\\x7F"},
      {"C1 control CSI",
       "\xc2\x9b"
       "31m",
       "\\xC2\\x9B31m"},
      {"first and last C1", "\xc2\x80\xc2\x9f", "\\xC2\\x80\\xC2\\x9F"},
      {"no-break space is no control", "\xc2\xa0", "\xc2\xa0"},
      {"right-to-left override", "evil\xe2\x80\xaetxt.exe", "evil\\xE2\\x80\\xAEtxt.exe"},
      {"embeddings and pops", "\xe2\x80\xaa\xe2\x80\xac", "\\xE2\\x80\\xAA\\xE2\\x80\\xAC"},
      {"isolates", "\xe2\x81\xa6\xe2\x81\xa9", "\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
      {"marks", "\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f", "\\xD8\\x9C\\xE2\\x80\\x8E\\xE2\\x80\\x8F"},
      {"neighbours of the marks stay", "\xe2\x80\x8d\xe2\x80\xaf", "\xe2\x80\x8d\xe2\x80\xaf"},
      {"line and paragraph separators", "\xe2\x80\xa8\xe2\x80\xa9",
       "\\xE2\\x80\\xA8\\xE2\\x80\\xA9"},
      {"invalid bytes", "bad\xff.b\xfe", "bad\\xFF.b\\xFE"},
      {"lone C1 byte differs from the C1 character", "\x9b", "\\x9B"},
      {"cut sequence, then ASCII",
       "\xe2\x80"
       "a",
       "\\xE2\\x80a"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"overlong slash", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
      {"text that looks escaped", "\\x41", "\\\\x41"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extscan::EscapedName(c.bytes), c.visible) << c.name;
    // The text already in the target must survive, which tells appending from assigning.
    std::string appended = "keep:";
    extscan::AppendEscapedName(appended, c.bytes);
    EXPECT_EQ(appended, "keep:" + std::string(c.visible)) << c.name;
  }
}

// Every byte and every pair of bytes: the visible form is well-formed UTF-8
// without any control character, and no two of these names share one.
TEST(NameEscape, EveryShortNameIsSafeAndDistinct) {
  std::vector<std::string> seen;
  // A failed ASSERT returns from this lambda only: that name is not added to seen, and the loops
  // go on with the next.
  auto check = [&](std::string_view bytes) {
    const std::string visible = extscan::EscapedName(bytes);
    for (size_t i = 0; i < visible.size();) {
      char32_t code;
      const size_t length = DecodeUtf8(visible, i, code);
      // This also guards the loop, since a length of 0 would leave i where it is forever.
      ASSERT_NE(length, 0u) << "not UTF-8: " << visible;
      ASSERT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0)) << visible;
      i += length;
    }
    seen.push_back(visible);
  };
  for (int a = 0; a < 256; ++a) {
    const char one = static_cast<char>(a);
    check(std::string_view(&one, 1));
    for (int b = 0; b < 256; ++b) {
      const char two[2] = {one, static_cast<char>(b)};
      check(std::string_view(two, 2));
    }
  }
  // Sorting puts equal forms side by side, so one pass over neighbours finds any duplicate among
  // the 256 + 65536 names. Both lengths share the list, so a tab, shown as \t, is also checked
  // against the pair backslash and t, shown as \\t.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

}  // namespace

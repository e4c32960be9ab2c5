// Telling text from binary by a look at a few blocks of a file's content, and
// from the verdicts of a few sample files a suggested file type word for their
// extension group. Pure functions: the reading is TypeSuggestion's job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class THExtInfo;
class THFileItem;

namespace extscan {

enum class TContentVerdict { None, Text, Binary };
enum class TSuggestion { None, Ascii, Binary, Mixed };

// Bytes in one block (block A at the start, block B in the middle).
inline constexpr size_t kSniffBlockSize = 8192;
// A file over this size also gets block B looked at.
inline constexpr int64_t kSniffOneBlockMaxSize = 65536;
// Block B starts at half the size rounded down to a multiple of this.
inline constexpr int64_t kSniffMiddleAlign = 4096;
// Groups of more candidates than this also get kSpacedSamples samples evenly
// spaced in their files' order.
inline constexpr size_t kSpacedSamplesFrom = 8;
inline constexpr size_t kSpacedSamples = 4;
// Samples taken from one group, at most.
inline constexpr size_t kMaxSamples = 4 + kSpacedSamples;

// The verdict on one block. A block of zeros alone is binary. AtEnd: the
// block reaches the end of the file, so zero padding and an old end-of-file
// mark (0x1A) at its end are not content. NULs make a block binary unless
// they make at least an eighth of it and its 16-bit units, in the byte order
// with more NULs in its high bytes (either when as many), read as UTF-16 text (no U+0000, U+FFFE or U+FFFF, no unpaired
// surrogate, at most one control unit in 129). Without NULs the block is
// binary when 128 x its control bytes outnumber the other bytes; SO and SI
// are no control bytes in a block that designates Korean for ISO-2022-KR
// (ESC $ ) C). Bytes of 0x80 and above are never control bytes, so 8-bit
// text (EUC-KR, CP949, Johab, Latin-1) and a character cut at the block's end
// are text.
TContentVerdict BlockVerdict(std::string_view Block, bool AtEnd);

// True when the bytes begin with a UTF-8, UTF-16 or UTF-32 (big-endian)
// byte-order mark.
bool StartsWithByteOrderMark(std::string_view Block);

// Where block B begins for a file of Size bytes, or -1 when the file is too
// small to have one.
int64_t MiddleBlockOffset(int64_t Size);

// True when block A begins as every PDF file does ("%PDF-").
bool StartsAsPdf(std::string_view BlockA);

// The verdict on a sample from its blocks (B empty when not read): binary
// when block A begins as a PDF file; text when it begins with a byte-order
// mark; binary when a block is binary; text when a block gave text;
// otherwise none.
TContentVerdict SampleVerdict(std::string_view BlockA, bool AEndsFile, std::string_view BlockB,
                              bool BEndsFile);

// The group's suggestion from the counts of its samples' verdicts.
TSuggestion GroupSuggestion(int TextSamples, int BinarySamples);

// "ASCII", "Binary", "mixed", "-".
const char* SuggestionWord(TSuggestion Suggestion);

// The samples of a group, in its files' order: among the candidates (the
// non-empty regular files; a symbolic link is none, whatever its target) the
// first, the last, the largest and the smallest (the first of equals each
// time); with more than kSpacedSamplesFrom candidates also those at 1/5, 2/5,
// 3/5 and 4/5 of them (rank k * candidates / 5). Each file once. Writes up to
// kMaxSamples indexes into the group's file list to Out, in that order, and
// returns how many.
size_t PickSamples(const THExtInfo& Group, size_t (&Out)[kMaxSamples]);

}  // namespace extscan

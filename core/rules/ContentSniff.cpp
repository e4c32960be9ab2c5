/*
 * Judges whether the files of an extension group hold text or binary data, from a few blocks of a
 * few files. PickSamples chooses the files, and MiddleBlockOffset says where a second block of a
 * larger file starts. SampleVerdict joins the verdicts of a file's two blocks, and GroupSuggestion
 * turns the counts of text and binary samples into a suggestion for the group. Nothing here reads
 * a file or keeps state between calls: the caller supplies the blocks and the counts.
 */
#include "rules/ContentSniff.h"

#include <array>

#include "model/HCoreClasses.h"
#include "rules/FileTypes.h"

namespace extscan {

namespace {

// 0x01-0x07, 0x0E-0x1A, 0x1C-0x1F and 0x7F: bytes that plain text does not
// hold. Backspace, tab, line feed, vertical tab, form feed, carriage return
// and ESC do appear in text (terminal output, old printer files).
constexpr std::array<bool, 256> ControlBytes() {
  // Zero stays unmarked because BlockVerdict counts it separately.
  std::array<bool, 256> table{};
  for (int c = 0x01; c <= 0x07; ++c) table[c] = true;
  for (int c = 0x0E; c <= 0x1A; ++c) table[c] = true;
  for (int c = 0x1C; c <= 0x1F; ++c) table[c] = true;
  table[0x7F] = true;
  return table;
}
constexpr std::array<bool, 256> kControl = ControlBytes();

}  // namespace

TContentVerdict BlockVerdict(std::string_view Block, bool AtEnd) {
  if (AtEnd) {
    while (!Block.empty() && Block.back() == '\0') Block.remove_suffix(1);
    // Drops one DOS end-of-file mark (Ctrl-Z). The zeros go first, so a mark followed by zero
    // padding is found too.
    if (!Block.empty() && Block.back() == '\x1A') Block.remove_suffix(1);
  }
  if (Block.empty()) return TContentVerdict::None;
  const auto* p = reinterpret_cast<const unsigned char*>(Block.data());
  const size_t n = Block.size();
  size_t nulEven = 0, nulOdd = 0, control = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c == 0)
      ++((i & 1) ? nulOdd : nulEven);
    else
      control += kControl[c];
  }
  const size_t nul = nulEven + nulOdd;
  if (nul > 0) {
    // Zeros only at even or only at odd offsets, making up at least an eighth of the block, look
    // like UTF-16 text. "H", 0, "i", 0 has two zeros at odd offsets and 16 >= 4, so it is text; a
    // single zero in 100 bytes gives 8 < 100, so binary.
    const bool oneSide = nulEven == 0 || nulOdd == 0;
    return oneSide && nul * 8 >= n ? TContentVerdict::Text : TContentVerdict::Binary;
  }
  // Binary when there is more than one control byte per 128 others: one in 129 bytes still passes
  // as text, one in 128 does not.
  return 128 * control > n - control ? TContentVerdict::Binary : TContentVerdict::Text;
}

bool StartsWithByteOrderMark(std::string_view Block) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zeros of the last mark; as a C string it would be empty and match
  // every block.
  return Block.starts_with("\xEF\xBB\xBF"sv) || Block.starts_with("\xFF\xFE"sv) ||
         Block.starts_with("\xFE\xFF"sv) || Block.starts_with("\x00\x00\xFE\xFF"sv);
}

int64_t MiddleBlockOffset(int64_t Size) {
  if (Size <= kSniffOneBlockMaxSize) return -1;
  // Rounds the middle down to a multiple of the alignment. If that were 4096, a size of 100000
  // would give 50000, then 49152.
  return Size / 2 / kSniffMiddleAlign * kSniffMiddleAlign;
}

TContentVerdict SampleVerdict(std::string_view BlockA, bool AEndsFile, std::string_view BlockB,
                              bool BEndsFile) {
  // Must come before the zero count, which can take UTF-16 or UTF-32 text for binary.
  if (StartsWithByteOrderMark(BlockA)) return TContentVerdict::Text;
  const TContentVerdict a = BlockVerdict(BlockA, AEndsFile);
  const TContentVerdict b = BlockVerdict(BlockB, BEndsFile);
  if (a == TContentVerdict::Binary || b == TContentVerdict::Binary) return TContentVerdict::Binary;
  if (a == TContentVerdict::Text || b == TContentVerdict::Text) return TContentVerdict::Text;
  return TContentVerdict::None;
}

TSuggestion GroupSuggestion(int TextSamples, int BinarySamples) {
  if (TextSamples > 0) return BinarySamples > 0 ? TSuggestion::Mixed : TSuggestion::Ascii;
  return BinarySamples > 0 ? TSuggestion::Binary : TSuggestion::None;
}

const char* SuggestionWord(TSuggestion Suggestion) {
  switch (Suggestion) {
    case TSuggestion::Ascii:
      return kTypeAscii.data();
    case TSuggestion::Binary:
      return kTypeBinary.data();
    case TSuggestion::Mixed:
      return "mixed";
    case TSuggestion::None:
      break;
  }
  return "-";
}

// Fills Out with distinct indices into the group's file list and returns how many are set. Sizes
// 0, 5, 9, 5 give 1, 3, 2: the empty file is skipped, and the smallest is index 1 again, since
// ties keep the earlier file.
size_t PickSamples(const THExtInfo& Group, size_t (&Out)[kMaxSamples]) {
  const THFileList& files = Group.FileList;
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t first = kNone, last = kNone, largest = kNone, smallest = kNone;
  for (size_t i = 0; i < files.size(); ++i) {
    const int64_t size = files[i]->Size();
    if (size <= 0) continue;
    if (first == kNone) first = largest = smallest = i;
    last = i;
    if (size > files[largest]->Size()) largest = i;
    if (size < files[smallest]->Size()) smallest = i;
  }
  size_t n = 0;
  for (const size_t pick : {first, last, largest, smallest}) {
    if (pick == kNone) continue;
    bool seen = false;
    for (size_t k = 0; k < n; ++k) seen = seen || Out[k] == pick;
    if (!seen) Out[n++] = pick;
  }
  return n;
}

}  // namespace extscan

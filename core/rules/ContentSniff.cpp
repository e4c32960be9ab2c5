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

constexpr unsigned char kShiftOut = 0x0E, kShiftIn = 0x0F;

// Too many controls for text: 128 x the controls outnumber the rest (one in
// 129 is still text).
bool TooManyControls(size_t Controls, size_t All) { return 128 * Controls > All - Controls; }

// The designation of KS X 1001 that ISO-2022-KR text carries before its first
// Korean character; after it SO and SI switch between Korean and ASCII.
constexpr std::string_view kIso2022KrDesignation = "\x1B$)C";

// A control unit of UTF-16: the code point of a control byte, or a C1 control.
bool IsControlUnit(uint32_t Unit) {
  return Unit < 0x100 && (kControl[Unit] || (Unit >= 0x80 && Unit <= 0x9F));
}

// True when the block reads as UTF-16 text in the byte order given: no unit
// U+0000, U+FFFE or U+FFFF, every surrogate paired, at most one control unit
// in 129. A last odd byte is a unit whose other half, a zero, went with the
// padding at the end. The block may begin with the second half of a pair
// and, unless it ends the file, end with the first half of one (block B
// starts and block A ends where the file's middle or 8 KiB fall).
bool IsUtf16Text(const unsigned char* p, size_t n, bool BigEndian, bool AtEnd) {
  size_t units = 0, controls = 0;
  bool pairOpen = false;
  for (size_t i = 0; i < n; i += 2, ++units) {
    const uint32_t first = p[i], second = i + 1 < n ? p[i + 1] : 0;
    const uint32_t unit = BigEndian ? (first << 8 | second) : (second << 8 | first);
    if (unit == 0 || unit == 0xFFFE || unit == 0xFFFF) return false;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low != pairOpen && !(low && i == 0)) return false;
    pairOpen = high;
    controls += IsControlUnit(unit);
  }
  if (pairOpen && AtEnd) return false;
  return !TooManyControls(controls, units);
}

// The start of every PDF file.
constexpr std::string_view kPdfMagic = "%PDF-";

}  // namespace

TContentVerdict BlockVerdict(std::string_view Block, bool AtEnd) {
  // Zeros and nothing else (a preallocated or sparse file, a disk image) are
  // no text, wherever they sit.
  if (!Block.empty() && Block.find_first_not_of('\0') == std::string_view::npos)
    return TContentVerdict::Binary;
  if (AtEnd) {
    while (!Block.empty() && Block.back() == '\0') Block.remove_suffix(1);
    if (!Block.empty() && Block.back() == '\x1A') Block.remove_suffix(1);
  }
  if (Block.empty()) return TContentVerdict::None;
  const auto* p = reinterpret_cast<const unsigned char*>(Block.data());
  const size_t n = Block.size();
  size_t nulEven = 0, nulOdd = 0, controls = 0, shifts = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c == 0) ++((i & 1) ? nulOdd : nulEven);
    controls += kControl[c];
    shifts += c == kShiftOut || c == kShiftIn;
  }
  const size_t nul = nulEven + nulOdd;
  if (nul > 0) {
    if (nul * 8 < n) return TContentVerdict::Binary;
    // The byte order whose high bytes hold more of the NULs (those of ASCII
    // characters, and of 가, 글, 대 and the like in the other half); either
    // when they are as many.
    const bool little = nulOdd >= nulEven && IsUtf16Text(p, n, false, AtEnd);
    const bool big = nulEven >= nulOdd && IsUtf16Text(p, n, true, AtEnd);
    return little || big ? TContentVerdict::Text : TContentVerdict::Binary;
  }
  if (shifts > 0 && Block.find(kIso2022KrDesignation) != std::string_view::npos) controls -= shifts;
  return TooManyControls(controls, n) ? TContentVerdict::Binary : TContentVerdict::Text;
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

bool StartsAsPdf(std::string_view BlockA) { return BlockA.starts_with(kPdfMagic); }

TContentVerdict SampleVerdict(std::string_view BlockA, bool AEndsFile, std::string_view BlockB,
                              bool BEndsFile) {
  // A PDF file's first blocks are often all text (its header, an
  // uncompressed page), its streams further on are not.
  if (StartsAsPdf(BlockA)) return TContentVerdict::Binary;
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
size_t PickSamples(const THExtInfo& Group, size_t (&Out)[kMaxSamples]) {
  const THFileList& files = Group.FileList;
  const auto candidate = [&files](size_t i) {
    return files[i]->Size() > 0 && files[i]->IsRegular();
  };
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t first = kNone, last = kNone, largest = kNone, smallest = kNone, candidates = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!candidate(i)) continue;
    ++candidates;
    const int64_t size = files[i]->Size();
    if (first == kNone) first = largest = smallest = i;
    last = i;
    if (size > files[largest]->Size()) largest = i;
    if (size < files[smallest]->Size()) smallest = i;
  }
  size_t n = 0;
  const auto add = [&](size_t pick) {
    if (pick == kNone) return;
    for (size_t k = 0; k < n; ++k)
      if (Out[k] == pick) return;
    Out[n++] = pick;
  };
  for (const size_t pick : {first, last, largest, smallest}) add(pick);
  // Many files: also the candidates at a fifth, two, three and four fifths
  // of the way, so that a group that mixes kinds shows it.
  if (candidates > kSpacedSamplesFrom) {
    size_t rank = 0, k = 1;
    for (size_t i = first; i <= last && k <= kSpacedSamples; ++i) {
      if (!candidate(i)) continue;
      if (rank == k * candidates / (kSpacedSamples + 1)) {
        add(i);
        ++k;
      }
      ++rank;
    }
  }
  return n;
}

}  // namespace extscan

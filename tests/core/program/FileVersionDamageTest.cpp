// GetFileVersion on files made to break the reader, as fuzzing found them:
// note areas and descriptors past their bounds, header tables cut inside
// their last entry, many headers over one area.

#include "core/program/ElfFixture.h"

namespace extscan::test {
namespace {

// --- Damage found by fuzzing ---------------------------------------------------

// The file's bytes in memory, counting every byte the reader asks for.
class TCountedBytes final : public extscan::IElfBytes {
 public:
  explicit TCountedBytes(const TBytes& bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, uint64_t length, unsigned char* out) const override {
    EXPECT_LE(offset + length, bytes_.size()) << "a read outside the file";
    std::memcpy(out, bytes_.data() + offset, length);
    Read += length;
    return true;
  }
  mutable uint64_t Read = 0;

 private:
  const TBytes& bytes_;
};

// A 64-bit little-endian header with the two tables where asked.
TBytes ElfHeader(uint64_t phoff, uint64_t phnum, uint64_t shoff, uint64_t shnum) {
  TBytes b(64, 0);
  b[0] = 0x7f, b[1] = 'E', b[2] = 'L', b[3] = 'F', b[4] = 2, b[5] = 1, b[6] = 1;
  PutWord(b, 16, 2, 2, false);
  PutWord(b, 32, phoff, 8, false);
  PutWord(b, 40, shoff, 8, false);
  PutWord(b, 54, 56, 2, false);
  PutWord(b, 56, phnum, 2, false);
  PutWord(b, 58, 64, 2, false);
  PutWord(b, 60, shnum, 2, false);
  return b;
}

void PutSegment(TBytes& b, size_t at, uint64_t offset, uint64_t size, uint64_t align) {
  PutWord(b, at, 4, 4, false);  // PT_NOTE
  PutWord(b, at + 8, offset, 8, false);
  PutWord(b, at + 32, size, 8, false);
  PutWord(b, at + 48, align, 8, false);
}

void PutSection(TBytes& b, size_t at, uint64_t offset, uint64_t size, uint64_t align) {
  PutWord(b, at + 4, 7, 4, false);  // SHT_NOTE
  PutWord(b, at + 24, offset, 8, false);
  PutWord(b, at + 32, size, 8, false);
  PutWord(b, at + 48, align, 8, false);
}

// A note area whose size is not a multiple of its alignment: rounded up, the
// position after its last note lies past its end. The smallest such file:
// one PT_NOTE segment over a 14-byte note (name size 0, descriptor size 2).
TEST_F(FileVersionTest, NoteAreaEndingShortOfItsAlignmentIsNotReadPast) {
  TBytes minimal = ElfHeader(64, 1, 0, 0);
  minimal.resize(64 + 56, 0);
  PutSegment(minimal, 64, 120, 14, 4);
  const TBytes note = {0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0xAB, 0xCD};
  minimal.insert(minimal.end(), note.begin(), note.end());
  ASSERT_EQ(minimal.size(), 134u);
  ExpectNone(Read(Put("minimal.elf", minimal)), "134-byte file");

  // Our note first, then such a short note: found; our note after one whose
  // padding the area lacks, in areas of both alignments: not found, and
  // nothing read past the area (the sanitizer build checks that).
  for (const uint32_t align : {4u, 8u}) {
    SCOPED_TRACE(align);
    const TElfShape shape = {"", true, false, false, true, align, false};
    TBytes first = OurNote(shape);
    first.insert(first.end(), note.begin(), note.end());
    ExpectVersion(Read(Put("first.elf", MakeElf(shape, first))), 3, 14, 159, 26535, "ours first");
    TBytes after = note;
    const TBytes ours = OurNote(shape);
    after.insert(after.end(), ours.begin(), ours.end());
    ExpectNone(Read(Put("after.elf", MakeElf(shape, after))), "ours after a short note");
  }
}

// A note whose descriptor would begin past the end of its area: an 8-aligned
// area of 20 bytes holds our note's sizes, type and name, and its descriptor
// would begin at 24. The 16 bytes after the area are version words; they are
// not the note's. (Without the bound the reader took its numbers from past
// the area's buffer: a heap over-read, which the sanitizer build reports.)
TEST_F(FileVersionTest, ADescriptorPastItsAreaGivesNoVersion) {
  const uint64_t areaAt = 64 + 56;
  for (const uint64_t areaSize : {20u, 21u, 23u}) {
    SCOPED_TRACE(areaSize);
    TBytes file = ElfHeader(64, 1, 0, 0);
    file.resize(areaAt, 0);
    PutSegment(file, 64, areaAt, areaSize, 8);
    const TBytes head = {8, 0, 0, 0, 16, 0, 0, 0};
    file.insert(file.end(), head.begin(), head.end());
    PutWord(file, file.size(), extscan::kVersionNoteType, 4, false);
    file.insert(file.end(), kVersionNoteName, kVersionNoteName + sizeof(kVersionNoteName));
    file.resize(areaAt + 24, 0);
    for (const uint32_t word : {1u, 2u, 3u, 4u}) PutWord(file, file.size(), word, 4, false);
    const TCountedBytes bytes(file);
    uint32_t desc[4] = {};
    EXPECT_FALSE(extscan::ReadVersionNote(bytes, desc));
    ExpectNone(Read(Put("desc-past-area.elf", file)), "descriptor past its area");
    // The same note with its area covering the descriptor: found.
    PutSegment(file, 64, areaAt, 40, 8);
    ExpectVersion(Read(Put("desc-in-area.elf", file)), 1, 2, 3, 4, "descriptor in its area");
  }
}

// Header entries larger than the fields read from them (a larger e_phentsize
// or e_shentsize is allowed): the table lies whole in the file only with
// every entry's full size, the last one's tail included. A file cut inside
// that tail is truncated and gives no version, although every field read
// would still be there.
TEST_F(FileVersionTest, AFileCutInTheLastHeaderEntrysTailGivesNoVersion) {
  const TBytes note = OurNote(kShapes[0]);
  for (const bool sections : {false, true}) {
    SCOPED_TRACE(sections ? "section headers of 72 bytes" : "program headers of 64 bytes");
    // Header, the note, then the table: one PT_NOTE segment, or a null
    // section and a SHT_NOTE section.
    const uint64_t noteAt = 64;
    const uint64_t tableAt = (noteAt + note.size() + 7) / 8 * 8;
    const uint64_t entry = sections ? 72 : 64, count = sections ? 2 : 1;
    TBytes file = sections ? ElfHeader(0, 0, tableAt, count) : ElfHeader(tableAt, count, 0, 0);
    PutWord(file, sections ? 58 : 54, entry, 2, false);
    file.insert(file.end(), note.begin(), note.end());
    file.resize(tableAt + count * entry, 0);
    const uint64_t last = tableAt + (count - 1) * entry;
    if (sections)
      PutSection(file, last, noteAt, note.size(), 4);
    else
      PutSegment(file, last, noteAt, note.size(), 4);
    ExpectVersion(Read(Put("whole.elf", file)), 3, 14, 159, 26535, "the whole file");
    const uint64_t used = sections ? 64 : 56;
    for (uint64_t cut = last + used; cut < file.size(); ++cut) {
      const TBytes shorter(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
      const TCountedBytes bytes(shorter);
      uint32_t desc[4] = {};
      EXPECT_FALSE(extscan::ReadVersionNote(bytes, desc)) << cut << " bytes";
      ExpectNone(Read(Put("cut-in-tail.elf", shorter)), std::to_string(cut) + " bytes");
    }
  }
}

// Many headers naming one note area, or overlapping ones: each table is read
// once and the areas walked add up to no more than the file, so the work
// grows with the file's size, not with headers times area size.
TEST_F(FileVersionTest, ManyHeadersOverOneAreaCostNoMoreThanTheFile) {
  constexpr uint64_t kHeaders = 4096;
  constexpr uint64_t kArea = 256 * 1024;  // zeros: empty notes of 12 bytes each
  struct TCase {
    const char* Name;
    uint64_t Shift;  // each header's area starts this much after the one before
    bool OursAtTheEnd;
  } cases[] = {
      {"one area, no note of ours", 0, false},
      {"one area, our note at its end", 0, true},
      {"overlapping areas, 4 bytes apart", 4, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const uint64_t phoff = 64;
    const uint64_t shoff = phoff + kHeaders * 56;
    const uint64_t areaAt = shoff + kHeaders * 64;
    TBytes file = ElfHeader(phoff, kHeaders, shoff, kHeaders);
    file.resize(areaAt + kArea + kHeaders * c.Shift, 0);
    if (c.OursAtTheEnd) {
      const TBytes ours = OurNote(kShapes[0]);
      // Where the empty notes before it end: a multiple of their 12 bytes.
      const uint64_t at = (kArea - ours.size()) / 12 * 12;
      std::copy(ours.begin(), ours.end(), file.begin() + static_cast<std::ptrdiff_t>(areaAt + at));
    }
    for (uint64_t i = 0; i < kHeaders; ++i) {
      PutSegment(file, phoff + i * 56, areaAt + i * c.Shift, kArea, 4);
      PutSection(file, shoff + i * 64, areaAt + i * c.Shift, kArea, 4);
    }
    const TCountedBytes bytes(file);
    uint32_t desc[4] = {};
    EXPECT_EQ(extscan::ReadVersionNote(bytes, desc), c.OursAtTheEnd);
    if (c.OursAtTheEnd) {
      EXPECT_EQ(desc[0], 3u);
      EXPECT_EQ(desc[3], 26535u);
    }
    EXPECT_LE(bytes.Read, 3 * file.size());
  }
}

}  // namespace
}  // namespace extscan::test

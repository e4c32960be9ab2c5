// GetFileVersion: the note read back from real executables built with it,
// files without it, hand-made ELF files of every class and byte order, and
// truncated and damaged copies (which must give false, never a crash or a
// read past the end; the sanitizer build checks the latter).
#include "common/TempFolder.h"
#include "program/FileVersion.h"
#include "program/VersionNoteReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using extscan::GetFileVersion;

namespace extscan::test {
namespace {

using TBytes = std::vector<unsigned char>;

struct TVersion {
  bool Found = false;
  uint16_t Major = 99, Minor = 99, Release = 99, Build = 99;
};

TVersion Read(const std::string& path) {
  TVersion v;
  v.Found = GetFileVersion(path, v.Major, v.Minor, v.Release, v.Build);
  return v;
}

// False with four zeros.
void ExpectNone(const TVersion& v, const std::string& what) {
  EXPECT_FALSE(v.Found) << what;
  EXPECT_EQ(v.Major, 0) << what;
  EXPECT_EQ(v.Minor, 0) << what;
  EXPECT_EQ(v.Release, 0) << what;
  EXPECT_EQ(v.Build, 0) << what;
}

void ExpectVersion(const TVersion& v, uint16_t a, uint16_t b, uint16_t c, uint16_t d,
                   const std::string& what) {
  EXPECT_TRUE(v.Found) << what;
  EXPECT_EQ(v.Major, a) << what;
  EXPECT_EQ(v.Minor, b) << what;
  EXPECT_EQ(v.Release, c) << what;
  EXPECT_EQ(v.Build, d) << what;
}

TBytes Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileVersionTest : public ::testing::Test {
 protected:
  extscan::test::TTempFolder temp_{"extscan-version"};
  const fs::path dir_ = temp_.Path();
  std::string Put(const std::string& name, const TBytes& bytes) const {
    const std::string path = (dir_ / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

// --- Hand-made ELF files ----------------------------------------------------

struct TElfShape {
  const char* Name;
  bool Is64;
  bool Big;
  bool WithSections;  // section headers (else only program headers)
  bool WithSegments;  // program headers
  uint32_t Align;     // alignment of the note parts
  bool OtherNoteFirst;
};

void PutWord(TBytes& b, size_t at, uint64_t value, int bytes, bool big) {
  if (b.size() < at + bytes) b.resize(at + bytes);
  for (int i = 0; i < bytes; ++i)
    b[at + i] = static_cast<unsigned char>(value >> (big ? (bytes - 1 - i) * 8 : i * 8));
}

// One note: sizes, type, name and descriptor, each padded to the alignment.
TBytes Note(const std::string& name, uint32_t type, const std::vector<uint32_t>& desc, bool big,
            uint32_t align) {
  TBytes n;
  PutWord(n, 0, name.size() + 1, 4, big);
  PutWord(n, 4, desc.size() * 4, 4, big);
  PutWord(n, 8, type, 4, big);
  n.insert(n.end(), name.begin(), name.end());
  n.push_back(0);
  while (n.size() % align) n.push_back(0);
  for (uint32_t word : desc) PutWord(n, n.size(), word, 4, big);
  while (n.size() % align) n.push_back(0);
  return n;
}

// A minimal ELF file: header, program headers, the note area, section
// headers (a null section and the note section).
TBytes MakeElf(const TElfShape& shape, const TBytes& notes) {
  const bool big = shape.Big;
  const int addr = shape.Is64 ? 8 : 4;
  const size_t ehsize = shape.Is64 ? 64 : 52;
  const size_t phentsize = shape.Is64 ? 56 : 32;
  const size_t shentsize = shape.Is64 ? 64 : 40;
  TBytes b(ehsize, 0);
  b[0] = 0x7f, b[1] = 'E', b[2] = 'L', b[3] = 'F';
  b[4] = shape.Is64 ? 2 : 1;
  b[5] = big ? 2 : 1;
  b[6] = 1;
  PutWord(b, 16, 2, 2, big);  // ET_EXEC
  const size_t phoff = ehsize;
  const size_t noteAt = phoff + (shape.WithSegments ? phentsize : 0);
  const size_t shoff = (noteAt + notes.size() + 7) / 8 * 8;
  // e_phoff, e_shoff, e_phentsize, e_phnum, e_shentsize, e_shnum
  const size_t offsets = shape.Is64 ? 32 : 28;
  PutWord(b, offsets, shape.WithSegments ? phoff : 0, addr, big);
  PutWord(b, offsets + addr, shape.WithSections ? shoff : 0, addr, big);
  const size_t counts = shape.Is64 ? 54 : 42;
  PutWord(b, counts, phentsize, 2, big);
  PutWord(b, counts + 2, shape.WithSegments ? 1 : 0, 2, big);
  PutWord(b, counts + 4, shentsize, 2, big);
  PutWord(b, counts + 6, shape.WithSections ? 2 : 0, 2, big);
  // Where a header entry keeps its type, the area's offset, size and
  // alignment: program header (p_type, p_offset, p_filesz, p_align) and
  // section header (sh_type, sh_offset, sh_size, sh_addralign).
  struct TEntryFields {
    size_t Type, Offset, Size, Align;
  };
  const TEntryFields segment = shape.Is64 ? TEntryFields{0, 8, 32, 48} : TEntryFields{0, 4, 16, 28};
  const TEntryFields section =
      shape.Is64 ? TEntryFields{4, 24, 32, 48} : TEntryFields{4, 16, 20, 32};
  auto putEntry = [&](size_t at, const TEntryFields& f, uint32_t type) {
    PutWord(b, at + f.Type, type, 4, big);
    PutWord(b, at + f.Offset, noteAt, addr, big);
    PutWord(b, at + f.Size, notes.size(), addr, big);
    PutWord(b, at + f.Align, shape.Align, addr, big);
  };
  if (shape.WithSegments) putEntry(phoff, segment, 4);  // PT_NOTE
  b.resize(noteAt);
  b.insert(b.end(), notes.begin(), notes.end());
  if (shape.WithSections) {
    b.resize(shoff + 2 * shentsize, 0);       // section 0 stays null
    putEntry(shoff + shentsize, section, 7);  // SHT_NOTE
  }
  return b;
}

const TElfShape kShapes[] = {
    {"64-bit little-endian, both tables", true, false, true, true, 4, false},
    {"64-bit big-endian, both tables", true, true, true, true, 4, false},
    {"32-bit little-endian, both tables", false, false, true, true, 4, false},
    {"32-bit big-endian, both tables", false, true, true, true, 4, false},
    {"64-bit, section headers only", true, false, true, false, 4, false},
    {"64-bit, program headers only (stripped of sections)", true, false, false, true, 4, false},
    {"32-bit big-endian, program headers only", false, true, false, true, 4, false},
    {"64-bit, 8-aligned note after a GNU note", true, false, true, true, 8, true},
    {"32-bit, after a GNU build-id note", false, false, true, true, 4, true},
};

TBytes OurNote(const TElfShape& shape, std::vector<uint32_t> desc = {3, 14, 159, 26535}) {
  TBytes notes;
  if (shape.OtherNoteFirst) {
    const TBytes gnu = Note("GNU", 3, {0xdeadbeef, 0x12345678, 0x9abcdef0}, shape.Big, shape.Align);
    notes.insert(notes.end(), gnu.begin(), gnu.end());
  }
  const TBytes ours = Note("extscan", extscan::kVersionNoteType, desc, shape.Big, shape.Align);
  notes.insert(notes.end(), ours.begin(), ours.end());
  return notes;
}

TEST_F(FileVersionTest, ReadsTheNoteFromEveryClassAndByteOrder) {
  for (const TElfShape& shape : kShapes) {
    const std::string path = Put("shape.elf", MakeElf(shape, OurNote(shape)));
    ExpectVersion(Read(path), 3, 14, 159, 26535, shape.Name);
  }
}

TEST_F(FileVersionTest, NotesThatAreNotOursOrMalformedGiveFalse) {
  const TElfShape shape = kShapes[0];
  struct TCase {
    const char* Name;
    TBytes Notes;
  } cases[] = {
      {"no notes at all", {}},
      {"only a GNU note", Note("GNU", 3, {1, 2, 3, 4}, false, 4)},
      {"owner differs in case", Note("extscaN", extscan::kVersionNoteType, {1, 2, 3, 4}, false, 4)},
      {"owner is a prefix", Note("extsca", extscan::kVersionNoteType, {1, 2, 3, 4}, false, 4)},
      {"other type", Note("extscan", extscan::kVersionNoteType + 1, {1, 2, 3, 4}, false, 4)},
      {"three numbers", Note("extscan", extscan::kVersionNoteType, {1, 2, 3}, false, 4)},
      {"five numbers", Note("extscan", extscan::kVersionNoteType, {1, 2, 3, 4, 5}, false, 4)},
      {"a number above 65535",
       Note("extscan", extscan::kVersionNoteType, {1, 65536, 3, 4}, false, 4)},
      {"written in the other byte order",
       Note("extscan", extscan::kVersionNoteType, {1, 2, 3, 4}, true, 4)},
  };
  for (const TCase& c : cases) ExpectNone(Read(Put("case.elf", MakeElf(shape, c.Notes))), c.Name);

  // The largest numbers are fine.
  ExpectVersion(Read(Put("max.elf", MakeElf(shape, OurNote(shape, {65535, 0, 65535, 0})))), 65535,
                0, 65535, 0, "largest numbers");
}

// Every truncation of every shape gives false: the section or program header
// table, the last thing declared, no longer lies whole in the file.
TEST_F(FileVersionTest, EveryTruncatedCopyGivesFalse) {
  for (const TElfShape& shape : kShapes) {
    const TBytes whole = MakeElf(shape, OurNote(shape));
    for (size_t length = 0; length < whole.size(); ++length) {
      // A file with only program headers ends with its notes; cutting into
      // them must give false as well.
      const TBytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      ExpectNone(Read(Put("cut.elf", cut)),
                 std::string(shape.Name) + ", " + std::to_string(length) + " bytes");
    }
  }
}

// Header fields set to values that point far outside the file or claim huge
// sizes: false, quickly, without reading outside the file.
TEST_F(FileVersionTest, HeaderFieldsPointingOutsideTheFileGiveFalse) {
  const TElfShape shape = kShapes[0];  // 64-bit little-endian, both tables
  const TBytes whole = MakeElf(shape, OurNote(shape));
  const size_t shoff = whole.size() - 128;
  struct TPatch {
    const char* Name;
    size_t At;
    int Bytes;
    uint64_t Value;
  } patches[] = {
      {"e_phoff past the end", 32, 8, 1ull << 40},
      {"e_phoff near 2^64", 32, 8, ~0ull - 10},
      {"e_shoff past the end", 40, 8, whole.size()},
      {"e_shoff near 2^64", 40, 8, ~0ull - 3},
      {"e_phentsize too small", 54, 2, 8},
      {"e_phnum huge", 56, 2, 0xffff},
      {"e_shentsize too small", 58, 2, 16},
      {"e_shnum huge", 60, 2, 0xffff},
      {"note section offset near 2^64", shoff + 64 + 24, 8, ~0ull - 1},
      {"note section size near 2^64", shoff + 64 + 32, 8, ~0ull},
      {"note section size past the end", shoff + 64 + 32, 8, whole.size()},
      {"name size near 2^32", 64 + 56, 4, 0xffffffff},
      {"descriptor size near 2^32", 64 + 56 + 4, 4, 0xfffffffc},
      {"ELF version 0", 6, 1, 0},
      {"class 3", 4, 1, 3},
      {"byte order 0", 5, 1, 0},
  };
  for (const TPatch& p : patches) {
    TBytes damaged = whole;
    PutWord(damaged, p.At, p.Value, p.Bytes, false);
    const TVersion v = Read(Put("patched.elf", damaged));
    // Only the segment table may still lead to the note when the section
    // table was the damaged part; anything found must be the real numbers.
    if (v.Found)
      ExpectVersion(v, 3, 14, 159, 26535, p.Name);
    else
      ExpectNone(v, p.Name);
  }
  // These leave nothing intact to find the note through.
  for (const TPatch& p : {patches[0], patches[2], patches[11], patches[13]}) {
    TBytes damaged = whole;
    PutWord(damaged, p.At, p.Value, p.Bytes, false);
    ExpectNone(Read(Put("patched.elf", damaged)), p.Name);
  }
}

// Random bytes overwritten, over and over: each result is either false with
// zeros or the real numbers.
TEST_F(FileVersionTest, RandomlyDamagedCopiesNeverGiveWrongNumbers) {
  std::mt19937 random(20240601);
  for (const TElfShape& shape : kShapes) {
    const TBytes whole = MakeElf(shape, OurNote(shape));
    const char owner[] = "extscan";
    const auto name = std::search(whole.begin(), whole.end(), owner, owner + sizeof(owner));
    ASSERT_NE(name, whole.end());
    const std::ptrdiff_t desc = (name - whole.begin()) + (shape.Align == 8 ? 12 : 8);
    for (int round = 0; round < 400; ++round) {
      TBytes damaged = whole;
      const int flips = 1 + static_cast<int>(random() % 6);
      for (int i = 0; i < flips; ++i)
        damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
      const TVersion v = Read(Put("fuzz.elf", damaged));
      const std::string what = std::string(shape.Name) + ", round " + std::to_string(round);
      if (!v.Found) {
        ExpectNone(v, what);
        continue;
      }
      // Other numbers only when the damage hit the numbers themselves.
      if (std::equal(whole.begin() + desc, whole.begin() + desc + 16, damaged.begin() + desc))
        ExpectVersion(v, 3, 14, 159, 26535, what);
    }
  }
}

// --- Real files ---------------------------------------------------------------

TEST_F(FileVersionTest, SampleProgramBuiltWithTheNote) {
  const std::string sample = EXTSCAN_NOTE_SAMPLE;
  ExpectVersion(Read(sample), 7, 8, 9, 65535, sample);

  // Truncated copies at a spread of lengths, including just short of the end.
  const TBytes whole = Load(sample);
  ASSERT_GT(whole.size(), 1000u);
  std::vector<size_t> lengths = {0,
                                 1,
                                 4,
                                 16,
                                 52,
                                 63,
                                 64,
                                 65,
                                 200,
                                 1000,
                                 whole.size() / 2,
                                 whole.size() - 64,
                                 whole.size() - 1};
  for (size_t length : lengths) {
    const TBytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    ExpectNone(Read(Put("cut", cut)), "sample cut to " + std::to_string(length));
  }

  // Random damage to a real executable: false or the real numbers.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    TBytes damaged = whole;
    for (int i = 0; i < 4; ++i) damaged[random() % 2048] = static_cast<unsigned char>(random());
    for (int i = 0; i < 4; ++i)
      damaged[whole.size() - 1 - random() % 2048] = static_cast<unsigned char>(random());
    const TVersion v = Read(Put("fuzz", damaged));
    if (!v.Found) ExpectNone(v, "round " + std::to_string(round));
  }
}

TEST_F(FileVersionTest, FilesWithoutTheNoteGiveFalse) {
  ExpectNone(Read("/proc/self/exe"), "this test program");
  ExpectNone(Read((dir_ / "missing").string()), "missing file");
  ExpectNone(Read(""), "empty name");
  ExpectNone(Read(dir_.string()), "a folder");
  ExpectNone(Read("/dev/null"), "a device");
  ExpectNone(Read(Put("empty", {})), "empty file");
  const std::string text = "[GENERAL]\r\nLASTFIND=/tmp\r\n";
  ExpectNone(Read(Put("text.ini", TBytes(text.begin(), text.end()))), "text file");
  ExpectNone(Read(Put("magic", {0x7f, 'E', 'L', 'F'})), "ELF magic only");
  std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ExpectNone(Read(fifo), "a named pipe (must not block)");
  std::string unreadable = Put("unreadable", Load(EXTSCAN_NOTE_SAMPLE));
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    ExpectNone(Read(unreadable), "unreadable file");
  }
}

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

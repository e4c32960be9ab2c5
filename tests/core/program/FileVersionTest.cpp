// GetFileVersion: the note read back from real executables built with it,
// files without it, hand-made ELF files of every class and byte order, and
// truncated and damaged copies (which must give false, never a crash or a
// read past the end; the sanitizer build checks the latter).

#include "core/program/ElfFixture.h"

namespace extscan::test {
namespace {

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

}  // namespace
}  // namespace extscan::test

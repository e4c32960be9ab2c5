// Hand-made ELF files for the version-note tests: the shapes (class, byte
// order, which header tables), notes, and the fixture that writes them into a
// temp folder.
#pragma once

#include <gtest/gtest.h>
#include "common/TempFolder.h"
#include "program/FileVersion.h"
#include "program/VersionNoteReader.h"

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

namespace extscan::test {

namespace fs = std::filesystem;

using TBytes = std::vector<unsigned char>;

// The numbers start at 99, a value ExpectNone rejects, so a failed read passes only if
// GetFileVersion itself wrote the four zeros.
struct TVersion {
  bool Found = false;
  uint16_t Major = 99, Minor = 99, Release = 99, Build = 99;
};

inline TVersion Read(const std::string& path) {
  TVersion v;
  v.Found = GetFileVersion(path, v.Major, v.Minor, v.Release, v.Build);
  return v;
}

// False with four zeros.
inline void ExpectNone(const TVersion& v, const std::string& what) {
  // EXPECT rather than ASSERT, so one failure still reports the other fields; the text in what
  // tells the cases of a loop apart.
  EXPECT_FALSE(v.Found) << what;
  EXPECT_EQ(v.Major, 0) << what;
  EXPECT_EQ(v.Minor, 0) << what;
  EXPECT_EQ(v.Release, 0) << what;
  EXPECT_EQ(v.Build, 0) << what;
}

inline void ExpectVersion(const TVersion& v, uint16_t a, uint16_t b, uint16_t c, uint16_t d,
                          const std::string& what) {
  EXPECT_TRUE(v.Found) << what;
  EXPECT_EQ(v.Major, a) << what;
  EXPECT_EQ(v.Minor, b) << what;
  EXPECT_EQ(v.Release, c) << what;
  EXPECT_EQ(v.Build, d) << what;
}

// A file that cannot be opened gives an empty vector, not an error, so a caller that needs content
// has to check the size.
inline TBytes Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileVersionTest : public ::testing::Test {
 protected:
  extscan::test::TTempFolder temp_{"extscan-version"};
  // Initialised from temp_, so it must stay declared after it: members are built in declaration
  // order.
  const fs::path dir_ = temp_.Path();
  // Putting the same name again replaces the earlier content, which lets loops reuse one file. The
  // stream is local, so it is flushed and closed before the caller can open the returned path.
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
  // Also written into the header entries. MakeElf does not pad the notes itself, so they must have
  // been built with this same alignment.
  uint32_t Align;     // alignment of the note parts
  // Read by OurNote only; MakeElf takes whatever notes it is given.
  bool OtherNoteFirst;
};

// Overwrites in place, or grows the buffer with zeros when the field reaches past its end, so at
// == b.size() appends. Example: 0x0102 in 2 bytes gives 01 02 when big, 02 01 otherwise. Bits
// above the field's width are dropped.
inline void PutWord(TBytes& b, size_t at, uint64_t value, int bytes, bool big) {
  if (b.size() < at + bytes) b.resize(at + bytes);
  for (int i = 0; i < bytes; ++i)
    b[at + i] = static_cast<unsigned char>(value >> (big ? (bytes - 1 - i) * 8 : i * 8));
}

// One note: sizes, type, name and descriptor, each padded to the alignment.
inline TBytes Note(const std::string& name, uint32_t type, const std::vector<uint32_t>& desc,
                   bool big, uint32_t align) {
  TBytes n;
  // The size counts the terminating zero but not the padding: "extscan" gives 8. With the 12 bytes
  // of sizes and type the name ends at 20, so the descriptor starts at 20 with align 4 and at 24
  // with align 8.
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
inline TBytes MakeElf(const TElfShape& shape, const TBytes& notes) {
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
  // Rounded up to a multiple of 8. For the first shape the notes start at 64 + 56 = 120 and take
  // 36 bytes, so they end at 156 and the section headers start at 160.
  const size_t shoff = (noteAt + notes.size() + 7) / 8 * 8;
  // e_phoff, e_shoff, e_phentsize, e_phnum, e_shentsize, e_shnum
  const size_t offsets = shape.Is64 ? 32 : 28;
  PutWord(b, offsets, shape.WithSegments ? phoff : 0, addr, big);
  PutWord(b, offsets + addr, shape.WithSections ? shoff : 0, addr, big);
  const size_t counts = shape.Is64 ? 54 : 42;
  // Entry sizes are written even for an absent table; its zero offset and zero count mark it as
  // absent.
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
  // The 64-bit program header has p_flags right after p_type, which moves p_offset to 8; the
  // 32-bit one keeps p_flags near its end.
  const TEntryFields segment = shape.Is64 ? TEntryFields{0, 8, 32, 48} : TEntryFields{0, 4, 16, 28};
  const TEntryFields section =
      shape.Is64 ? TEntryFields{4, 24, 32, 48} : TEntryFields{4, 16, 20, 32};
  // Both tables describe the same note area, so either one alone leads to the notes.
  auto putEntry = [&](size_t at, const TEntryFields& f, uint32_t type) {
    PutWord(b, at + f.Type, type, 4, big);
    PutWord(b, at + f.Offset, noteAt, addr, big);
    PutWord(b, at + f.Size, notes.size(), addr, big);
    PutWord(b, at + f.Align, shape.Align, addr, big);
  };
  if (shape.WithSegments) putEntry(phoff, segment, 4);  // PT_NOTE
  // The notes must land exactly at noteAt, the offset stored in the entries.
  b.resize(noteAt);
  b.insert(b.end(), notes.begin(), notes.end());
  if (shape.WithSections) {
    // Fills the gap up to shoff and gives the last entry its full length; the fields putEntry
    // writes stop short of the entry's end. Without sections the file ends with the last note
    // byte.
    b.resize(shoff + 2 * shentsize, 0);       // section 0 stays null
    putEntry(shoff + shentsize, section, 7);  // SHT_NOTE
  }
  return b;
}

// Tests take kShapes[0] as the 64-bit little-endian shape with both tables and patch it at fixed
// offsets, so it must stay first.
inline const TElfShape kShapes[] = {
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

// With a GNU note in front, that note takes 28 bytes at align 4 and 32 at align 8, so ours starts
// at an aligned offset either way.
inline TBytes OurNote(const TElfShape& shape, std::vector<uint32_t> desc = {3, 14, 159, 26535}) {
  TBytes notes;
  if (shape.OtherNoteFirst) {
    const TBytes gnu = Note("GNU", 3, {0xdeadbeef, 0x12345678, 0x9abcdef0}, shape.Big, shape.Align);
    notes.insert(notes.end(), gnu.begin(), gnu.end());
  }
  const TBytes ours = Note("extscan", extscan::kVersionNoteType, desc, shape.Big, shape.Align);
  notes.insert(notes.end(), ours.begin(), ours.end());
  return notes;
}

}  // namespace extscan::test

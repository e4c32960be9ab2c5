// GetFileVersion: finds the version note in an ELF file. Every offset and
// size read from the file is checked against the file's length before it is
// used, so a truncated or damaged file gives false instead of a read past
// its end or a huge allocation.
#include "program/FileVersion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "program/VersionNoteReader.h"
#include "sys/FileDescriptor.h"

namespace extscan {
namespace {

// Notes are small; a note area larger than this is taken as damage.
constexpr uint64_t kMaxNoteArea = 1 << 20;
// More headers than this are taken as damage, too.
constexpr uint64_t kMaxHeaders = 1 << 16;

constexpr uint32_t kShtNote = 7;
constexpr uint32_t kPtNote = 4;

// The bytes of an open file, read with pread.
class TFileBytes final : public IElfBytes {
 public:
  TFileBytes(int fd, uint64_t size) : fd_(fd), size_(size) {}
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, uint64_t length, unsigned char* out) const override {
    uint64_t done = 0;
    while (done < length) {
      const ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<uint64_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
};

// The file with its byte order.
class TElfReader {
 public:
  explicit TElfReader(const IElfBytes& file) : file_(file), size_(file.Size()) {}

  // Reads exactly length bytes at offset; false when they are not all in
  // the file.
  bool ReadAt(uint64_t offset, uint64_t length, unsigned char* out) const {
    return Contains(offset, length) && file_.ReadAt(offset, length, out);
  }

  // True when the stretch lies whole within the file.
  bool Contains(uint64_t offset, uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  uint64_t Size() const { return size_; }

  void SetBigEndian(bool big) { big_ = big; }

  uint64_t Word(const unsigned char* p, int bytes) const {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const int shift = big_ ? (bytes - 1 - i) * 8 : i * 8;
      value |= static_cast<uint64_t>(p[i]) << shift;
    }
    return value;
  }
  uint32_t U32(const unsigned char* p) const { return static_cast<uint32_t>(Word(p, 4)); }

 private:
  const IElfBytes& file_;
  uint64_t size_;
  bool big_ = false;
};

// A stretch of the file that holds notes, with the alignment of their parts.
struct TNoteArea {
  uint64_t Offset;
  uint64_t Size;
  uint64_t Align;
};

uint64_t AlignUp(uint64_t value, uint64_t align) { return (value + align - 1) / align * align; }

// Looks for our note among the notes of one area.
bool FindInArea(const TElfReader& elf, const TNoteArea& area, uint32_t (&desc)[4]) {
  if (area.Size < 12 || area.Size > kMaxNoteArea) return false;
  std::vector<unsigned char> bytes(area.Size);
  if (!elf.ReadAt(area.Offset, area.Size, bytes.data())) return false;
  const uint64_t align = area.Align == 8 ? 8 : 4;
  const uint64_t size = area.Size;
  uint64_t pos = 0;
  while (size - pos >= 12) {
    const uint64_t nameSize = elf.U32(&bytes[pos]);
    const uint64_t descSize = elf.U32(&bytes[pos + 4]);
    const uint32_t type = elf.U32(&bytes[pos + 8]);
    const uint64_t nameAt = pos + 12;
    if (nameSize > size - nameAt) return false;
    const uint64_t descAt = AlignUp(nameAt + nameSize, align);
    // The name's padding may end past the area: then there is no descriptor
    // (and size - descAt would wrap around).
    if (descAt > size || descSize > size - descAt) return false;
    if (nameSize == sizeof(kVersionNoteName) && type == kVersionNoteType && descSize == 16 &&
        std::memcmp(&bytes[nameAt], kVersionNoteName, sizeof(kVersionNoteName)) == 0) {
      bool fits = true;
      for (int i = 0; i < 4; ++i) {
        desc[i] = elf.U32(&bytes[descAt + 4 * i]);
        fits = fits && desc[i] <= 0xFFFF;
      }
      if (fits) return true;
    }
    // The padding after the last note may be missing (an area whose size is
    // not a multiple of its alignment): rounded up, the next note can lie
    // past the end, and then there is none.
    const uint64_t next = AlignUp(descAt + descSize, align);
    if (next <= pos || next > size) return false;
    pos = next;
  }
  return false;
}

// The note areas named by one header table: the sections of type SHT_NOTE,
// or the segments of type PT_NOTE. The table is read in one go. False when
// the table is declared but does not lie whole within the file (a truncated
// or damaged file): every entry at its declared size, the last one's tail
// past the fields read included.
bool NoteAreas(const TElfReader& elf, bool is64, bool sections, uint64_t tableAt,
               uint64_t entrySize, uint64_t count, std::vector<TNoteArea>& areas) {
  if (tableAt == 0 || count == 0) return true;  // no such table
  const uint64_t needed = sections ? (is64 ? 64 : 40) : (is64 ? 56 : 32);
  if (count > kMaxHeaders || entrySize < needed || !elf.Contains(tableAt, count * entrySize))
    return false;
  // Within the file, so no bigger than the file.
  std::vector<unsigned char> table((count - 1) * entrySize + needed);
  if (!elf.ReadAt(tableAt, table.size(), table.data())) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const unsigned char* e = table.data() + i * entrySize;
    if (sections) {
      // sh_type, sh_offset, sh_size, sh_addralign
      if (elf.U32(e + 4) != kShtNote) continue;
      if (is64)
        areas.push_back({elf.Word(e + 24, 8), elf.Word(e + 32, 8), elf.Word(e + 48, 8)});
      else
        areas.push_back({elf.U32(e + 16), elf.U32(e + 20), elf.U32(e + 32)});
    } else {
      // p_type, p_offset, p_filesz, p_align
      if (elf.U32(e) != kPtNote) continue;
      if (is64)
        areas.push_back({elf.Word(e + 8, 8), elf.Word(e + 32, 8), elf.Word(e + 48, 8)});
      else
        areas.push_back({elf.U32(e + 4), elf.U32(e + 16), elf.U32(e + 28)});
    }
  }
  return true;
}

}  // namespace

bool ReadVersionNote(const IElfBytes& file, uint32_t (&desc)[4]) {
  TElfReader elf(file);
  unsigned char header[64] = {};
  if (!elf.ReadAt(0, 16, header)) return false;
  if (std::memcmp(header,
                  "\x7f"
                  "ELF",
                  4) != 0)
    return false;
  const unsigned char elfClass = header[4];
  const unsigned char data = header[5];
  if ((elfClass != 1 && elfClass != 2) || (data != 1 && data != 2) || header[6] != 1) return false;
  const bool is64 = elfClass == 2;
  elf.SetBigEndian(data == 2);
  if (!elf.ReadAt(0, is64 ? 64 : 52, header)) return false;

  uint64_t phoff, shoff, phentsize, phnum, shentsize, shnum;
  if (is64) {
    phoff = elf.Word(header + 32, 8);
    shoff = elf.Word(header + 40, 8);
    phentsize = elf.Word(header + 54, 2);
    phnum = elf.Word(header + 56, 2);
    shentsize = elf.Word(header + 58, 2);
    shnum = elf.Word(header + 60, 2);
  } else {
    phoff = elf.U32(header + 28);
    shoff = elf.U32(header + 32);
    phentsize = elf.Word(header + 42, 2);
    phnum = elf.Word(header + 44, 2);
    shentsize = elf.Word(header + 46, 2);
    shnum = elf.Word(header + 48, 2);
  }
  // With very many sections the count lives in the size of section 0.
  if (shnum == 0 && shoff != 0 && shentsize >= (is64 ? 64u : 40u)) {
    unsigned char first[64];
    if (elf.ReadAt(shoff, is64 ? 64 : 40, first))
      shnum = is64 ? elf.Word(first + 32, 8) : elf.U32(first + 20);
  }

  // The section headers first; the program headers serve a file whose
  // section headers were stripped.
  std::vector<TNoteArea> areas;
  if (!NoteAreas(elf, is64, true, shoff, shentsize, shnum, areas)) return false;
  if (!NoteAreas(elf, is64, false, phoff, phentsize, phnum, areas)) return false;
  // Each area once, however many headers name it; and the areas walked, which
  // may still overlap, add up to at most the file's size, so that the work
  // stays in proportion to the file (a real file's notes take a small part
  // of it, named by a section and by a segment each).
  std::set<std::tuple<uint64_t, uint64_t, uint64_t>> walked;
  uint64_t budget = elf.Size();
  for (const TNoteArea& area : areas) {
    if (area.Size < 12 || area.Size > kMaxNoteArea) continue;  // holds no note of ours
    if (!walked.emplace(area.Offset, area.Size, area.Align).second) continue;
    if (area.Size > budget) return false;
    budget -= area.Size;
    if (FindInArea(elf, area, desc)) return true;
  }
  return false;
}

bool GetFileVersion(const std::string& fileName, uint16_t& Major, uint16_t& Minor,
                    uint16_t& Release, uint16_t& Build) {
  Major = Minor = Release = Build = 0;
  const TFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.IsOpen()) return false;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  uint32_t desc[4] = {};
  if (!ReadVersionNote(TFileBytes(fd.Get(), static_cast<uint64_t>(st.st_size)), desc)) return false;
  Major = static_cast<uint16_t>(desc[0]);
  Minor = static_cast<uint16_t>(desc[1]);
  Release = static_cast<uint16_t>(desc[2]);
  Build = static_cast<uint16_t>(desc[3]);
  return true;
}

}  // namespace extscan

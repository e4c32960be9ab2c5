// The ELF version note reader over any file: it returns (true with the four
// numbers, or false with zeros) without reading outside the file, and within
// time that grows with the file, not with headers times note areas.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "program/FileVersion.h"
#include "program/VersionNoteReader.h"

namespace {

// The input as the file's bytes, counting what the reader asks for.
class TCountedBytes final : public extscan::IElfBytes {
 public:
  TCountedBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, uint64_t length, unsigned char* out) const override {
    if (offset > size_ || length > size_ - offset) std::abort();  // outside the file
    std::memcpy(out, data_ + offset, length);
    Read += length;
    return true;
  }
  mutable uint64_t Read = 0;

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory: every read within the file, and no more bytes read than the
  // headers and note areas the file can hold, read once each.
  const TCountedBytes bytes(data, size);
  uint32_t desc[4] = {};
  const bool inMemory = extscan::ReadVersionNote(bytes, desc);
  if (bytes.Read > 3 * static_cast<uint64_t>(size) + 256) std::abort();
  for (const uint32_t word : desc)
    if (inMemory && word > 0xFFFF) std::abort();

  static const int fd = ::memfd_create("elf", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (::ftruncate(fd, 0) != 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  uint16_t major = 1, minor = 1, release = 1, build = 1;
  const bool found = extscan::GetFileVersion(path, major, minor, release, build);
  if (!found && (major || minor || release || build)) std::abort();
  // The file on disk reads as the bytes in memory (an empty file is no file
  // to read at all).
  if (size > 0 && found != inMemory) std::abort();
  if (found && (major != desc[0] || minor != desc[1] || release != desc[2] || build != desc[3]))
    std::abort();
  return 0;
}

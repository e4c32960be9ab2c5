// The ELF version note reader over any file: it returns (true with the four
// numbers, or false with zeros) without reading outside the file, and within
// time that grows with the file, not with headers times note areas.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "program/FileVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
  return 0;
}

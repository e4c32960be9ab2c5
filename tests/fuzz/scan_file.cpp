// The reader of saved scans: whatever the bytes, a file is either refused
// with one error or read into a catalogue whose every name is one component;
// a file that is read, written out and read again gives the same catalogue,
// and writing that gives the same bytes again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/HCoreClasses.h"
#include "scanfile/ScanFile.h"

namespace {

std::string Written(const THDsInfo& ds) {
  const int fd = memfd_create("scan", 0);
  if (fd < 0) std::abort();
  if (extscan::WriteScanFile(fd, ds, extscan::OwnScanFileInfo(1)) != 0) std::abort();
  std::string out(static_cast<size_t>(lseek(fd, 0, SEEK_END)), '\0');
  if (pread(fd, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size())) std::abort();
  close(fd);
  return out;
}

std::string Listing(const THDsInfo& ds) {
  std::string s;
  for (int32_t g = 0; g < ds.Count(); ++g) {
    s += ds.Items(g)->Ext + '\n';
    for (const THFileItem* item : ds.Items(g)->FileList) {
      const std::string_view name = item->Name();
      if (name.empty() || name.find('/') != std::string_view::npos ||
          name.find('\0') != std::string_view::npos || name == "." || name == "..")
        std::abort();
      s += item->FullPath() + ' ' + std::to_string(item->Size()) + '\n';
    }
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THDsInfo first;
  first.SetSorted(true);
  extscan::TReadScanOptions options;
  options.Threads = 1;
  options.KeepEntryFacts = true;
  try {
    extscan::ReadScanBytes(reinterpret_cast<const char*>(data), size, first, options);
  } catch (const extscan::EScanFileError& e) {
    if (e.Offset == extscan::EScanFileError::npos || e.what()[0] == '\0') std::abort();
    return 0;
  }
  const std::string once = Written(first);
  THDsInfo second;
  second.SetSorted(true);
  extscan::ReadScanBytes(once.data(), once.size(), second, options);
  if (Listing(second) != Listing(first)) std::abort();
  if (Written(second) != once) std::abort();
  return 0;
}

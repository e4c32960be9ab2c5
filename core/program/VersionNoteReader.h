// The reading of the version note apart from the file it comes from, so the
// same code reads a file on disk (GetFileVersion) and bytes in memory (the
// tests and the fuzz target, which also count what a read costs).
#pragma once

#include <cstdint>

namespace extscan {

// The bytes of one file.
class IElfBytes {
 public:
  virtual ~IElfBytes() = default;
  virtual uint64_t Size() const = 0;
  // Exactly length bytes at offset, which the caller has checked lie within
  // Size(); false when they cannot be read.
  virtual bool ReadAt(uint64_t offset, uint64_t length, unsigned char* out) const = 0;
};

// Finds our version note in the ELF file and gives its four words (each
// below 65536). False for anything else; never reads outside the file. The
// bytes read add up to at most about three times the file's size, however
// many headers name the same or overlapping note areas: each table of
// headers is read once, each note area once, and the note areas walked add
// up to at most the file's size.
bool ReadVersionNote(const IElfBytes& file, uint32_t (&desc)[4]);

}  // namespace extscan

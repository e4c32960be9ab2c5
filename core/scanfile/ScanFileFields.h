// The fields of ncdu's export format the reader knows, an entry's object as
// read, and the numbers as the file writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/ScanTree.h"

namespace extscan {

// The fields of an entry the reader knows.
enum class TField : uint8_t {
  Unknown,
  Name,
  Asize,
  Dsize,
  Dev,
  Ino,
  Nlink,
  Hlnkc,
  NotReg,
  ReadError,
  Excluded,
  Mtime,
  Mode,
  ProgName,
  ProgVer,
  Timestamp,
};

TField EntryField(std::string_view Key);
TField MetaField(std::string_view Key);
const char* FieldName(TField Field);

// One entry object as read.
struct TEntry {
  std::string Name;
  bool HasName = false;
  uint64_t Asize = 0, Dsize = 0, Dev = 0, Ino = 0, Nlink = 0, Mode = 0;
  int64_t Mtime = 0;
  bool HasDev = false, HasMode = false;
  bool Hlnkc = false, NotReg = false, ReadError = false;
  TFolderSkip Skip = TFolderSkip::None;
  bool Excluded = false;  // by a pattern or the like: not in the scan at all
  uint64_t Start = 0;     // offset of the object
  void Reset(uint64_t At) {
    Name.clear();
    HasName = HasDev = HasMode = Hlnkc = NotReg = ReadError = Excluded = false;
    Asize = Dsize = Dev = Ino = Nlink = Mode = 0;
    Mtime = 0;
    Skip = TFolderSkip::None;
    Start = At;
  }
};

// A number as the file writes it: a whole one of at most 64 bits (Value;
// Negative ones also in Signed), or a fraction or exponent, or one beyond 64
// bits.
enum class TNumber { Ok, Negative, Fraction, TooBig };
TNumber ParseNumber(std::string_view Text, uint64_t& Value, int64_t& Signed);

}  // namespace extscan

// Scans saved as files, in the JSON export format of ncdu (version 1.2),
// which gdu writes too: written from a catalogue and its scan tree as a
// stream, read (plain or gzip-compressed) into a catalogue that is the one a
// scan of that folder would have made.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>

class THDsInfo;

namespace extscan {

// The header of a saved scan and its root.
struct TScanFileInfo {
  unsigned Major = 1;
  unsigned Minor = 2;
  std::string ProgName;  // "extscan", "ncdu", "gdu", ...
  std::string ProgVer;
  int64_t Timestamp = 0;  // seconds since 1970; 0 when the file gives none
  std::string Root;       // the scanned folder's absolute path
};

// A file that cannot be read as a saved scan: what is wrong and where (the
// byte offset in the file, after decompression). Offset is npos when the file
// could not be opened or read at all; Error then holds the errno.
class EScanFileError : public std::runtime_error {
 public:
  static constexpr uint64_t npos = ~uint64_t{0};
  EScanFileError(uint64_t Offset, const std::string& What, int Error = 0)
      : std::runtime_error(What), Offset(Offset), Error(Error) {}
  uint64_t Offset;
  int Error;
};

class TExcludeRules;

struct TReadScanOptions {
  int Threads = 0;              // for filing the entries; 0: one per core
  bool KeepEntryFacts = false;  // keep what writing the scan out again needs
  const std::atomic<bool>* Cancel = nullptr;  // set: the read stops, EScanFileError is thrown
  std::atomic<uint64_t>* BytesRead = nullptr;  // progress: bytes of the file taken so far
  // Entries the patterns match are left out as a scan with them leaves them
  // out (noted with the catalogue's exclusions); the rules outlive the read.
  const TExcludeRules* Exclude = nullptr;
};

// Folders nested deeper than this are refused.
constexpr unsigned kMaxScanFileDepth = 4096;

// Clears Catalogue and fills it from the saved scan at Path ("-": standard
// input) as a scan of its root would have (Catalogue's Sorted and
// CaseSensitive as for a scan); Catalogue.Folder becomes the root. Throws
// EScanFileError; the catalogue is then empty or partly filled, so read into
// a catalogue of its own to keep another on failure.
TScanFileInfo ReadScanFile(const std::string& Path, THDsInfo& Catalogue,
                           const TReadScanOptions& Options = {});
// The same from bytes in memory (the fuzz target, tests).
TScanFileInfo ReadScanBytes(const char* Data, size_t Size, THDsInfo& Catalogue,
                            const TReadScanOptions& Options = {});

// The header this program writes: "extscan", its version, the time given.
TScanFileInfo OwnScanFileInfo(int64_t Timestamp);

// Writes the catalogue's last scan to the descriptor as a stream. The header's
// Root is taken from the catalogue (made absolute); Major and Minor are 1, 2.
// Returns 0, or the errno of the write that failed.
// EINVAL, writing nothing, for a catalogue of files whose scan kept no tree
// (TScanOptions::KeepTree).
int WriteScanFile(int Fd, const THDsInfo& Catalogue, const TScanFileInfo& Header);
// Writes to a temporary file beside Path and renames it to Path, so that a
// failed write leaves no half file under that name (and no temporary file).
// A symbolic link's target is replaced, not the link; a path naming neither
// a file nor a folder (a FIFO, /dev/null) is written into as it is.
// Returns 0 or the errno of what failed (EISDIR for a folder).
int SaveScanFile(const std::string& Path, const THDsInfo& Catalogue, const TScanFileInfo& Header);

}  // namespace extscan

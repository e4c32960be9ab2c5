// Two catalogues compared per extension: the groups of both joined by key
// (the catalogue's own rule of which keys are one group), each with its
// files and bytes before and now and what became of it; and, for one
// extension, its files joined by path: those added, removed and changed in
// size. Paths are joined below each scan's folder, so two scans of one tree
// compare whatever folder name each was given (a relative one, a mount point
// elsewhere). Names are raw bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class THDsInfo;
class THExtInfo;
class THFileItem;

namespace extscan {

// What became of an extension (or of the whole) between the two scans.
enum class TChangeState : uint8_t {
  New,      // absent before
  Gone,     // absent now
  Grown,    // more bytes now
  Shrunk,   // fewer bytes now
  Changed,  // the same bytes in another number of files
  Same,     // the same bytes in as many files
};

// "new", "gone", "grown", "shrunk", "changed", "same".
std::string_view ChangeStateWord(TChangeState State);

// The state of a side that was there before (or not) and is there now (or
// not), with its counts.
TChangeState ChangeStateOf(bool Before, bool Now, int64_t FilesBefore, int64_t FilesNow,
                           int64_t BytesBefore, int64_t BytesNow);

// One extension of either scan, or the whole.
struct TExtChange {
  std::string Ext;              // the key now (the key before when gone)
  THExtInfo* Before = nullptr;  // the group before; null when new (and for the whole)
  THExtInfo* Now = nullptr;     // the group now; null when gone (and for the whole)
  int64_t FilesBefore = 0;
  int64_t FilesNow = 0;
  int64_t BytesBefore = 0;
  int64_t BytesNow = 0;
  TChangeState State = TChangeState::Same;

  int64_t ChangeBytes() const { return BytesNow - BytesBefore; }
};

struct TScanComparison {
  // One row per extension present in either scan: the largest change in
  // bytes (either way) first; equal changes growth first, then by the key's
  // bytes, so the order is the same on every run and in every locale.
  std::vector<TExtChange> Rows;
  // Both scans as a whole (Ext empty): new when nothing was there before,
  // gone when nothing is now.
  TExtChange Total;
};

// Joins the groups of both catalogues. The pointers in the rows refer to the
// catalogues' groups: valid while those stay as they are. Every group's
// total size is brought up to date (GetTotalSize).
TScanComparison CompareScans(THDsInfo& Before, THDsInfo& Now);

// The bytes of a catalogue's file paths that name its scan's folder: a file's
// path below that folder begins after them.
size_t ScanRootLength(const THDsInfo& Catalogue);

// The path of a file below its scan's folder (RootLength from ScanRootLength).
void AppendPathBelow(const THFileItem& File, size_t RootLength, std::string& Out);

enum class TFileChangeKind : uint8_t { Added, Removed, Changed };

// "added", "removed", "changed".
std::string_view FileChangeWord(TFileChangeKind Kind);

struct TFileChange {
  TFileChangeKind Kind = TFileChangeKind::Changed;
  const THFileItem* Before = nullptr;  // null when added
  const THFileItem* Now = nullptr;     // null when removed

  int64_t BytesBefore() const;  // 0 when added
  int64_t BytesNow() const;     // 0 when removed
};

// One side of an extension for the join of its files: the group (null when
// the extension is absent on that side) and the length ScanRootLength gives
// for its catalogue.
struct TFileSide {
  const THExtInfo* Group = nullptr;
  size_t RootLength = 0;
};

// The files of one extension that were added, removed or changed in size,
// joined by their path below the scan's folder, in byte order of that path
// (a path listed twice on one side, as a damaged saved scan may hold it,
// pairs with the other side's in turn). Files with the same path and size
// on both sides are not among them.
std::vector<TFileChange> CompareFiles(const TFileSide& Before, const TFileSide& Now);

}  // namespace extscan

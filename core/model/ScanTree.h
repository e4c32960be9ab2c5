// What a scan keeps of its tree beside the catalogue's groups, so that the
// scan can be written out as a tree again (ncdu's export): every folder in the
// order of a depth-first walk with where its subfolders were listed among its
// files, and, when asked for, the few facts per entry that the export holds
// beyond size, time and kind (disk usage, links).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class THFileItem;
struct THScanDir;

namespace extscan {

// Per entry, 8 bytes: kept only by scans asked for them. (Whether an entry
// is a regular file its attributes say.)
struct TEntryFacts {
  static constexpr uint64_t kMaxBlocks = (uint64_t{1} << 44) - 1;  // 8 PiB in 512-byte blocks
  static constexpr uint64_t kMaxLinks = (uint64_t{1} << 20) - 1;
  uint64_t Blocks : 44;  // st_blocks: 512 bytes each
  uint64_t Links : 20;   // st_nlink, at most kMaxLinks

  static TEntryFacts Of(uint64_t blocks, uint64_t links) {
    TEntryFacts f{};
    f.Blocks = blocks < kMaxBlocks ? blocks : kMaxBlocks;
    f.Links = links < kMaxLinks ? links : kMaxLinks;
    return f;
  }
};
static_assert(sizeof(TEntryFacts) == 8, "TEntryFacts must stay compact");

// Why a folder was listed but not entered.
enum class TFolderSkip : uint8_t {
  None,
  OtherFs,  // another file system, with OneFileSystem
  KernFs,   // a kernel pseudo file system
};

struct TScanFolder {
  const THScanDir* Dir = nullptr;
  const THFileItem* Items = nullptr;  // the folder's other entries in listing order
  const TEntryFacts* Facts = nullptr;  // one per item, or null
  uint32_t ItemCount = 0;
  uint32_t Pos = 0;  // listed just before its parent's Items[Pos]
  uint32_t End = 0;  // index just past its subtree in TScanTree::Folders
  int32_t Error = 0;  // as TUnreadableFolder::Error; 0 when it was read
  uint64_t Dev = 0;
  uint64_t Ino = 0;
  int64_t Size = 0;
  int64_t Mtime = 0;
  TEntryFacts Own{};  // the folder's own blocks
  TFolderSkip Skip = TFolderSkip::None;
};

class TScanTree {
 public:
  // The last scan's folders, the root first, each followed by its subtree.
  std::vector<TScanFolder> Folders;
  // The inode of each entry with more than one link, sorted by entry.
  std::vector<std::pair<const THFileItem*, uint64_t>> LinkedInodes;
  bool HasFacts = false;

  uint64_t InodeOf(const THFileItem* Item) const;
  void Clear();
};

}  // namespace extscan

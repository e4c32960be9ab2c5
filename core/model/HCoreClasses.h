// The scan model: file entries, extension groups, the extension catalogue and
// the folder scan that fills it. No Qt in here; texts are raw bytes (UTF-8 in
// practice, but a file name that is not valid UTF-8 is kept byte for byte).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/FileList.h"
#include "model/FileStore.h"
#include "model/ScanTree.h"
#include "text/NumberFormat.h"

// "List index out of bounds (%d)"
class EListError : public std::out_of_range {
 public:
  explicit EListError(int32_t index);
};

// "String list does not allow duplicates"
class EStringListError : public std::runtime_error {
 public:
  EStringListError();
};

// Attribute bits of a listed entry.
enum : int32_t {
  faReadOnly = 1,
  faHidden = 2,
  faSysFile = 4,
  faVolumeID = 8,
  faDirectory = 16,
  faArchive = 32,
  // Not a regular file (a symbolic link, FIFO, device or socket). Kept with
  // the entry for the program's own use; THFileRec's Attr never shows it.
  faNotRegular = 64,
  // The scan could not read the entry's size (it was listed in a folder that
  // may be read but not searched), so Size is 0 for want of a better figure.
  // Kept like faNotRegular: THFileRec's Attr never shows it.
  faSizeUnknown = 128,
};

// The listing facts of one directory entry, as a value.
struct THFileRec {
  int32_t Time = 0;         // packed local date (high 16 bits) and time (low 16 bits)
  int64_t Size = 0;         // bytes
  int32_t Attr = 0;         // faDirectory; files: faArchive, + faHidden (dot name), + faReadOnly
  std::string_view Name;    // the entry's name without any folder, as listed
  int32_t ExcludeAttr = 0;  // the scan asks for every kind of entry: always 0
  uint32_t FindHandle = 0;  // never filled: always 0
};

// Packs a time (seconds since 1970, UTC) as a local date and time word pair.
// Times before 1980 give 1980-01-01 00:00:00, times after 2107 the last
// representable second.
int32_t PackLocalTime(int64_t unixSeconds);

// One scanned file. Compact on purpose (24 bytes): trees of millions of files
// are kept in memory. The name bytes and the folder live in the catalogue's
// store, which owns them. Names are kept in chunks of the store that begin
// with the pointer to their folder (THFileStore::AddName), so an entry finds
// its folder from its name's place in the chunk and needs no pointer of its own.
class THFileItem {
 public:
  THFileItem();  // empty texts, zero numbers
  // Name (NUL-terminated) is ChunkOffset bytes into a names chunk of a store.
  THFileItem(const char* name, uint16_t ChunkOffset, size_t nameLen, int64_t size, int64_t mtime,
             int32_t attr);

  // Folder path, delimiter, name.
  std::string FullPath() const;
  void AppendFullPath(std::string& out) const;
  std::string_view Name() const {
    return {name_, nameLen_ < kLongName ? nameLen_ : std::char_traits<char>::length(name_)};
  }
  const THScanDir* Dir() const;
  THFileRec FileRec() const;
  int64_t Size() const { return size_; }
  int64_t Mtime() const { return mtime_; }  // seconds since 1970
  int32_t Attr() const { return attr_; }
  // A regular file when the scan stat'ed it (a symbolic link is none).
  bool IsRegular() const { return !(attr_ & faNotRegular); }
  bool SizeUnknown() const { return (attr_ & faSizeUnknown) != 0; }
  std::string SizeText() const;

  // Used by the scanner while it fills an entry in place.
  void SetStat(int64_t size, int64_t mtime, int32_t attr);
  bool IsFiled() const { return attr_ != 0; }  // a listed entry the scan could stat

 private:
  static constexpr uint8_t kLongName = 255;  // the length is found at the NUL
  const char* name_;  // in a names chunk; the empty name's chunk has no folder
  int64_t size_ = 0;
  uint32_t mtime_ = 0;        // seconds since 1970, clamped to 32 bits
  uint16_t chunkOffset_ = 0;  // bytes from the end of the chunk's folder pointer to name_
  uint8_t nameLen_ = 0;       // kLongName: 255 or more
  uint8_t attr_ = 0;          // 0 while the entry has not been filled
};
static_assert(sizeof(THFileItem) == 24, "THFileItem must stay compact");

class THDsInfo;

// One extension group.
class THExtInfo {
 public:
  THExtInfo();
  virtual ~THExtInfo();
  THExtInfo(const THExtInfo&) = delete;
  THExtInfo& operator=(const THExtInfo&) = delete;

  // Appends the item; returns the index it got. The item's memory belongs to
  // the store of the catalogue (or of whoever made it); the group holds the
  // entry from now on.
  int32_t Add(THFileItem* Item);
  int32_t Count() const { return static_cast<int32_t>(FileList.size()); }
  THFileItem* Items(int32_t Index) const;
  void Delete(int32_t Index);
  virtual void Clear();
  int64_t GetTotalSize();
  // What GetTotalSize gives, for a reader that holds the group const: the
  // cached total when it is valid, else the sum of the files now (the cache
  // is left alone, so a reader on another thread changes nothing).
  int64_t CurrentTotalSize() const;
  std::string TotalSizeText() const;

  THFileList FileList;
  std::string Ext;
  int64_t TotalSize = 0;
  bool SizeValid = false;

 private:
  friend class THDsInfo;
  friend struct TGroupDeleter;
  bool inBlock_ = false;  // one of a block of groups in the catalogue's store

 public:
  std::string FileType;
};

// Frees a group: one of a block (THDsInfo::NewGroups) is destroyed in place,
// its memory goes with the catalogue's store.
struct TGroupDeleter {
  void operator()(THExtInfo* Group) const;
};
using TGroupPtr = std::unique_ptr<THExtInfo, TGroupDeleter>;

// Controls for a running scan: thread count, cancellation, live progress.
struct TScanProgress {
  std::atomic<uint64_t> Files{0};
  std::atomic<uint64_t> Folders{0};
  std::atomic<const THScanDir*> CurrentFolder{nullptr};
  std::atomic<int> Workers{0};  // the walk's worker threads so far (it only adds)
};

namespace extscan {
class TExcludeRules;
}

struct TScanOptions {
  int Threads = 0;  // > 0: that many workers; 0: as many as the walk gains from
  const std::atomic<bool>* Cancel = nullptr;  // set it to stop the walk early
  TScanProgress* Progress = nullptr;
  bool OneFileSystem = false;  // stay on the chosen folder's device (other mounts are not entered)
  // Entries below the chosen folder that match a pattern are left out: a
  // folder is never opened, a file is not filed. The rules must outlive the scan.
  const extscan::TExcludeRules* Exclude = nullptr;
  // A folder below the chosen one that holds a cache directory tag
  // (CACHEDIR.TAG beginning with its signature) is left out.
  bool ExcludeCaches = false;
  // Keep the walk's folders (Tree(), about 100 bytes a folder) for writing
  // the scan out (core/scanfile); a scan without it cannot be written.
  bool KeepTree = false;
  // Keep each entry's disk usage, link count and kind (TEntryFacts, 8 bytes
  // an entry) for writing the scan out, and the folders as KeepTree does.
  bool KeepEntryFacts = false;
};

// One entry a scan left out on purpose, where it was listed.
struct TExcludedEntry {
  const THScanDir* Folder = nullptr;  // the folder that lists it
  std::string_view Name;              // its name, in the catalogue's store
  // A saved scan read back names no pattern: kPatternNotNamed.
  static constexpr int32_t kPatternNotNamed = -2;
  int32_t Pattern = -1;               // the pattern that matched; -1: a cache folder
  bool IsFolder = false;
};

// What the last scan left out: counts, and the entries themselves for a
// listing that shows them as left out.
struct TScanExclusions {
  uint64_t Folders = 0;       // folders left out (cache folders included)
  uint64_t Files = 0;         // files left out
  uint64_t CacheFolders = 0;  // folders left out for their cache directory tag
  std::vector<std::string> Patterns;  // the scan's patterns, in order
  std::vector<uint64_t> Hits;         // per pattern: the entries it left out
  // In the order of a depth-first walk, each folder's in listing order.
  std::vector<TExcludedEntry> Entries;
  bool Any() const { return Folders + Files > 0; }
};

// A folder the scan could not open or list: its path as the scan joined it
// (raw bytes) and the errno of the failure (EACCES, EIO, ENOENT when it
// vanished, ...). Folders the scan leaves out on purpose (kernel pseudo file
// systems, other devices with OneFileSystem, mount loops) are not among them.
// With SizesUnknown the folder was listed but its entries could not be
// stat'ed (it may be read but not searched): its files are filed, with
// faSizeUnknown, and Error is the errno of their stat.
// A scan read from a file knows only that a folder could not be read:
// kReadErrorNoted then stands for the reason.
struct TUnreadableFolder {
  static constexpr int kReadErrorNoted = -1;
  std::string Path;
  int Error = 0;
  bool SizesUnknown = false;
};

class THDsInfo;
using TDsCompare = int32_t (*)(THDsInfo& List, int32_t Index1, int32_t Index2);

// The extension catalogue: groups kept in key order, as a sorted string list.
class THDsInfo {
 public:
  THDsInfo();
  virtual ~THDsInfo();
  THDsInfo(const THDsInfo&) = delete;
  THDsInfo& operator=(const THDsInfo&) = delete;

  std::vector<TGroupPtr> ExtList;
  std::string Folder;
  bool Sorted = false;
  bool CaseSensitive = false;
  uint8_t Duplicates = 0;  // 0 ignore, 1 accept, 2 error
  int64_t TotalSize = 0;
  bool SizeValid = false;

  virtual int32_t CompareStrings(std::string_view S1, std::string_view S2);
  virtual void InsertItem(int32_t Index, std::string_view S, std::unique_ptr<THExtInfo> Group);
  virtual bool Find(std::string_view S, int32_t& Index);
  virtual void Clear();
  virtual void Sort();
  virtual void SortByFileCount();
  virtual void CustomSort(TDsCompare Compare);

  int32_t Count() const { return static_cast<int32_t>(ExtList.size()); }
  THExtInfo* Items(int32_t Index) const;
  // Stores the group unless the policy refuses it; a stored group is moved
  // out of Group, a refused one stays with the caller.
  int32_t Add(std::unique_ptr<THExtInfo>& Group);
  int32_t IndexOf(std::string_view S);
  void Delete(int32_t Index);
  void SetSorted(bool Value);
  void QuickSort(int32_t L, int32_t R, TDsCompare Compare);
  void Exchange(int32_t I, int32_t J);
  static int32_t CompareByExt(THDsInfo& List, int32_t I, int32_t J);
  static int32_t CompareByFileCount(THDsInfo& List, int32_t I, int32_t J);
  int64_t GetTotalSize();
  int32_t FileCount() const;
  void SetFileType(std::string_view Ext, std::string_view FileType);

  void Scan(const std::string& aFolder, const TScanOptions& Options = {});
  void ScanFolder(std::string_view Mask, const std::string& aFolder,
                  const TScanOptions& Options = {});

  // The folders the last scan could not read, the first kMaxUnreadableKept of
  // them (or as many as SetUnreadableKept says) in the order of a
  // depth-first walk; UnreadableCount counts them all. Clear and every new
  // scan empty both; the limit stays.
  static constexpr size_t kMaxUnreadableKept = 1000;
  void SetUnreadableKept(size_t Limit) { unreadableKept_ = Limit; }
  const std::vector<TUnreadableFolder>& UnreadableFolders() const { return unreadable_; }
  uint64_t UnreadableCount() const { return unreadableCount_; }
  // Used by the scan: notes one more folder it could not read (or whose
  // files' sizes it could not read).
  void AddUnreadable(std::string_view Path, int Error, bool SizesUnknown = false);

  // What the last scan left out (emptied by Clear and every new scan).
  const TScanExclusions& Exclusions() const { return exclusions_; }
  TScanExclusions& MutableExclusions() { return exclusions_; }  // for the scan

  // Owner of every file entry, name and folder the scans put here.
  THFileStore& Store() { return store_; }
  // The last scan's folders (and entry facts), for writing the scan out:
  // empty after a scan asked for neither (TScanOptions::KeepTree,
  // KeepEntryFacts). Clear empties it.
  const extscan::TScanTree& Tree() const { return tree_; }
  extscan::TScanTree& Tree() { return tree_; }
  // Count new empty groups side by side in the store, for a scan that makes
  // many at once (constructed on up to Threads threads). They belong in
  // ExtList; Delete and Clear destroy them there.
  THExtInfo* NewGroups(size_t Count, int Threads = 1);
  // True when a scan (or a read of a saved scan) into this catalogue makes
  // its groups from one sort of the keys: an empty sorted catalogue that
  // keeps its own order (see KeepsDefaultOrder).
  bool FilesByOneSort() const {
    return Sorted && Count() == 0 && Duplicates == 0 && KeepsDefaultOrder();
  }

 protected:
  // True while CompareStrings, Find and InsertItem are the catalogue's own.
  // A catalogue that overrides any of them returns false, so that a scan
  // files its groups through them key by key instead of building an empty
  // sorted catalogue from one sort by the default collation.
  virtual bool KeepsDefaultOrder() const { return true; }

 private:
  void ClearScanNotes();

  THFileStore store_;
  extscan::TScanTree tree_;
  size_t blockGroups_ = 0;  // groups made by NewGroups since the last Clear
  std::vector<TUnreadableFolder> unreadable_;
  size_t unreadableKept_ = kMaxUnreadableKept;
  uint64_t unreadableCount_ = 0;
  TScanExclusions exclusions_;
};

// The extension key of a listed name: ASCII letters lower-cased, text from the
// last "." on; empty when there is no dot. The scan's walk uses the first
// form, which writes the key into Buffer and returns a view of it.
std::string_view ExtensionKey(std::string_view name, std::string& Buffer);
std::string ExtensionKey(std::string_view name);

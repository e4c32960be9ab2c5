// The memory of a scan: the folders it walked and the bump allocator that
// holds the file entries, their names and the folders, all freed at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class THFileItem;

// A folder the scan walked. Every file entry refers to the folder it was found
// in; the folder holds its path already joined with the delimiter, so a file's
// full path is Prefix + name.
struct THScanDir {
  const char* Prefix = "";  // NUL-terminated, ends in "/" (or is empty)
  uint32_t PrefixLen = 0;
  std::string_view PrefixView() const { return {Prefix, PrefixLen}; }
  // The folder's own path: the prefix without the delimiter that was added.
  std::string Path() const;
  bool AddedDelimiter = false;  // true when "/" was appended to the folder text
};

// Where a folder's names are being put (THFileStore::AddName).
struct THNameChunk {
  const THScanDir* Dir = nullptr;
  char* Base = nullptr;  // the first name's place, just after the folder pointer
  size_t Used = 0;
  size_t Size = 0;
};

// Bump allocator behind the file entries, names and folders of a scan. Blocks
// are never moved, so pointers into them stay valid until Clear.
class THFileStore {
 public:
  THFileStore() = default;
  THFileStore(const THFileStore&) = delete;
  THFileStore& operator=(const THFileStore&) = delete;
  THFileStore(THFileStore&&) = default;
  THFileStore& operator=(THFileStore&&) = default;

  void* Allocate(size_t bytes, size_t align);
  // Copies the bytes and appends a NUL.
  const char* CopyText(std::string_view text);
  // A folder whose files get the full path Folder + ("/" unless Folder ends in "/") + name.
  THScanDir* AddFolder(std::string_view folder);
  // A folder below a parent: parent prefix + name + "/".
  THScanDir* AddSubFolder(const THScanDir& parent, std::string_view name);
  // One entry: a file (faArchive) with the size and time given, or with the
  // attribute bits given.
  THFileItem* NewItem(const THScanDir* dir, std::string_view name, int64_t size, int64_t mtime = 0);
  THFileItem* NewItem(const THScanDir* dir, std::string_view name, int64_t size, int64_t mtime,
                      int32_t attr);
  // Copies Name and a NUL among the names of Chunk's folder Dir, opening a new
  // chunk (sized for about Expected more bytes of names) when needed; Offset
  // receives the name's place in its chunk, as THFileItem wants it.
  const char* AddName(THNameChunk& Chunk, const THScanDir* Dir, std::string_view Name,
                      size_t Expected, uint16_t& Offset);
  THFileItem* NewItems(size_t count);  // uninitialised slots, default constructed

  void Absorb(THFileStore&& other);  // takes over another store's blocks
  void Clear();
  size_t BytesReserved() const { return reserved_; }

 private:
  struct Block {
    std::unique_ptr<char[]> data;
    size_t size;
  };
  std::vector<Block> blocks_;
  char* cur_ = nullptr;
  size_t left_ = 0;
  size_t reserved_ = 0;
};

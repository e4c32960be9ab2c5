/*
 * Hands out memory for folders, names and file entries from blocks that stay in place until the
 * store is cleared. Folder records, their joined prefixes, entry arrays and name chunks all come
 * out of Allocate. A name chunk starts with a pointer to its folder, followed by the
 * NUL-terminated names, so an entry can find its folder from its name's address and offset.
 * Nothing is freed singly, and the store runs no destructor for the objects placed in its blocks.
 */
#include "model/FileStore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/HCoreClasses.h"

// ---------------------------------------------------------------- THScanDir

std::string THScanDir::Path() const {
  std::string p(Prefix, PrefixLen);
  // Only an added delimiter is removed: "/" stays "/", while "/a/" made from "/a" gives "/a"
  // again.
  if (AddedDelimiter && !p.empty()) p.pop_back();
  return p;
}

// ---------------------------------------------------------------- THFileStore

namespace {
constexpr size_t kBlockSize = 64 * 1024;
}

void* THFileStore::Allocate(size_t bytes, size_t align) {
  // Padding up to the next multiple of align, which must be a power of two: an address 5 past a
  // multiple of 8 needs 3 bytes for align 8, and the outer mask turns 8 into 0 for an aligned one.
  size_t pad = (align - (reinterpret_cast<uintptr_t>(cur_) & (align - 1))) & (align - 1);
  if (cur_ == nullptr || pad + bytes > left_) {
    if (bytes > kBlockSize / 4) {
      // Large requests get a block of their own; the current block stays open.
      Block b{std::unique_ptr<char[]>(new char[bytes + align]), bytes + align};
      char* p = b.data.get();
      p += (align - (reinterpret_cast<uintptr_t>(p) & (align - 1))) & (align - 1);
      reserved_ += b.size;
      blocks_.push_back(std::move(b));
      return p;
    }
    Block b{std::unique_ptr<char[]>(new char[kBlockSize]), kBlockSize};
    cur_ = b.data.get();
    left_ = kBlockSize;
    reserved_ += kBlockSize;
    blocks_.push_back(std::move(b));
    pad = (align - (reinterpret_cast<uintptr_t>(cur_) & (align - 1))) & (align - 1);
  }
  char* p = cur_ + pad;
  cur_ = p + bytes;
  left_ -= pad + bytes;
  return p;
}

const char* THFileStore::CopyText(std::string_view text) {
  char* p = static_cast<char*>(Allocate(text.size() + 1, 1));
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

THScanDir* THFileStore::AddFolder(std::string_view folder) {
  auto* d = new (Allocate(sizeof(THScanDir), alignof(THScanDir))) THScanDir();
  const bool add = folder.empty() || folder.back() != '/';
  std::string prefix(folder);
  if (add) prefix += '/';
  d->Prefix = CopyText(prefix);
  d->PrefixLen = static_cast<uint32_t>(prefix.size());
  d->AddedDelimiter = add;
  return d;
}

THScanDir* THFileStore::AddSubFolder(const THScanDir& parent, std::string_view name) {
  auto* d = new (Allocate(sizeof(THScanDir), alignof(THScanDir))) THScanDir();
  // Below "/a/", the name "b" gives 3 + 1 + 1 = 5 bytes, "/a/b/"; the NUL is not counted.
  const size_t len = parent.PrefixLen + name.size() + 1;
  char* p = static_cast<char*>(Allocate(len + 1, 1));
  std::memcpy(p, parent.Prefix, parent.PrefixLen);
  std::memcpy(p + parent.PrefixLen, name.data(), name.size());
  p[len - 1] = '/';
  p[len] = '\0';
  d->Prefix = p;
  d->PrefixLen = static_cast<uint32_t>(len);
  d->AddedDelimiter = true;
  return d;
}

THFileItem* THFileStore::NewItems(size_t count) {
  if (count == 0) return nullptr;
  auto* items = static_cast<THFileItem*>(Allocate(sizeof(THFileItem) * count, alignof(THFileItem)));
  for (size_t i = 0; i < count; ++i) new (items + i) THFileItem();
  return items;
}

THFileItem* THFileStore::NewItem(const THScanDir* dir, std::string_view name, int64_t size,
                                 int64_t mtime) {
  return NewItem(dir, name, size, mtime, faArchive);
}

THFileItem* THFileStore::NewItem(const THScanDir* dir, std::string_view name, int64_t size,
                                 int64_t mtime, int32_t attr) {
  // A fresh chunk per call, so the name sits at offset 0 with its folder pointer directly before
  // it.
  THNameChunk chunk;
  uint16_t offset;
  const char* n = AddName(chunk, dir, name, 0, offset);
  auto* item = NewItems(1);
  *item = THFileItem(n, offset, name.size(), size, mtime, attr);
  return item;
}

const char* THFileStore::AddName(THNameChunk& Chunk, const THScanDir* Dir, std::string_view Name,
                                 size_t Expected, uint16_t& Offset) {
  constexpr size_t kMaxOffset = 0xFFFF;  // what an entry can hold
  const size_t need = Name.size() + 1;
  // A name must start at an offset of at most 65535 to fit the entry's 16 bits, though it may end
  // beyond that. Another folder also needs a new chunk, as the pointer at the head serves every
  // name behind it.
  if (!Chunk.Base || Chunk.Dir != Dir || Chunk.Used > kMaxOffset ||
      Chunk.Used + need > Chunk.Size) {
    const size_t size = std::max(need, std::min(Expected, kMaxOffset + 1));
    char* p =
        static_cast<char*>(Allocate(sizeof(const THScanDir*) + size, alignof(const THScanDir*)));
    std::memcpy(p, &Dir, sizeof Dir);
    Chunk = THNameChunk{Dir, p + sizeof Dir, 0, size};
  }
  char* at = Chunk.Base + Chunk.Used;
  if (!Name.empty()) std::memcpy(at, Name.data(), Name.size());
  at[Name.size()] = '\0';
  Offset = static_cast<uint16_t>(Chunk.Used);
  Chunk.Used += need;
  return at;
}

// Pointers into the moved blocks stay valid, as only the ownership changes. The other store must
// forget its open block, or it would go on allocating from memory it no longer owns.
void THFileStore::Absorb(THFileStore&& other) {
  for (auto& b : other.blocks_) blocks_.push_back(std::move(b));
  reserved_ += other.reserved_;
  other.blocks_.clear();
  other.cur_ = nullptr;
  other.left_ = 0;
  other.reserved_ = 0;
}

void THFileStore::Clear() {
  while (!blocks_.empty()) blocks_.pop_back();
  blocks_.shrink_to_fit();
  cur_ = nullptr;
  left_ = 0;
  reserved_ = 0;
}

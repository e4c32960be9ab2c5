/*
 * Keeps files grouped by extension: a THDsInfo owns its groups, and a group lists pointers to file
 * entries that it does not own. File entries and groups made by NewGroups live in the catalogue's
 * store, so the store may be cleared only after the groups are gone. Totals are summed on first
 * request and kept under a SizeValid flag. Find needs the list in the order CompareStrings
 * defines, and the Sorted flag says that it is.
 */
#include "model/HCoreClasses.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "sys/Parallel.h"
#include "text/AsciiCase.h"
#include "text/GroupKey.h"

EListError::EListError(int32_t index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

EStringListError::EStringListError()
    : std::runtime_error("String list does not allow duplicates") {}

// The date goes in the high 16 bits (7 for the year since 1980, 4 month, 5 day), the time in the
// low 16 (5 hour, 6 minute, 5 for seconds halved). Local 2024-03-05 14:30:10 gives date 0x5865 and
// time 0x73C5, so 0x586573C5. From 2044 on the top bit is set and the result is negative.
int32_t PackLocalTime(int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm lt;
  if (!localtime_r(&t, &lt)) return 0x00210000;
  const int year = lt.tm_year + 1900;
  if (year < 1980) return 0x00210000;                         // 1980-01-01 00:00:00
  if (year > 2107) return static_cast<int32_t>(0xFF9FBF7Du);  // 2107-12-31 23:59:58
  const uint32_t date = (static_cast<uint32_t>(year - 1980) << 9) |
                        (static_cast<uint32_t>(lt.tm_mon + 1) << 5) |
                        static_cast<uint32_t>(lt.tm_mday);
  // A leap second (60) would halve to 30, which unpacks as second 60.
  const int sec = lt.tm_sec > 59 ? 59 : lt.tm_sec;
  const uint32_t tod = (static_cast<uint32_t>(lt.tm_hour) << 11) |
                       (static_cast<uint32_t>(lt.tm_min) << 5) | static_cast<uint32_t>(sec / 2);
  return static_cast<int32_t>((date << 16) | tod);
}

// ---------------------------------------------------------------- THFileItem

namespace {

// The chunk of the empty name: no folder.
struct {
  // Dir sits directly before Text, where THFileItem::Dir looks for it, so a nameless entry reads a
  // null folder without a special case.
  const THScanDir* Dir;
  char Text[8];
} const kNoName = {nullptr, ""};
static_assert(sizeof(const THScanDir*) == 8, "the folder pointer heads the chunk");

}  // namespace

THFileItem::THFileItem() : name_(kNoName.Text) {}

// The name must lie in a chunk headed by its folder pointer, ChunkOffset bytes after the first
// name. The length is capped, so a stored kLongName means "this long or longer".
THFileItem::THFileItem(const char* name, uint16_t ChunkOffset, size_t nameLen, int64_t size,
                       int64_t mtime, int32_t attr)
    : name_(name),
      chunkOffset_(ChunkOffset),
      nameLen_(static_cast<uint8_t>(nameLen < kLongName ? nameLen : kLongName)) {
  SetStat(size, mtime, attr);
}

const THScanDir* THFileItem::Dir() const {
  const THScanDir* dir;
  // For a name at offset 12 the pointer is read from 20 bytes before it: 12 back to the first
  // name, 8 more for the pointer. memcpy reads it out of plain char storage.
  std::memcpy(&dir, name_ - chunkOffset_ - sizeof dir, sizeof dir);
  return dir;
}

void THFileItem::SetStat(int64_t size, int64_t mtime, int32_t attr) {
  size_ = size;
  // The time is kept in 32 unsigned bits and clamped, not wrapped: -5 becomes 0, and 2^32 becomes
  // 0xFFFFFFFF.
  mtime_ = mtime < 0 ? 0u : (mtime > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(mtime));
  attr_ = static_cast<uint8_t>(attr);
}

void THFileItem::AppendFullPath(std::string& out) const {
  if (const THScanDir* dir = Dir()) out.append(dir->Prefix, dir->PrefixLen);
  out.append(Name());
}

std::string THFileItem::FullPath() const {
  std::string out;
  const THScanDir* dir = Dir();
  const std::string_view name = Name();
  out.reserve((dir ? dir->PrefixLen : 0) + name.size());
  if (dir) out.append(dir->Prefix, dir->PrefixLen);
  out.append(name);
  return out;
}

THFileRec THFileItem::FileRec() const {
  THFileRec rec;
  // An entry with neither folder nor name reports 0; packing its time 0 would give 1980-01-01
  // instead.
  rec.Time = (Dir() || nameLen_) ? PackLocalTime(mtime_) : 0;
  rec.Size = size_;
  rec.Attr = attr_ & ~(faNotRegular | faSizeUnknown);
  rec.Name = Name();
  return rec;
}

std::string THFileItem::SizeText() const { return FormatFileSize(size_); }

// ---------------------------------------------------------------- THExtInfo

THExtInfo::THExtInfo() = default;

THExtInfo::~THExtInfo() { THExtInfo::Clear(); }

int32_t THExtInfo::Add(THFileItem* Item) {
  FileList.push_back(Item);
  return static_cast<int32_t>(FileList.size()) - 1;
}

THFileItem* THExtInfo::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return FileList[static_cast<size_t>(Index)];
}

void THExtInfo::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  FileList.erase(static_cast<size_t>(Index));
}

void THExtInfo::Clear() {
  FileList.clear();  // the entries belong to the store; the list forgets them
  SizeValid = false;
}

int64_t THExtInfo::GetTotalSize() {
  if (SizeValid) return TotalSize;
  TotalSize = CurrentTotalSize();
  SizeValid = true;
  return TotalSize;
}

// Sums without storing the result, since it is const; GetTotalSize is what fills the cache.
int64_t THExtInfo::CurrentTotalSize() const {
  if (SizeValid) return TotalSize;
  uint64_t sum = 0;  // wraps like the 64-bit addition it stands for
  for (const THFileItem* item : FileList) sum += static_cast<uint64_t>(item->Size());
  return static_cast<int64_t>(sum);
}

// Formats the stored total and computes nothing, so GetTotalSize has to run first.
std::string THExtInfo::TotalSizeText() const { return FormatFileSize(TotalSize); }

// A group inside a block was never allocated by itself: only its destructor may run, and its
// memory goes when the store is cleared.
void TGroupDeleter::operator()(THExtInfo* Group) const {
  if (Group->inBlock_)
    Group->~THExtInfo();
  else
    delete Group;
}

// ---------------------------------------------------------------- THDsInfo

THExtInfo* THDsInfo::NewGroups(size_t Count, int Threads) {
  if (Count == 0) return nullptr;
  auto* groups =
      static_cast<THExtInfo*>(store_.Allocate(sizeof(THExtInfo) * Count, alignof(THExtInfo)));
  // Clear uses this count to decide whether destroying in parallel is worthwhile.
  blockGroups_ += Count;
  constexpr size_t kGroupsPerShare = 4096;
  const size_t shares = extscan::SharesFor(Count, kGroupsPerShare, Threads);
  extscan::RunShares(shares, [&](size_t s) {  // construction cannot throw
    const size_t last = extscan::CutAt(Count, shares, s + 1);
    for (size_t i = extscan::CutAt(Count, shares, s); i < last; ++i) {
      new (groups + i) THExtInfo();
      groups[i].inBlock_ = true;
    }
  });
  return groups;
}

THDsInfo::THDsInfo() = default;

THDsInfo::~THDsInfo() { THDsInfo::Clear(); }

int32_t THDsInfo::CompareStrings(std::string_view S1, std::string_view S2) {
  return extscan::DefaultGroupOrder(CaseSensitive).Compare(S1, S2);
}

THExtInfo* THDsInfo::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return ExtList[static_cast<size_t>(Index)].get();
}

void THDsInfo::InsertItem(int32_t Index, std::string_view S, std::unique_ptr<THExtInfo> Group) {
  if (Index < 0 || Index > Count()) throw EListError(Index);
  Group->Ext = std::string(S);
  ExtList.insert(ExtList.begin() + Index, TGroupPtr(Group.release()));
}

// Binary search. When S is missing, Index receives the place that keeps the order: with three
// groups and S between the second and third, L goes from 0 to 2, H then drops to 1, and Index is
// 2.
bool THDsInfo::Find(std::string_view S, int32_t& Index) {
  int32_t L = 0, H = Count() - 1;
  bool found = false;
  while (L <= H) {
    const int32_t I = static_cast<int32_t>((static_cast<int64_t>(L) + H) >> 1);
    const int32_t cmp = CompareStrings(ExtList[static_cast<size_t>(I)]->Ext, S);
    if (cmp < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (cmp == 0) {
        found = true;
        // H is already I - 1, so this ends the loop at the match. With Duplicates 1 the search
        // goes on to the left, to the first of the equal groups.
        if (Duplicates != 1) L = I;
      }
    }
  }
  Index = L;
  return found;
}

// Takes the group over only when it is inserted. If the name exists in a sorted list, Duplicates 0
// returns the existing index and 2 throws, both leaving Group with the caller; 1 inserts before
// the equal ones. An unsorted list appends without looking for duplicates.
int32_t THDsInfo::Add(std::unique_ptr<THExtInfo>& Group) {
  int32_t index;
  if (!Sorted) {
    index = Count();
  } else if (Find(Group->Ext, index)) {
    if (Duplicates == 0) return index;
    if (Duplicates == 2) throw EStringListError();
  }
  // InsertItem takes a view and overwrites Group->Ext, so it gets a copy of the text.
  const std::string ext = Group->Ext;
  InsertItem(index, ext, std::move(Group));
  Group.reset();
  return index;
}

int32_t THDsInfo::IndexOf(std::string_view S) {
  if (!Sorted) {
    for (int32_t i = 0; i < Count(); ++i)
      if (CompareStrings(ExtList[static_cast<size_t>(i)]->Ext, S) == 0) return i;
    return -1;
  }
  int32_t index;
  return Find(S, index) ? index : -1;
}

void THDsInfo::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  ExtList[static_cast<size_t>(Index)].reset();
  ExtList.erase(ExtList.begin() + Index);
}

void THDsInfo::Clear() {
  // The groups a scan made side by side hold nothing but their own texts and
  // ranges: many of them are destroyed in parallel, the order is not seen.
  // The others are deleted last to first below.
  constexpr size_t kGroupsPerShare = 16384;
  if (blockGroups_ >= 2 * kGroupsPerShare) {
    const size_t n = ExtList.size();
    const size_t shares = extscan::SharesFor(n, kGroupsPerShare, extscan::AvailableCpus());
    // Shares cover separate index ranges and only empty their slots; the vector itself is not
    // resized until the loop below.
    extscan::RunShares(shares, [&](size_t s) {
      const size_t last = extscan::CutAt(n, shares, s + 1);
      for (size_t i = extscan::CutAt(n, shares, s); i < last; ++i)
        if (ExtList[i] && ExtList[i]->inBlock_) ExtList[i].reset();
    });
  }
  // Going from the end, each erase has nothing to move down.
  for (int32_t i = Count() - 1; i >= 0; --i) Delete(i);
  blockGroups_ = 0;
  ExtList.clear();
  ExtList.shrink_to_fit();
  tree_.Clear();
  // Must follow the deletions, because block groups are destroyed in place in this memory.
  store_.Clear();
  SizeValid = false;
  ClearScanNotes();
}

void THDsInfo::AddUnreadable(std::string_view Path, int Error, bool SizesUnknown) {
  // Only the first unreadableKept_ folders are kept in detail, but all are counted: with a limit
  // of 2, three calls leave two entries and a count of 3.
  if (unreadable_.size() < unreadableKept_)
    unreadable_.push_back(TUnreadableFolder{std::string(Path), Error, SizesUnknown});
  ++unreadableCount_;
}

void THDsInfo::ClearScanNotes() {
  // Swapping with an empty vector releases the buffer too, which clear() would not.
  std::vector<TUnreadableFolder>().swap(unreadable_);
  unreadableCount_ = 0;
  exclusions_ = TScanExclusions();  // its entries point into the store
  tree_.Clear();
}

void THDsInfo::SetSorted(bool Value) {
  if (Value == Sorted) return;
  // Sorting comes before the flag is set, because CustomSort does nothing on a list marked Sorted.
  if (Value) Sort();
  Sorted = Value;
}

void THDsInfo::Sort() { CustomSort(&THDsInfo::CompareByExt); }

void THDsInfo::SortByFileCount() { CustomSort(&THDsInfo::CompareByFileCount); }

void THDsInfo::CustomSort(TDsCompare Compare) {
  if (!Sorted && Count() > 1) QuickSort(0, Count() - 1, Compare);
}

void THDsInfo::Exchange(int32_t I, int32_t J) {
  if (I < 0 || I >= Count()) throw EListError(I);
  if (J < 0 || J >= Count()) throw EListError(J);
  std::swap(ExtList[static_cast<size_t>(I)], ExtList[static_cast<size_t>(J)]);
}

// Recurses into the left part and loops on the right. Equal groups may change their relative
// order.
void THDsInfo::QuickSort(int32_t L, int32_t R, TDsCompare Compare) {
  int32_t I;
  do {
    I = L;
    int32_t J = R;
    int32_t P = static_cast<int32_t>((static_cast<int64_t>(L) + R) >> 1);
    do {
      while (Compare(*this, I, P) < 0) ++I;
      while (Compare(*this, J, P) > 0) --J;
      if (I <= J) {
        Exchange(I, J);
        // The pivot is known by index, so it must be followed when an exchange moves it: with P 2,
        // exchanging 0 and 2 makes P 0.
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QuickSort(L, J, Compare);
    L = I;
  } while (I < R);
}

int32_t THDsInfo::CompareByExt(THDsInfo& List, int32_t I, int32_t J) {
  return List.CompareStrings(List.Items(I)->Ext, List.Items(J)->Ext);
}

int32_t THDsInfo::CompareByFileCount(THDsInfo& List, int32_t I, int32_t J) {
  const int32_t d = List.Items(J)->Count() - List.Items(I)->Count();
  if (d != 0) return d;
  return List.CompareStrings(List.Items(I)->Ext, List.Items(J)->Ext);
}

int64_t THDsInfo::GetTotalSize() {
  if (SizeValid) return TotalSize;
  uint64_t sum = 0;
  // This fills each group's own total as well.
  for (auto& g : ExtList) sum += static_cast<uint64_t>(g->GetTotalSize());
  TotalSize = static_cast<int64_t>(sum);
  SizeValid = true;
  return TotalSize;
}

int32_t THDsInfo::FileCount() const {
  uint32_t n = 0;  // 32-bit like the count it reports, wrapping rather than overflowing
  for (const auto& g : ExtList) n += static_cast<uint32_t>(g->Count());
  return static_cast<int32_t>(n);
}

void THDsInfo::SetFileType(std::string_view Ext, std::string_view FileType) {
  for (auto& g : ExtList) {
    // Compares exact bytes, whatever CaseSensitive says; an extension without a group is ignored.
    if (g->Ext == Ext) {
      g->FileType = std::string(FileType);
      return;
    }
  }
}

// The key runs from the last dot, dot included, in lower case: "a.tar.GZ" gives ".gz", ".profile"
// gives itself, "README" gives an empty key. The result views Buffer, so it holds only until
// Buffer changes; reusing one Buffer saves allocations.
std::string_view ExtensionKey(std::string_view name, std::string& Buffer) {
  const char* dot =
      name.empty() ? nullptr : static_cast<const char*>(memrchr(name.data(), '.', name.size()));
  if (!dot) {
    Buffer.clear();
    return {};
  }
  Buffer.assign(dot, name.data() + name.size());
  extscan::AsciiLowerInPlace(Buffer);
  return Buffer;
}

std::string ExtensionKey(std::string_view name) {
  std::string key;
  ExtensionKey(name, key);
  return key;
}

#include "compare/ScanCompare.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "model/HCoreClasses.h"

namespace extscan {

std::string_view ChangeStateWord(TChangeState State) {
  switch (State) {
    case TChangeState::New:
      return "new";
    case TChangeState::Gone:
      return "gone";
    case TChangeState::Grown:
      return "grown";
    case TChangeState::Shrunk:
      return "shrunk";
    case TChangeState::Changed:
      return "changed";
    case TChangeState::Same:
      break;
  }
  return "same";
}

TChangeState ChangeStateOf(bool Before, bool Now, int64_t FilesBefore, int64_t FilesNow,
                           int64_t BytesBefore, int64_t BytesNow) {
  if (!Before && Now) return TChangeState::New;
  if (Before && !Now) return TChangeState::Gone;
  if (BytesNow > BytesBefore) return TChangeState::Grown;
  if (BytesNow < BytesBefore) return TChangeState::Shrunk;
  return FilesNow != FilesBefore ? TChangeState::Changed : TChangeState::Same;
}

namespace {

int64_t FilesOf(const THExtInfo* Group) { return Group ? Group->Count() : 0; }
int64_t BytesOf(THExtInfo* Group) { return Group ? Group->GetTotalSize() : 0; }

// The catalogue's groups by index in the order of Order's comparison: the
// catalogue's own order when it is sorted by that very comparison.
std::vector<int32_t> GroupsInOrder(THDsInfo& Catalogue, THDsInfo& Order) {
  std::vector<int32_t> order(static_cast<size_t>(Catalogue.Count()));
  std::iota(order.begin(), order.end(), 0);
  if (Catalogue.Sorted && Catalogue.CaseSensitive == Order.CaseSensitive) return order;
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return Order.CompareStrings(Catalogue.Items(a)->Ext, Catalogue.Items(b)->Ext) < 0;
  });
  return order;
}

TExtChange RowOf(THExtInfo* Before, THExtInfo* Now) {
  TExtChange row;
  row.Ext = Now ? Now->Ext : Before->Ext;
  row.Before = Before;
  row.Now = Now;
  row.FilesBefore = FilesOf(Before);
  row.FilesNow = FilesOf(Now);
  row.BytesBefore = BytesOf(Before);
  row.BytesNow = BytesOf(Now);
  row.State = ChangeStateOf(Before != nullptr, Now != nullptr, row.FilesBefore, row.FilesNow,
                            row.BytesBefore, row.BytesNow);
  return row;
}

uint64_t Magnitude(int64_t Change) {
  return Change < 0 ? uint64_t{0} - static_cast<uint64_t>(Change) : static_cast<uint64_t>(Change);
}

}  // namespace

TScanComparison CompareScans(THDsInfo& Before, THDsInfo& Now) {
  TScanComparison result;
  // A merge of the two key orders: the catalogue's comparison orders its
  // groups and says 0 exactly for keys of one group.
  const std::vector<int32_t> before = GroupsInOrder(Before, Now);
  const std::vector<int32_t> now = GroupsInOrder(Now, Now);
  result.Rows.reserve(std::max(before.size(), now.size()));
  size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    THExtInfo* b = i < before.size() ? Before.Items(before[i]) : nullptr;
    THExtInfo* n = j < now.size() ? Now.Items(now[j]) : nullptr;
    const int cmp = !b ? 1 : !n ? -1 : Now.CompareStrings(b->Ext, n->Ext);
    if (cmp < 0) {
      result.Rows.push_back(RowOf(b, nullptr));
      ++i;
    } else if (cmp > 0) {
      result.Rows.push_back(RowOf(nullptr, n));
      ++j;
    } else {
      result.Rows.push_back(RowOf(b, n));
      ++i;
      ++j;
    }
  }
  std::sort(result.Rows.begin(), result.Rows.end(), [](const TExtChange& a, const TExtChange& b) {
    const int64_t ca = a.ChangeBytes(), cb = b.ChangeBytes();
    if (Magnitude(ca) != Magnitude(cb)) return Magnitude(ca) > Magnitude(cb);
    if (ca != cb) return ca > cb;
    if (a.Ext != b.Ext) return a.Ext < b.Ext;
    return a.State < b.State;
  });

  TExtChange& total = result.Total;
  for (const TExtChange& row : result.Rows) {
    total.FilesBefore += row.FilesBefore;
    total.FilesNow += row.FilesNow;
    total.BytesBefore += row.BytesBefore;
    total.BytesNow += row.BytesNow;
  }
  total.State = ChangeStateOf(Before.Count() > 0, Now.Count() > 0, total.FilesBefore,
                              total.FilesNow, total.BytesBefore, total.BytesNow);
  return result;
}

size_t ScanRootLength(const THDsInfo& Catalogue) {
  const std::string& folder = Catalogue.Folder;
  if (folder.empty()) return 0;
  return folder.size() + (folder.back() == '/' ? 0 : 1);
}

namespace {

// A file's path below its scan's folder, in two pieces: the rest of its
// folder's prefix and its name. A folder outside the scan's (not one a scan
// makes) keeps its whole prefix.
struct TPathPieces {
  std::string_view Folder;
  std::string_view Name;
};

TPathPieces PiecesOf(const THFileItem& File, size_t RootLength) {
  TPathPieces p;
  if (const THScanDir* dir = File.Dir()) {
    p.Folder = dir->PrefixView();
    if (p.Folder.size() >= RootLength) p.Folder.remove_prefix(RootLength);
  }
  p.Name = File.Name();
  return p;
}

// Byte order of the joined pieces.
int ComparePieces(const TPathPieces& a, const TPathPieces& b) {
  const std::string_view a1 = a.Folder, a2 = a.Name, b1 = b.Folder, b2 = b.Name;
  size_t ia = 0, ib = 0;
  const size_t na = a1.size() + a2.size(), nb = b1.size() + b2.size();
  while (ia < na && ib < nb) {
    // The longest run where both sides stay within one piece.
    const std::string_view pa = ia < a1.size() ? a1.substr(ia) : a2.substr(ia - a1.size());
    const std::string_view pb = ib < b1.size() ? b1.substr(ib) : b2.substr(ib - b1.size());
    const size_t run = std::min(pa.size(), pb.size());
    if (const int c = std::memcmp(pa.data(), pb.data(), run)) return c < 0 ? -1 : 1;
    ia += run;
    ib += run;
  }
  if (ia < na) return 1;
  if (ib < nb) return -1;
  return 0;
}

// FNV-1a over bytes, continued from Hash.
uint64_t HashBytes(uint64_t Hash, std::string_view Bytes) {
  for (const char c : Bytes) {
    Hash ^= static_cast<unsigned char>(c);
    Hash *= 0x100000001b3ull;
  }
  return Hash;
}
constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;

// One side's files by the hash of their path below the scan's folder, ties
// by the path and then by their place in the group.
struct TKeyedFile {
  uint64_t Hash;
  uint32_t Index;
  TPathPieces Path;
};

std::vector<TKeyedFile> KeyedFiles(const TFileSide& Side) {
  std::vector<TKeyedFile> files;
  if (!Side.Group) return files;
  const THFileList& list = Side.Group->FileList;
  files.reserve(list.size());
  // The files of one folder come one after another: its prefix is hashed
  // once for them.
  const THScanDir* lastDir = nullptr;
  uint64_t folderHash = kHashStart;
  for (size_t i = 0; i < list.size(); ++i) {
    const THFileItem& file = *list[i];
    const TPathPieces path = PiecesOf(file, Side.RootLength);
    if (file.Dir() != lastDir || !lastDir) {
      lastDir = file.Dir();
      folderHash = HashBytes(kHashStart, path.Folder);
    }
    files.push_back({HashBytes(folderHash, path.Name), static_cast<uint32_t>(i), path});
  }
  std::sort(files.begin(), files.end(), [](const TKeyedFile& a, const TKeyedFile& b) {
    if (a.Hash != b.Hash) return a.Hash < b.Hash;
    if (const int c = ComparePieces(a.Path, b.Path)) return c < 0;
    return a.Index < b.Index;
  });
  return files;
}

}  // namespace

void AppendPathBelow(const THFileItem& File, size_t RootLength, std::string& Out) {
  const TPathPieces p = PiecesOf(File, RootLength);
  Out.append(p.Folder);
  Out.append(p.Name);
}

std::string_view FileChangeWord(TFileChangeKind Kind) {
  switch (Kind) {
    case TFileChangeKind::Added:
      return "added";
    case TFileChangeKind::Removed:
      return "removed";
    case TFileChangeKind::Changed:
      break;
  }
  return "changed";
}

int64_t TFileChange::BytesBefore() const { return Before ? Before->Size() : 0; }
int64_t TFileChange::BytesNow() const { return Now ? Now->Size() : 0; }

std::vector<TFileChange> CompareFiles(const TFileSide& Before, const TFileSide& Now) {
  const std::vector<TKeyedFile> before = KeyedFiles(Before);
  const std::vector<TKeyedFile> now = KeyedFiles(Now);
  std::vector<TFileChange> changes;
  // What the sort below orders by: the path on the side that has the file.
  std::vector<TPathPieces> paths;
  auto add = [&](TFileChangeKind kind, const TKeyedFile* b, const TKeyedFile* n) {
    TFileChange change;
    change.Kind = kind;
    change.Before = b ? Before.Group->FileList[b->Index] : nullptr;
    change.Now = n ? Now.Group->FileList[n->Index] : nullptr;
    changes.push_back(change);
    paths.push_back(n ? n->Path : b->Path);
  };
  size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    int cmp;
    if (i == before.size()) {
      cmp = 1;
    } else if (j == now.size()) {
      cmp = -1;
    } else if (before[i].Hash != now[j].Hash) {
      cmp = before[i].Hash < now[j].Hash ? -1 : 1;
    } else {
      cmp = ComparePieces(before[i].Path, now[j].Path);
    }
    if (cmp < 0) {
      add(TFileChangeKind::Removed, &before[i++], nullptr);
    } else if (cmp > 0) {
      add(TFileChangeKind::Added, nullptr, &now[j++]);
    } else {
      if (Before.Group->FileList[before[i].Index]->Size() !=
          Now.Group->FileList[now[j].Index]->Size())
        add(TFileChangeKind::Changed, &before[i], &now[j]);
      ++i;
      ++j;
    }
  }
  std::vector<uint32_t> order(changes.size());
  std::iota(order.begin(), order.end(), 0u);
  // One path several times keeps the join's order: the pairs first.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return ComparePieces(paths[a], paths[b]) < 0; });
  std::vector<TFileChange> sorted;
  sorted.reserve(changes.size());
  for (const uint32_t k : order) sorted.push_back(changes[k]);
  return sorted;
}

}  // namespace extscan

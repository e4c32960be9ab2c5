#include "scan/ScanMerge.h"

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "scan/KeyGroups.h"
#include "scan/KeyTable.h"
#include "sys/Parallel.h"

namespace extscan {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// The merge's counting shares each hold one counter per group; there are at
// most so many shares that every share has this many entries per group.
constexpr size_t kFilesPerGroupPerShare = 8;
// Groups are named in shares of at least this many; the naming reads the
// first file of the group this many groups ahead in advance.
constexpr size_t kGroupsPerNamingShare = 4096;
constexpr size_t kNamePrefetch = 16;

// The walk order as runs of consecutive entries of one folder.
struct TSegment {
  TScanNode* Node;
  uint32_t Begin;
  uint32_t End;
};

std::vector<TSegment> WalkOrderSegments(TScanNode* Root) {
  std::vector<TSegment> out;
  struct TFrame {
    TScanNode* Node;
    uint32_t I;
    TScanNode* Child;
  };
  std::vector<TFrame> stack;
  stack.push_back({Root, 0, Root->FirstChild});
  while (!stack.empty()) {
    TFrame& fr = stack.back();
    const uint32_t stop = fr.Child ? fr.Child->Pos : fr.Node->ItemCount;
    if (fr.I < stop) {
      out.push_back({fr.Node, fr.I, stop});
      fr.I = stop;
    }
    if (fr.Child) {
      TScanNode* c = fr.Child;
      fr.Child = c->Next;
      stack.push_back({c, 0, c->FirstChild});
      continue;
    }
    stack.pop_back();
  }
  return out;
}

// Visits every filed entry in depth-first listing order.
template <typename F>
void ForEachInWalkOrder(TScanNode* Root, F&& f) {
  for (const TSegment& sg : WalkOrderSegments(Root))
    for (uint32_t i = sg.Begin; i < sg.End; ++i)
      if (sg.Node->Items[i].IsFiled()) f(sg.Node, i);
}

// The distinct keys of all workers: per worker, local key id -> exact key id.
struct TExactKeys {
  TKeyTable Table;
  std::vector<std::vector<uint32_t>> IdOf;
};

TExactKeys InternAll(const std::vector<TScanWorker>& Workers) {
  TExactKeys exact;
  exact.IdOf.resize(Workers.size());
  for (size_t w = 0; w < Workers.size(); ++w) {
    const TKeyTable& keys = Workers[w].Keys;
    exact.IdOf[w].reserve(keys.Count());
    for (uint32_t k = 0; k < keys.Count(); ++k)
      exact.IdOf[w].push_back(exact.Table.Intern(keys.Key(k)));
  }
  return exact;
}

// Into a catalogue that already holds groups, or is not sorted, or has an
// order of its own: every new key is looked up and added in the order the
// walk first met it, as one walk filing file after file would do.
void MergeKeyByKey(THDsInfo& ds, TScanNode* Root, const TExactKeys& exact) {
  const size_t nkeys = exact.Table.Count();
  std::vector<uint32_t> firstSeen(nkeys, kNone);
  std::vector<uint32_t> seenOrder;
  std::vector<uint32_t> perKey(nkeys, 0);
  ForEachInWalkOrder(Root, [&](TScanNode* n, uint32_t i) {
    const uint32_t id = exact.IdOf[n->Worker][n->KeySlot(i)];
    if (firstSeen[id] == kNone) {
      firstSeen[id] = static_cast<uint32_t>(seenOrder.size());
      seenOrder.push_back(id);
    }
    ++perKey[id];
  });
  std::vector<THExtInfo*> groupOf(nkeys, nullptr);
  for (const uint32_t id : seenOrder) {
    const std::string_view key = exact.Table.Key(id);
    const int32_t index = ds.IndexOf(key);
    if (index >= 0) {
      groupOf[id] = ds.Items(index);
      continue;
    }
    auto g = std::make_unique<THExtInfo>();
    g->Ext = std::string(key);
    THExtInfo* raw = g.get();
    const int32_t at = ds.Add(g);
    groupOf[id] = g ? ds.Items(at) : raw;  // a refused group is not ours to keep
  }
  std::unordered_map<THExtInfo*, size_t> extra;
  for (const uint32_t id : seenOrder) extra[groupOf[id]] += perKey[id];
  for (auto& [g, n] : extra) g->FileList.reserve(g->FileList.size() + n);
  ForEachInWalkOrder(Root, [&](TScanNode* n, uint32_t i) {
    groupOf[exact.IdOf[n->Worker][n->KeySlot(i)]]->FileList.push_back(&n->Items[i]);
  });
}

// The walk order cut into Shares runs of segments holding about the same
// number of entries: Cut[s] to Cut[s + 1] is share s.
std::vector<size_t> CutWalkOrder(const std::vector<TSegment>& Segments, size_t Shares,
                                 size_t Total) {
  std::vector<size_t> cut(Shares + 1, Segments.size());
  size_t acc = 0, next = 1;
  cut[0] = 0;
  for (size_t i = 0; i < Segments.size() && next < Shares; ++i) {
    acc += Segments[i].End - Segments[i].Begin;
    while (next < Shares && acc * Shares >= Total * next) cut[next++] = i + 1;
  }
  return cut;
}

// Returns memory the merge has freed to the system before the next step
// allocates more: the walkers' key tables and the sort's arrays were spread
// over the threads' malloc arenas, where free pages otherwise stay resident.
// Under AddressSanitizer and ThreadSanitizer, whose allocators take the
// place of glibc's, glibc's arenas hold nothing of ours to return, and are
// first set up by malloc_trim itself: two scans at once (extscan-cli
// --compare) crashed now and then on a null arena link in its walk over them.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define EXTSCAN_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define EXTSCAN_SANITIZER_ALLOCATOR 1
#endif
#endif
void ReturnFreedMemory() {
#if !defined(EXTSCAN_SANITIZER_ALLOCATOR)
  malloc_trim(0);
#endif
}

// Into an empty sorted catalogue: inserting one key at a time would move the
// list once per new key, so the groups come from one sort of the keys by
// their sort keys instead (KeyGroups). Keys of one group (text/GroupKey)
// share a group named by the key of its first file in walk order; the result is the
// same as key by key. The groups are made side by side in the catalogue's
// store, and their file lists are ranges of one array of entry pointers,
// group after group, each in walk order.
void MergeIntoEmptySortedCatalogue(THDsInfo& ds, TScanNode* Root, std::vector<TScanWorker>& workers,
                                   int threads) {
  TKeyGroups keyGroups;
  {
    std::vector<const TSortKeys*> sortKeys;
    for (TScanWorker& wk : workers) {
      wk.Keys = TKeyTable();  // the groups are named from their entries
      sortKeys.push_back(&wk.SortKeys);
    }
    keyGroups = GroupKeysByCollation(sortKeys, threads);
    for (TScanWorker& wk : workers) wk.SortKeys = TSortKeys();
  }
  ReturnFreedMemory();
  const uint32_t ngroups = keyGroups.Count;
  // Group g is groups[g]; one whose files all vanished before their stat
  // stays out of the catalogue (and empty, so it needs no destruction).
  THExtInfo* groups = ds.NewGroups(ngroups, threads);

  const std::vector<TSegment> segments = WalkOrderSegments(Root);
  size_t entries = 0;
  for (const TSegment& sg : segments) entries += sg.End - sg.Begin;
  // Each share counts into an array of its own, one slot per group: with many
  // groups and few files per group fewer shares are cheaper.
  const size_t shares = SharesFor(
      entries, static_cast<size_t>(std::max(ngroups, 1u)) * kFilesPerGroupPerShare, threads);
  const std::vector<size_t> cut = CutWalkOrder(segments, shares, entries);
  auto forEachFiled = [&](size_t t, auto&& f) {
    for (size_t i = cut[t]; i < cut[t + 1]; ++i) {
      const TSegment& sg = segments[i];
      TScanNode* n = sg.Node;
      const uint32_t* toGroup = keyGroups.GroupOf[n->Worker].data();
      for (uint32_t k = sg.Begin; k < sg.End; ++k)
        if (n->Items[k].IsFiled()) f(toGroup[n->KeySlot(k)], &n->Items[k]);
    }
  };

  // Entries per group and share, then each share's first position in its
  // group's range: groups in collation order, within a group share after share.
  std::vector<std::vector<uint32_t>> at(shares);
  RunShares(shares, [&](size_t t) {
    std::vector<uint32_t>& cnt = at[t];
    cnt.assign(ngroups, 0);
    forEachFiled(t, [&cnt](uint32_t g, THFileItem*) { ++cnt[g]; });
  });
  size_t filed = 0;
  for (uint32_t g = 0; g < ngroups; ++g)
    for (size_t t = 0; t < shares; ++t) filed += at[t][g];
  if (filed > 0xFFFFFFFFu) throw std::length_error("too many files for one catalogue");
  THFileItem** files = filed ? static_cast<THFileItem**>(ds.Store().Allocate(
                                   sizeof(THFileItem*) * filed, alignof(THFileItem*)))
                             : nullptr;
  size_t next = 0;
  for (uint32_t g = 0; g < ngroups; ++g)
    for (size_t t = 0; t < shares; ++t)
      next += std::exchange(at[t][g], static_cast<uint32_t>(next));
  RunShares(shares, [&](size_t t) {
    std::vector<uint32_t>& pos = at[t];
    forEachFiled(t, [&](uint32_t g, THFileItem* item) { files[pos[g]++] = item; });
  });
  // The last share's part of a group is its tail: its position is now the
  // group's end, and the end of the group before is the group's begin.
  const std::vector<uint32_t> ends = std::move(at.back());
  std::vector<std::vector<uint32_t>>().swap(at);
  keyGroups = TKeyGroups();
  auto beginOf = [&ends](size_t g) -> size_t { return g ? ends[g - 1] : 0; };

  // Each group is named by the key of the first file the walk met.
  const size_t nameShares = SharesFor(ngroups, kGroupsPerNamingShare, threads);
  RunShares(nameShares, [&](size_t t) {
    const size_t last = CutAt(ngroups, nameShares, t + 1);
    for (size_t g = CutAt(ngroups, nameShares, t); g < last; ++g) {
      // The first files of the groups ahead are far apart in memory: ask for
      // them (and for their names) early.
      if (g + kNamePrefetch < last && ends[g + kNamePrefetch] > beginOf(g + kNamePrefetch))
        __builtin_prefetch(files[beginOf(g + kNamePrefetch)]);
      if (g + kNamePrefetch / 2 < last &&
          ends[g + kNamePrefetch / 2] > beginOf(g + kNamePrefetch / 2))
        __builtin_prefetch(files[beginOf(g + kNamePrefetch / 2)]->Name().data());
      const size_t begin = beginOf(g);
      if (ends[g] == begin) continue;
      groups[g].FileList.SetRange(files + begin, ends[g] - begin);
      ExtensionKey(files[begin]->Name(), groups[g].Ext);
    }
  });
  size_t present = 0;
  for (uint32_t g = 0; g < ngroups; ++g) present += ends[g] > beginOf(g);
  if (present == ngroups) {  // as good as always: no file vanished before its stat
    ds.ExtList.resize(ngroups);
    RunShares(nameShares, [&](size_t t) {
      for (size_t g = CutAt(ngroups, nameShares, t); g < CutAt(ngroups, nameShares, t + 1); ++g)
        ds.ExtList[g].reset(groups + g);
    });
    return;
  }
  ds.ExtList.reserve(present);
  for (uint32_t g = 0; g < ngroups; ++g)
    if (ends[g] > beginOf(g)) ds.ExtList.emplace_back(groups + g);
}

}  // namespace

void MergeWalk(THDsInfo& Catalogue, TScanNode* Root, std::vector<TScanWorker>& Workers, int Threads,
               bool OneSortBuild) {
  if (OneSortBuild)
    MergeIntoEmptySortedCatalogue(Catalogue, Root, Workers, Threads);
  else
    MergeKeyByKey(Catalogue, Root, InternAll(Workers));
}

}  // namespace extscan

#include "ScanMerge.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>

#include "Collation.h"
#include "KeyTable.h"
#include "Parallel.h"

namespace extscan {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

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
    for (uint32_t k = 0; k < keys.Count(); ++k) exact.IdOf[w].push_back(exact.Table.Intern(keys.Key(k)));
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
    const uint32_t id = exact.IdOf[n->Worker][n->KeySlots[i]];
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
    groupOf[exact.IdOf[n->Worker][n->KeySlots[i]]]->FileList.push_back(&n->Items[i]);
  });
}

// Into an empty sorted catalogue: inserting one key at a time would move the
// list once per new key, so the groups come from one sort of the keys by
// their collation keys instead. Keys that compare equal share a group named
// by the key the walk met first; the result is the same as key by key.
void MergeIntoEmptySortedCatalogue(THDsInfo& ds, TScanNode* Root, std::vector<TScanWorker>& workers,
                                   const TExactKeys& exact, int threads) {
  const size_t nkeys = exact.Table.Count();
  const auto& coll = DefaultCollator(ds.CaseSensitive);
  std::vector<std::string> sortKeys(nkeys);
  for (uint32_t id = 0; id < nkeys; ++id) sortKeys[id] = coll.SortKey(exact.Table.Key(id));
  std::vector<uint32_t> order(nkeys);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return sortKeys[a] < sortKeys[b]; });

  // Group index of every exact key; keys that compare equal share one.
  std::vector<uint32_t> groupOfKey(nkeys);
  uint32_t ngroups = 0;
  for (size_t k = 0; k < nkeys; ++k) {
    if (k == 0 || sortKeys[order[k]] != sortKeys[order[k - 1]]) ++ngroups;
    groupOfKey[order[k]] = ngroups - 1;
  }
  // The same per worker, straight from the worker's own key slots.
  std::vector<std::vector<uint32_t>> groupOfSlot(workers.size());
  for (size_t w = 0; w < workers.size(); ++w)
    for (uint32_t id : exact.IdOf[w]) groupOfSlot[w].push_back(groupOfKey[id]);

  // The walk order as runs of entries of one folder, cut into one share per
  // thread of about the same number of entries.
  std::vector<TSegment> segments = WalkOrderSegments(Root);
  const size_t shares = static_cast<size_t>(std::max(1, threads));
  std::vector<size_t> cut(shares + 1, segments.size());
  {
    size_t total = 0;
    for (const TSegment& sg : segments) total += sg.End - sg.Begin;
    size_t acc = 0, next = 1;
    cut[0] = 0;
    for (size_t i = 0; i < segments.size() && next < shares; ++i) {
      acc += segments[i].End - segments[i].Begin;
      while (next < shares && acc * shares >= total * next) cut[next++] = i + 1;
    }
  }
  // Per share: entries per group, and the key of the share's first entry of
  // each group (the group is named by the key the walk met first).
  std::vector<std::vector<uint32_t>> counts(shares, std::vector<uint32_t>(ngroups, 0));
  std::vector<std::vector<uint32_t>> firstKey(shares, std::vector<uint32_t>(ngroups, kNone));
  RunShares(shares, [&](size_t t) {
    std::vector<uint32_t>& cnt = counts[t];
    std::vector<uint32_t>& first = firstKey[t];
    for (size_t i = cut[t]; i < cut[t + 1]; ++i) {
      const TSegment& sg = segments[i];
      const TScanNode* n = sg.Node;
      const uint32_t* toGroup = groupOfSlot[n->Worker].data();
      const uint32_t* toKey = exact.IdOf[n->Worker].data();
      for (uint32_t k = sg.Begin; k < sg.End; ++k) {
        if (!n->Items[k].IsFiled()) continue;
        const uint32_t g = toGroup[n->KeySlots[k]];
        if (cnt[g]++ == 0) first[g] = toKey[n->KeySlots[k]];
      }
    }
  });

  std::vector<std::unique_ptr<THExtInfo>> groups(ngroups);
  for (uint32_t g = 0; g < ngroups; ++g) {
    size_t total = 0;
    uint32_t name = kNone;
    for (size_t t = 0; t < shares; ++t) {
      const uint32_t c = counts[t][g];
      counts[t][g] = static_cast<uint32_t>(total);  // now the share's first position
      total += c;
      if (name == kNone && c > 0) name = firstKey[t][g];
    }
    if (total == 0) continue;  // every file of the key vanished before its stat
    groups[g] = std::make_unique<THExtInfo>();
    groups[g]->Ext = std::string(exact.Table.Key(name));
    groups[g]->FileList.resize(total);
  }
  RunShares(shares, [&](size_t t) {
    std::vector<uint32_t>& pos = counts[t];
    for (size_t i = cut[t]; i < cut[t + 1]; ++i) {
      const TSegment& sg = segments[i];
      TScanNode* n = sg.Node;
      const uint32_t* toGroup = groupOfSlot[n->Worker].data();
      for (uint32_t k = sg.Begin; k < sg.End; ++k) {
        if (!n->Items[k].IsFiled()) continue;
        const uint32_t g = toGroup[n->KeySlots[k]];
        groups[g]->FileList[pos[g]++] = &n->Items[k];
      }
    }
  });

  ds.ExtList.reserve(ngroups);
  for (auto& g : groups)
    if (g) ds.ExtList.push_back(std::move(g));
}

}  // namespace

void MergeWalk(THDsInfo& Catalogue, TScanNode* Root, std::vector<TScanWorker>& Workers, int Threads,
               bool OneSortBuild) {
  const TExactKeys exact = InternAll(Workers);
  if (OneSortBuild)
    MergeIntoEmptySortedCatalogue(Catalogue, Root, Workers, exact, Threads);
  else
    MergeKeyByKey(Catalogue, Root, exact);
}

}  // namespace extscan

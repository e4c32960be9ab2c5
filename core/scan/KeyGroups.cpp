#include "scan/KeyGroups.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "sys/Parallel.h"

namespace extscan {

namespace {

// Below this many keys one thread sorts them all.
constexpr size_t kParallelSortMin = 16384;
// Samples per bucket when the sort picks its splitters.
constexpr size_t kSamplesPerBucket = 64;
// At least this many keys per share of the work.
constexpr size_t kKeysPerShare = 4096;

// One key in the sort: the first 8 bytes of its sort key as a number (zero
// padded: a sort key's one zero byte separates its collation part, which
// holds none, from the group form, which holds none either, so no two sort
// keys differ only in zeros at their end), the rest of the bytes, and which
// key it is (index into the concatenation of all walkers' keys).
struct TSortEntry {
  uint64_t Prefix;
  const unsigned char* Rest;
  uint32_t RestLen;
  uint32_t Ref;
};

int CompareEntries(const TSortEntry& a, const TSortEntry& b) {
  if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix ? -1 : 1;
  const uint32_t n = std::min(a.RestLen, b.RestLen);
  const int c = n ? std::memcmp(a.Rest, b.Rest, n) : 0;
  if (c != 0) return c;
  return a.RestLen == b.RestLen ? 0 : (a.RestLen < b.RestLen ? -1 : 1);
}

bool Less(const TSortEntry& a, const TSortEntry& b) { return CompareEntries(a, b) < 0; }

// Arrays of plain values, left uninitialised, so that their pages are first
// touched by the threads that fill them.
template <typename T>
std::unique_ptr<T[]> NewArray(size_t N) {
  return std::unique_ptr<T[]>(new T[N]);
}

// Sample sort of In[0, N): splitters from a sample, every entry into the
// bucket between two splitters (equal entries always into the same one),
// buckets sorted in parallel. Returns the sorted entries (In or a new array).
std::unique_ptr<TSortEntry[]> ParallelSort(std::unique_ptr<TSortEntry[]> In, size_t N,
                                           size_t Shares) {
  if (N < kParallelSortMin || Shares < 2) {
    std::sort(In.get(), In.get() + N, Less);
    return In;
  }
  const size_t buckets = Shares;
  std::vector<TSortEntry> sample;
  const size_t samples = std::min(N, buckets * kSamplesPerBucket);
  sample.reserve(samples);
  for (size_t i = 0; i < samples; ++i) sample.push_back(In[i * N / samples]);
  std::sort(sample.begin(), sample.end(), Less);
  std::vector<TSortEntry> splitters;
  for (size_t b = 1; b < buckets; ++b) splitters.push_back(sample[b * samples / buckets]);

  auto bucketOf = NewArray<uint16_t>(N);
  std::vector<std::vector<size_t>> counts(Shares);
  RunShares(Shares, [&](size_t s) {
    std::vector<size_t> count(buckets,
                              0);  // counted locally: the shares' arrays may share cache lines
    for (size_t i = CutAt(N, Shares, s); i < CutAt(N, Shares, s + 1); ++i) {
      const size_t b = static_cast<size_t>(
          std::upper_bound(splitters.begin(), splitters.end(), In[i], Less) - splitters.begin());
      bucketOf[i] = static_cast<uint16_t>(b);
      ++count[b];
    }
    counts[s] = std::move(count);
  });
  std::vector<size_t> bucketStart(buckets + 1, 0);
  size_t at = 0;
  for (size_t b = 0; b < buckets; ++b) {
    bucketStart[b] = at;
    for (size_t s = 0; s < Shares; ++s)
      at += std::exchange(counts[s][b], at);  // now first positions
  }
  bucketStart[buckets] = at;
  auto out = NewArray<TSortEntry>(N);
  RunShares(Shares, [&](size_t s) {
    std::vector<size_t> pos = counts[s];
    for (size_t i = CutAt(N, Shares, s); i < CutAt(N, Shares, s + 1); ++i)
      out[pos[bucketOf[i]]++] = In[i];
  });
  In.reset();
  RunShares(buckets, [&](size_t b) {
    std::sort(out.get() + bucketStart[b], out.get() + bucketStart[b + 1], Less);
  });
  return out;
}

}  // namespace

TKeyGroups GroupKeysByCollation(const std::vector<const TSortKeys*>& Keys, int Threads) {
  TKeyGroups result;
  std::vector<size_t> base(Keys.size() + 1, 0);  // first Ref of each walker's keys
  for (size_t t = 0; t < Keys.size(); ++t) base[t + 1] = base[t] + Keys[t]->Count();
  const size_t n = base.back();
  result.GroupOf.resize(Keys.size());
  if (n == 0) return result;
  const size_t shares = SharesFor(n, kKeysPerShare, Threads);
  // The walker and key id of a Ref.
  auto locate = [&base](size_t Ref) {
    return static_cast<size_t>(std::upper_bound(base.begin(), base.end(), Ref) - base.begin()) - 1;
  };

  auto entries = NewArray<TSortEntry>(n);
  RunShares(shares, [&](size_t s) {
    const size_t last = CutAt(n, shares, s + 1);
    size_t t = locate(CutAt(n, shares, s));
    for (size_t ref = CutAt(n, shares, s); ref < last; ++ref) {
      while (ref >= base[t + 1]) ++t;
      const std::string_view key = Keys[t]->Key(static_cast<uint32_t>(ref - base[t]));
      const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
      const size_t len = key.size();
      uint64_t prefix = 0;
      for (size_t k = 0; k < 8; ++k) prefix = (prefix << 8) | (k < len ? bytes[k] : 0u);
      entries[ref] =
          TSortEntry{prefix, bytes + std::min<size_t>(len, 8),
                     static_cast<uint32_t>(len > 8 ? len - 8 : 0), static_cast<uint32_t>(ref)};
    }
  });
  const std::unique_ptr<TSortEntry[]> sorted = ParallelSort(std::move(entries), n, shares);

  // Group numbers: a new group wherever the sort key differs from the one before.
  std::vector<uint32_t> newGroups(shares, 0);
  RunShares(shares, [&](size_t s) {
    uint32_t found = 0;  // counted locally: the shares' counters share a cache line
    for (size_t i = std::max<size_t>(1, CutAt(n, shares, s)); i < CutAt(n, shares, s + 1); ++i)
      if (CompareEntries(sorted[i - 1], sorted[i]) != 0) ++found;
    newGroups[s] = found;
  });
  std::vector<uint32_t> firstGroup(shares, 0);
  uint32_t groups = 1;
  for (size_t s = 0; s < shares; ++s) {
    firstGroup[s] = groups - 1;  // the group of the entry before the share's first
    groups += newGroups[s];
  }
  for (size_t t = 0; t < Keys.size(); ++t) result.GroupOf[t].resize(Keys[t]->Count());
  RunShares(shares, [&](size_t s) {
    uint32_t g = firstGroup[s];
    for (size_t i = CutAt(n, shares, s); i < CutAt(n, shares, s + 1); ++i) {
      if (i > 0 && CompareEntries(sorted[i - 1], sorted[i]) != 0) ++g;
      const size_t ref = sorted[i].Ref;
      const size_t t = locate(ref);
      result.GroupOf[t][ref - base[t]] = g;
    }
  });
  result.Count = groups;
  return result;
}

}  // namespace extscan

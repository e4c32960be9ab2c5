// The random source of gen_tree: a splitmix64 generator and the seed derivation that gives
// every part of the tree (the plan, each folder's content) a stream of its own. std::
// distributions are never used because their output differs between standard library
// versions; these few lines give the same numbers everywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gen_tree {

struct SplitMix64 {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform enough for a test-data generator; the small modulo bias does not matter,
  // what matters is that the result is the same everywhere.
  uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
  // Inclusive range.
  uint64_t between(uint64_t lo, uint64_t hi) { return lo + below(hi - lo + 1); }
  bool chance(uint64_t per_10000) { return below(10000) < per_10000; }
  template <class T, size_t K>
  const T& pick(const T (&items)[K]) {
    return items[below(K)];
  }
};

inline uint64_t derive_seed(uint64_t seed, uint64_t stream, uint64_t index) {
  SplitMix64 r{seed ^ (stream * 0xd1b54a32d192ed03ULL)};
  r.next();
  r.state ^= index * 0x9e3779b97f4a7c15ULL;
  return r.next();
}

}  // namespace gen_tree

// Gives the memory of a freed catalogue back to the system. A catalogue of
// millions of entries is allocated by the scan's worker threads; freed, its
// pages would stay in those threads' allocator pools, and as every scan hands
// the pools out to its threads anew they fragment from run to run: after 30
// runs over a tree of a million files the program would hold half as much
// again as after the first. Two things keep it flat (bench/ui/memory_bench):
// big blocks stay mapped on their own, so that freeing one returns it at once
// (glibc would otherwise raise its threshold for that after every such free
// and carve the next catalogue's big blocks out of the pools), and the pools
// are trimmed after a catalogue was emptied and after a scan.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace extscan {

// Once per process, before the first scan.
inline void KeepBigBlocksMapped() {
#if defined(__GLIBC__)
  static const bool done = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
  (void)done;
#endif
}

inline void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace extscan

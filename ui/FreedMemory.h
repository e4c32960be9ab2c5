// Gives memory back to the system after a big free. A catalogue of millions
// of entries is allocated by the scan's worker threads, so once it is freed
// its pages sit in those threads' allocator pools, and the program would keep
// them until it ends; every run would add its own to the pile.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace extscan {

inline void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace extscan

// Running one piece of work on several threads: the cores the process may
// use, and starting threads with a fallback when the system refuses more.
#pragma once

#include <cstddef>
#include <functional>

namespace extscan {

// The CPUs this process may run on (its affinity mask), at least 1.
int AvailableCpus();

// Calls Body(0) .. Body(Shares - 1), each share on a thread of its own as far
// as threads can be started; Body(0) runs on the calling thread, and so does
// every share for which no thread could be had (after Body(0)). Returns when
// all are done; the first exception a share threw is rethrown then.
void RunShares(size_t Shares, const std::function<void(size_t)>& Body);

}  // namespace extscan

// Running one piece of work on several threads: the cores the process may
// use, how many shares a piece of work is cut into and where the cuts fall,
// and starting threads with a fallback when the system refuses more.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

namespace extscan {

// Cuts [0, N) into Shares ranges of nearly equal length (Shares >= 1): share
// I is [CutAt(N, Shares, I), CutAt(N, Shares, I + 1)), share 0 starts at 0
// and the last ends at N.
constexpr size_t CutAt(size_t N, size_t Shares, size_t I) { return N * I / Shares; }

// How many shares Work items are cut into when every share is to get at
// least PerShare of them (PerShare >= 1): Work / PerShare, but at least 1
// and at most MaxShares (a MaxShares below 1 counts as 1).
constexpr size_t SharesFor(size_t Work, size_t PerShare, int MaxShares) {
  return std::clamp<size_t>(Work / PerShare, 1, static_cast<size_t>(std::max(1, MaxShares)));
}

// The CPUs this process may run on (its affinity mask), at least 1.
int AvailableCpus();

// Calls Body(0) .. Body(Shares - 1), each share on a thread of its own as far
// as threads can be started; Body(0) runs on the calling thread, and so does
// every share for which no thread could be had (after Body(0)). Returns when
// all are done; the first exception a share threw is rethrown then.
void RunShares(size_t Shares, const std::function<void(size_t)>& Body);

}  // namespace extscan

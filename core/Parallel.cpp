/*
 * Counts the CPUs the process may run on, and spreads numbered shares of a job over new threads
 * and the caller.
 */
#include "Parallel.h"

#include <sched.h>

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace extscan {

int AvailableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  // The standard lets hardware_concurrency return 0 when unknown.
  return n ? static_cast<int>(n) : 1;
}

void RunShares(size_t Shares, const std::function<void(size_t)>& Body) {
  std::mutex mu;
  std::exception_ptr error;
  auto run = [&](size_t share) {
    try {
      Body(share);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mu);
      // The first exception caught is kept; the other shares still run.
      if (!error) error = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  // With zero shares the subtraction would wrap.
  if (Shares > 1) pool.reserve(Shares - 1);
  size_t started = 1;
  for (; started < Shares; ++started) {
    try {
      pool.emplace_back(run, started);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the calling thread does the rest
    }
  }
  if (Shares > 0) run(0);
  // If share 2 of 4 gets no thread, the caller runs 0, 2 and 3.
  for (size_t rest = started; rest < Shares; ++rest) run(rest);
  // Joined before the rethrow, as the threads use this frame's locals.
  for (auto& t : pool) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace extscan

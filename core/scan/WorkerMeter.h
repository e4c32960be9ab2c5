// What the walk measures of its workers for the worker policy: entries done,
// time spent idle (waiting for work), and for the rest of the time how much
// the worker ran on a CPU, waited for one, or was blocked (on the disk, the
// network, a FUSE server). Each worker keeps its own counters on a cache
// line of its own; the walk's controlling thread reads them every period.
//
// CPU time and the time spent waiting for a CPU come from the worker's
// /proc/self/task/TID/schedstat (run time and run-queue delay in ns), read
// once per worker and period; where that file cannot be read, the
// CPU time comes from the thread's CPU clock (pthread_getcpuclockid) and the
// run-queue delay counts as zero.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace extscan {

int64_t SteadyNs();

struct alignas(64) TWorkerMeter {
  std::atomic<uint64_t> Entries{0};   // stats done and folders listed; written by the worker only
  std::atomic<int64_t> IdleNs{0};     // waiting for work, up to IdleSince
  std::atomic<int64_t> IdleSince{0};  // SteadyNs() when the current wait began, else 0
  std::atomic<int64_t> StartNs{0};    // when the worker began; 0 before
  std::atomic<pid_t> Tid{0};
  std::atomic<clockid_t> CpuClock{0};
  std::atomic<bool> HasCpuClock{false};

  // Called on the worker's thread as it begins.
  void Begin();
  void AddEntries(uint64_t N) {
    Entries.store(Entries.load(std::memory_order_relaxed) + N, std::memory_order_relaxed);
  }
  void IdleBegins() { IdleSince.store(SteadyNs(), std::memory_order_relaxed); }
  void IdleEnds();
};

// The sums over the workers for one period.
struct TMeterPeriod {
  double Seconds = 0;
  uint64_t Entries = 0;
  double BusySeconds = 0;     // worker time not spent waiting for work
  double BlockedSeconds = 0;  // of the busy time: neither on a CPU nor waiting for one
};

class TMeterSampler {
 public:
  TMeterSampler(const TWorkerMeter* Meters, size_t Count);

  // The period since the last call (or since the sampler was made), over the
  // workers that have begun among the first Workers meters.
  TMeterPeriod Sample(size_t Workers);

 private:
  struct TLast {
    bool Seen = false;
    bool NoSchedStat = false;  // the worker's schedstat cannot be read: its CPU clock instead
    uint64_t Entries = 0;
    int64_t Idle = 0;
    int64_t Cpu = 0;
    int64_t RunDelay = 0;
  };
  bool ReadCpu(size_t W, TLast& Last, int64_t& Cpu, int64_t& RunDelay);

  const TWorkerMeter* meters_;
  std::vector<TLast> last_;
  int64_t lastNs_;
};

}  // namespace extscan

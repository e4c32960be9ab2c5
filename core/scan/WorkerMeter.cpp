/*
 * Measures where the workers' time goes. Each worker publishes running totals in its own meter
 * through relaxed atomics. The sampler turns them into sums for one period by subtracting the
 * totals it kept from its last look. Idle time is taken off the elapsed time to give busy time,
 * and CPU time and run-queue delay are taken off that to leave blocked time. A meter counts only
 * after its worker has called Begin.
 */
#include "scan/WorkerMeter.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>

namespace extscan {

// Workers and sampler stamp times with this one monotonic clock, so their values can be subtracted
// and setting the system time does not disturb them.
int64_t SteadyNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void TWorkerMeter::Begin() {
  // The kernel's thread id, since that is what names the thread's folder under /proc/self/task.
  Tid.store(gettid(), std::memory_order_relaxed);
  clockid_t clock;
  if (pthread_getcpuclockid(pthread_self(), &clock) == 0) {
    CpuClock.store(clock, std::memory_order_relaxed);
    HasCpuClock.store(true, std::memory_order_relaxed);
  }
  // Stored last and with release: a sampler that loads a non-zero StartNs with acquire also sees
  // the thread id and CPU clock stored above.
  StartNs.store(SteadyNs(), std::memory_order_release);
}

void TWorkerMeter::IdleEnds() {
  const int64_t since = IdleSince.load(std::memory_order_relaxed);
  IdleNs.store(IdleNs.load(std::memory_order_relaxed) + (SteadyNs() - since),
               std::memory_order_relaxed);
  IdleSince.store(0, std::memory_order_relaxed);
}

// Meters is kept as a pointer, so the array must outlive the sampler.
TMeterSampler::TMeterSampler(const TWorkerMeter* Meters, size_t Count)
    : meters_(Meters), last_(Count), lastNs_(SteadyNs()) {}

// The worker's CPU time and run-queue delay so far, in ns. The schedstat file
// is opened for each look, so that the walk's descriptors are never short.
bool TMeterSampler::ReadCpu(size_t W, TLast& Last, int64_t& Cpu, int64_t& RunDelay) {
  const TWorkerMeter& m = meters_[W];
  if (!Last.NoSchedStat) {
    const std::string path =
        "/proc/self/task/" + std::to_string(m.Tid.load(std::memory_order_relaxed)) + "/schedstat";
    char buf[128];
    ssize_t n = -1;
    // Running out of descriptors may pass, so it does not give up on schedstat; another error
    // does, but only at the first look.
    if (const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      n = read(fd, buf, sizeof buf - 1);
      close(fd);
    } else if (errno != EMFILE && errno != ENFILE && !Last.Seen) {
      Last.NoSchedStat = true;  // not there at all: the thread's CPU clock instead
    }
    if (n > 0) {
      const char* end = buf + n;
      uint64_t cpu = 0, delay = 0;
      auto r = std::from_chars(buf, end, cpu);
      // from_chars skips no blanks, hence the step over the space: "5000 700 12" gives 5000 and
      // 700.
      if (r.ec == std::errc() && r.ptr < end && *r.ptr == ' ' &&
          std::from_chars(r.ptr + 1, end, delay).ec == std::errc()) {
        Cpu = static_cast<int64_t>(cpu);
        RunDelay = static_cast<int64_t>(delay);
        return true;
      }
    }
    if (!Last.NoSchedStat) return false;  // the thread has ended, or no descriptor was free
  }
  if (!m.HasCpuClock.load(std::memory_order_relaxed)) return false;
  timespec ts;
  if (clock_gettime(m.CpuClock.load(std::memory_order_relaxed), &ts) != 0) return false;
  Cpu = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  // With no delay known, time spent waiting for a CPU ends up in the blocked time.
  RunDelay = 0;
  return true;
}

TMeterPeriod TMeterSampler::Sample(size_t Workers) {
  const int64_t now = SteadyNs();
  TMeterPeriod p;
  p.Seconds = static_cast<double>(now - lastNs_) * 1e-9;
  int64_t busyNs = 0, blockedNs = 0;
  for (size_t w = 0; w < std::min(Workers, last_.size()); ++w) {
    const TWorkerMeter& m = meters_[w];
    const int64_t start = m.StartNs.load(std::memory_order_acquire);
    if (start == 0) continue;  // not begun yet
    TLast& last = last_[w];
    const uint64_t entries = m.Entries.load(std::memory_order_relaxed);
    const int64_t since = m.IdleSince.load(std::memory_order_relaxed);
    // A wait still running is counted up to now. It may have begun after now was taken, hence the
    // floor at zero.
    const int64_t idle = m.IdleNs.load(std::memory_order_relaxed) +
                         (since != 0 ? std::max<int64_t>(0, now - since) : 0);
    int64_t cpu = 0, delay = 0;
    const bool haveCpu = ReadCpu(w, last, cpu, delay);
    if (last.Seen) {
      // With 100 ms of wall time, 20 idle, 30 on a CPU and 10 queued, busy is 80 and blocked 40.
      // The counters are not read at one instant, so the clamps keep small mismatches within
      // range.
      const int64_t wall = now - std::max(start, lastNs_);
      const int64_t busy = std::clamp<int64_t>(wall - (idle - last.Idle), 0, wall);
      p.Entries += entries - last.Entries;
      busyNs += busy;
      if (haveCpu)
        blockedNs +=
            std::clamp<int64_t>(busy - (cpu - last.Cpu) - (delay - last.RunDelay), 0, busy);
    } else {
      // First look: the period counts from the worker's start.
      const int64_t wall = now - std::max(start, lastNs_);
      const int64_t busy = std::clamp<int64_t>(wall - idle, 0, wall);
      p.Entries += entries;
      busyNs += busy;
      if (haveCpu) blockedNs += std::clamp<int64_t>(busy - cpu - delay, 0, busy);
      last.Seen = true;
    }
    last.Entries = entries;
    last.Idle = idle;
    // After a failed reading the old totals stay as the base for the next difference.
    if (haveCpu) {
      last.Cpu = cpu;
      last.RunDelay = delay;
    }
  }
  p.BusySeconds = static_cast<double>(busyNs) * 1e-9;
  p.BlockedSeconds = static_cast<double>(blockedNs) * 1e-9;
  lastNs_ = now;
  return p;
}

}  // namespace extscan

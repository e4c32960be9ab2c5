#include "scan/WorkerPolicy.h"

#include <algorithm>
#include <cmath>

namespace extscan {

namespace {

constexpr int kSlowFactor = 8;      // workers per core to start with on a slow file system
constexpr int kMaxSlowStart = 128;  // ... but no more than this
// More workers help while an entry keeps them blocked long: a disk or a
// server keeps an entry waiting for tens of microseconds or more, where the
// start of a warm walk (page faults and lock waits while the stores grow)
// may be half blocked for a few microseconds an entry, also on a loaded
// machine (waiting for a CPU is not blocking).
constexpr double kBlockedPerEntry = 10e-6;  // seconds
// A doubling is judged by a period in which the workers were busy at least
// this share of the time.
constexpr double kBusyEnough = 0.75;
constexpr double kWorthwhileGain = 1.1;  // a doubling must raise the rate by a tenth
constexpr double kChunkSeconds = 0.025;  // the work of one stat chunk

}  // namespace

int WorkerCap(uint64_t OpenFilesLimit) {
  return static_cast<int>(std::clamp<uint64_t>(OpenFilesLimit / 2, 1, kMaxWorkers));
}

int StartWorkers(TFsClass Class, int Cores, uint64_t OpenFilesLimit) {
  Cores = std::max(1, Cores);
  const int wanted = Class == TFsClass::Slow
                         ? std::max(Cores, std::min(kSlowFactor * Cores, kMaxSlowStart))
                         : Cores;
  return std::min(wanted, WorkerCap(OpenFilesLimit));
}

uint32_t StatChunkFor(double SecondsPerEntry) {
  if (!(SecondsPerEntry > 0)) return kMaxStatChunk;
  const double entries = kChunkSeconds / SecondsPerEntry;
  if (entries >= kMaxStatChunk) return kMaxStatChunk;
  return std::max(kMinStatChunk, static_cast<uint32_t>(entries));
}

TWorkerStep NextWorkerStep(const TWorkerSample& S) {
  TWorkerStep step;
  step.Workers = S.Workers;
  step.Growing = S.Growing;
  step.StatChunk = S.SecondsPerEntry > 0 ? StatChunkFor(S.SecondsPerEntry) : S.StatChunk;
  if (S.Fixed) return step;
  const int cap = WorkerCap(S.OpenFilesLimit);
  // A slow file system met below a local root: at once the start of a slow one.
  const int start = StartWorkers(S.Class, S.Cores, S.OpenFilesLimit);
  if (step.Workers < start) {
    step.Workers = start;
    return step;
  }
  if (S.RateBeforeStep > 0 && S.BusyShare >= kBusyEnough &&
      S.Rate < kWorthwhileGain * S.RateBeforeStep)
    step.Growing = false;
  const bool waitsLong = S.BlockedShare * S.SecondsPerEntry >= kBlockedPerEntry;
  if (step.Growing && waitsLong && S.WorkWaits && step.Workers < cap) {
    step.Workers = std::min(2 * step.Workers, cap);
    step.Doubled = true;
  }
  return step;
}

}  // namespace extscan

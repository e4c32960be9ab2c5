// How many workers a walk runs and how big its stat chunks are, decided from
// what the walk measures while it runs, with no input from the user.
//
// A walk starts with one worker per core, or with more where the tree is on a
// network or FUSE file system, whose requests wait on a server. About every
// 100 ms the walk hands in what happened since the last look: entries done,
// how long the workers were busy and how much of that they were blocked
// (neither running on a CPU nor waiting for one). While an entry keeps a
// worker blocked for long (10 us: a warm walk stays far below, a cold disk
// and a server far above) and work waits on the stack, the workers are
// doubled. The blocking is judged per entry, not as a share of the busy
// time: on a loaded machine much of that time goes to waiting for a CPU, and
// a cold disk then still blocks each entry as long. As soon as a doubling
// raised the rate of entries by less than a tenth in a period that kept the
// workers busy, they stay as they are (a server that answers a few requests
// at a time gains nothing from more); a period the workers spent largely
// idle (a chain of folders listed one at a time, the walk's end) tells
// nothing of what more workers gain, and the doubling goes on when work
// waits again. Where one entry takes long, the stat chunks of big folders get
// smaller, so that many workers share a big folder; a warm cache keeps them
// at their largest.
#pragma once

#include <cstdint>

namespace extscan {

enum class TFsClass : uint8_t {
  Local,  // a local disk, or memory
  Slow,   // network or FUSE: every request may wait
};

inline constexpr int kMaxWorkers = 256;
inline constexpr uint32_t kMinStatChunk = 64;
inline constexpr uint32_t kMaxStatChunk = 1024;
inline constexpr double kSamplePeriod = 0.1;  // seconds between two looks

// The most workers a walk may have: kMaxWorkers and half the open-files limit.
int WorkerCap(uint64_t OpenFilesLimit);
// The workers a walk starts with on a file system of Class.
int StartWorkers(TFsClass Class, int Cores, uint64_t OpenFilesLimit);
// The stat chunk for about 25 ms of work, one entry taking SecondsPerEntry.
uint32_t StatChunkFor(double SecondsPerEntry);

// What the walk measured in the last period, and where it stands.
struct TWorkerSample {
  TFsClass Class = TFsClass::Local;  // Slow once the root or any folder is on such a file system
  int Workers = 1;                   // running now
  int Cores = 1;
  uint64_t OpenFilesLimit = 1024;
  bool Fixed = false;                  // the count was chosen by the caller: only the chunk follows
  uint32_t StatChunk = kMaxStatChunk;  // in use now
  bool Growing = true;                 // false once a doubling gained too little
  double Rate = 0;                     // entries per second in the period
  double RateBeforeStep = 0;   // the rate before the doubling at the start of the period, else 0
  double BusyShare = 0;        // of the workers' time in the period: busy, not idle (0..1)
  double BlockedShare = 0;     // of the workers' busy time: blocked (0..1)
  double SecondsPerEntry = 0;  // busy worker time per entry done; 0 when too few were done
  bool WorkWaits = false;      // folders or stat chunks waited for a worker at the end
};

struct TWorkerStep {
  int Workers = 1;
  uint32_t StatChunk = kMaxStatChunk;
  bool Growing = true;
  bool Doubled = false;  // the count was doubled: the next period's rate is measured against it
};

// The next step: the worker count (never fewer than now) and the chunk size.
TWorkerStep NextWorkerStep(const TWorkerSample& Sample);

}  // namespace extscan

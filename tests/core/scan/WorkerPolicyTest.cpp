// The walk's worker count and stat chunk: where a walk starts, when it
// doubles, when it stops growing, the caps, and the chunk for a given cost of
// one entry.
#include "scan/WorkerPolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace extscan::test {
namespace {

// Expected starts: one worker a core on a local file system; on a slow one eight a core up to 128,
// and more than that only with more cores. So 15 cores give 120, 32 give 128 rather than 256, and
// 200 give 200. The cap of 256 and half the open-files limit then bound the result, and it is at
// least 1, also for 0 cores or a limit of 1.
TEST(WorkerPolicy, StartsAtTheCoresAndHigherOnSlowFileSystems) {
  struct Case {
    TFsClass Class;
    int Cores;
    uint64_t Limit;
    int Start;
  };
  const Case cases[] = {
      {TFsClass::Local, 15, 1 << 20, 15},  {TFsClass::Local, 1, 1 << 20, 1},
      {TFsClass::Local, 0, 1 << 20, 1},    {TFsClass::Slow, 15, 1 << 20, 120},
      {TFsClass::Slow, 2, 1 << 20, 16},    {TFsClass::Slow, 1, 1 << 20, 8},
      {TFsClass::Slow, 32, 1 << 20, 128},  {TFsClass::Slow, 200, 1 << 20, 200},
      {TFsClass::Slow, 400, 1 << 20, 256},  // the cap
      {TFsClass::Slow, 15, 100, 50},        // half the open-files limit
      {TFsClass::Local, 15, 20, 10},       {TFsClass::Local, 4, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartWorkers(c.Class, c.Cores, c.Limit), c.Start)
        << static_cast<int>(c.Class) << " " << c.Cores << " cores, limit " << c.Limit;
}

// The chunk is 25 ms divided by the seconds one entry took, kept within 64 to 1,024. The last two
// rows test the upper bound closely: 24.4140625 us gives exactly 1,024, and 25 us gives 1,000.
TEST(WorkerPolicy, StatChunkIsAbout25MillisecondsOfWork) {
  const std::pair<double, uint32_t> cases[] = {
      {0, 1024},      // nothing measured: the largest
      {1e-6, 1024},   // warm cache
      {20e-6, 1024},  // 25 ms / 20 us = 1,250: capped
      {100e-6, 250},  // a cold disk
      {390e-6, 64},   // 64.1
      {1e-3, 64},     // 25: at least 64
      {2.2e-3, 64},   // FUSE at 1 ms a request
      {24.4140625e-6, 1024},
      {25e-6, 1000},
  };
  for (const auto& [seconds, chunk] : cases) EXPECT_EQ(StatChunkFor(seconds), chunk) << seconds;
}

// Successive looks at a walk: each case is the sample handed in and the step
// expected back.
TEST(WorkerPolicy, DoublesWhileEntriesBlockLongWithWorkWaitingAndStopsWhenTheGainIsSmall) {
  // Every case starts from this sample: a local walk with one worker a core, all of them busy.
  // Growing and RateBeforeStep keep their defaults, so a case that sets neither is still growing
  // and has no earlier rate to be judged by.
  TWorkerSample base;
  base.Class = TFsClass::Local;
  base.Workers = 15;
  base.Cores = 15;
  base.OpenFilesLimit = 1 << 20;
  base.Rate = 500000;
  base.BusyShare = 1;
  // Multiplied by BlockedShare this is the time an entry blocks, which decides a doubling rather
  // than the share alone. The table puts the bar above 9 us (0.15 of 60 us stays at 15 workers)
  // and no higher than 15 us (0.25 of 60 us doubles).
  base.SecondsPerEntry = 60e-6;  // a cold disk
  struct Case {
    const char* What;
    TWorkerSample Sample;
    int Workers;
    // A sample that merely gives no reason to double still expects true, so that a later one may;
    // false ends the growth.
    bool Growing;
    // Also true for a step cut short by a limit, as from 240 to 256, but false for the jump to the
    // start of a slow file system.
    bool Doubled;
  };
  // Changes a copy, so no case affects the next. The array calls it while being filled, so base
  // has to be complete before that.
  auto with = [&](auto change) {
    TWorkerSample s = base;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"warm: busy on the CPU", with([](TWorkerSample& s) {
         s.BlockedShare = 0.05;
         s.SecondsPerEntry = 5e-6;
         s.WorkWaits = true;
       }),
       15, true, false},
      {"a cold disk: a third blocked, 20 us an entry", with([](TWorkerSample& s) {
         s.BlockedShare = 0.34;
         s.WorkWaits = true;
       }),
       30, true, true},
      {"a quarter blocked, 15 us an entry", with([](TWorkerSample& s) {
         s.BlockedShare = 0.25;
         s.WorkWaits = true;
       }),
       30, true, true},
      // A loaded machine: much of the busy time is spent waiting for a CPU,
      // so the blocked share is small, but a cold disk blocks each entry as
      // long as ever; a warm walk's entries stay far below.
      {"loaded, cold: a tenth blocked of 150 us an entry", with([](TWorkerSample& s) {
         s.BlockedShare = 0.1;
         s.SecondsPerEntry = 150e-6;
         s.WorkWaits = true;
       }),
       30, true, true},
      {"loaded, cold: 5% blocked of 300 us an entry", with([](TWorkerSample& s) {
         s.Workers = 60;
         s.BlockedShare = 0.05;
         s.SecondsPerEntry = 300e-6;
         s.WorkWaits = true;
       }),
       120, true, true},
      {"loaded, warm: 44% blocked of 13 us an entry at the start", with([](TWorkerSample& s) {
         // 0.44 of 13 us is 5.7 us blocked an entry, below the bar although the share is higher
         // than in the cold cases above.
         s.BlockedShare = 0.44;
         s.SecondsPerEntry = 13e-6;
         s.WorkWaits = true;
       }),
       15, true, false},
      {"loaded, warm: 3% blocked of 8 us an entry", with([](TWorkerSample& s) {
         s.BlockedShare = 0.03;
         s.SecondsPerEntry = 8e-6;
         s.WorkWaits = true;
       }),
       15, true, false},
      {"9 us blocked an entry: below the bar", with([](TWorkerSample& s) {
         s.BlockedShare = 0.15;
         s.SecondsPerEntry = 60e-6;
         s.WorkWaits = true;
       }),
       15, true, false},
      {"cold: mostly blocked, folders wait", with([](TWorkerSample& s) {
         s.BlockedShare = 0.8;
         s.WorkWaits = true;
       }),
       30, true, true},
      {"blocked 70% of the time", with([](TWorkerSample& s) {
         s.BlockedShare = 0.7;
         s.WorkWaits = true;
       }),
       30, true, true},
      {"half blocked, but for 7 us an entry: the page faults of a warm start",
       with([](TWorkerSample& s) {
         s.BlockedShare = 0.45;
         s.SecondsPerEntry = 16e-6;
         s.WorkWaits = true;
       }),
       15, true, false},
      {"a FUSE server: all blocked, milliseconds an entry", with([](TWorkerSample& s) {
         s.BlockedShare = 0.97;
         s.SecondsPerEntry = 5e-3;
         s.WorkWaits = true;
       }),
       30, true, true},
      {"blocked, but nothing waits for a worker", with([](TWorkerSample& s) {
         s.BlockedShare = 0.9;
         s.WorkWaits = false;
       }),
       15, true, false},
      {"the doubling gained 5%: stop", with([](TWorkerSample& s) {
         s.Workers = 30;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
         // 500,000 against 476,000 is a gain of 5%, which ends the growth. The workers already
         // added are kept: the count stays 30 and does not return to 15.
         s.RateBeforeStep = 476000;
       }),
       30, false, false},
      {"the doubling gained 40%: again", with([](TWorkerSample& s) {
         s.Workers = 30;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
         s.RateBeforeStep = 357000;
       }),
       60, true, true},
      {"the rate fell after the doubling: stop", with([](TWorkerSample& s) {
         s.Workers = 30;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
         s.RateBeforeStep = 600000;
       }),
       30, false, false},
      // The period after a doubling is judged only when it kept the workers
      // busy: an idle one (one folder at a time in a chain, the end of the
      // walk) says nothing of what more workers gain.
      {"the doubling gained 5% with the workers busy three quarters: stop",
       with([](TWorkerSample& s) {
         s.Workers = 30;
         s.BusyShare = 0.75;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
         s.RateBeforeStep = 476000;
       }),
       30, false, false},
      {"the rate fell after the doubling, the workers mostly idle: not judged",
       with([](TWorkerSample& s) {
         s.Workers = 30;
         s.BusyShare = 0.1;
         s.Rate = 2000;
         s.BlockedShare = 0.95;
         s.RateBeforeStep = 476000;
       }),
       30, true, false},
      {"... and it doubles again once work waits", with([](TWorkerSample& s) {
         s.Workers = 30;
         // The gain is the same 5% that stopped the growth above, but 0.7 busy is too little for
         // judging it, while 0.75 was enough. The waiting work then decides, and 30 becomes 60.
         s.BusyShare = 0.7;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
         s.RateBeforeStep = 476000;
       }),
       60, true, true},
      {"stopped before: stays stopped", with([](TWorkerSample& s) {
         s.Workers = 30;
         s.Growing = false;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
       }),
       30, false, false},
      {"the cap of 256", with([](TWorkerSample& s) {
         s.Workers = 240;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
       }),
       256, true, true},
      {"at the cap", with([](TWorkerSample& s) {
         s.Workers = 256;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
       }),
       256, true, false},
      {"half the open-files limit", with([](TWorkerSample& s) {
         // Half of 64 is 32, so 30 workers go to 32 instead of 60.
         s.OpenFilesLimit = 64;
         s.Workers = 30;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
       }),
       32, true, true},
      {"a fixed count stays", with([](TWorkerSample& s) {
         s.Fixed = true;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
       }),
       15, true, false},
      {"a slow file system met below a local root", with([](TWorkerSample& s) {
         // 15 workers are below the 120 that a slow file system starts with on 15 cores, so the
         // count jumps there at once instead of doubling to 30.
         s.Class = TFsClass::Slow;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
       }),
       120, true, false},
      {"on a slow file system the doubling goes on from its start", with([](TWorkerSample& s) {
         s.Class = TFsClass::Slow;
         s.Workers = 120;
         s.BlockedShare = 0.95;
         s.WorkWaits = true;
       }),
       240, true, true},
      {"a fixed count on a slow file system stays", with([](TWorkerSample& s) {
         s.Class = TFsClass::Slow;
         s.Fixed = true;
       }),
       15, true, false},
  };
  for (const Case& c : cases) {
    const TWorkerStep step = NextWorkerStep(c.Sample);
    EXPECT_EQ(step.Workers, c.Workers) << c.What;
    EXPECT_EQ(step.Growing, c.Growing) << c.What;
    EXPECT_EQ(step.Doubled, c.Doubled) << c.What;
  }
}

// 25 ms / 2 ms is 12.5, raised to 64, whether or not the worker count is fixed: Fixed holds back
// the count, not the chunk.
TEST(WorkerPolicy, TheChunkFollowsTheCostOfAnEntryAlsoWithAFixedCount) {
  TWorkerSample s;
  s.Workers = 64;
  s.Cores = 15;
  s.Fixed = true;
  s.StatChunk = 1024;
  s.SecondsPerEntry = 2e-3;
  EXPECT_EQ(NextWorkerStep(s).StatChunk, 64u);
  s.Fixed = false;
  EXPECT_EQ(NextWorkerStep(s).StatChunk, 64u);
  s.SecondsPerEntry = 0;  // too few entries done to tell: the chunk stays
  // Neither bound nor StatChunkFor(0), which gives 1,024, could produce 200, so getting it back
  // shows that the old chunk was kept.
  s.StatChunk = 200;
  EXPECT_EQ(NextWorkerStep(s).StatChunk, 200u);
  // 25 ms / 5 us is 5,000, capped at 1,024: a chunk that was small can grow again.
  s.SecondsPerEntry = 5e-6;
  EXPECT_EQ(NextWorkerStep(s).StatChunk, 1024u);
}

}  // namespace
}  // namespace extscan::test

// Cutting work into shares and running them: every item in exactly one share,
// every share run exactly once, also when shares run shares themselves (the
// pool is busy then) and when a share throws.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "sys/Parallel.h"

namespace extscan::test {
namespace {

TEST(Parallel, CutsCoverTheRangeWithoutGapsInNearlyEqualShares) {
  const size_t lengths[] = {0, 1, 7, 64, 1000, 1'000'003};
  const size_t shareCounts[] = {1, 2, 3, 8, 64, 2000};
  for (size_t n : lengths) {
    for (size_t shares : shareCounts) {
      EXPECT_EQ(CutAt(n, shares, 0), 0u);
      EXPECT_EQ(CutAt(n, shares, shares), n);
      for (size_t s = 0; s < shares; ++s) {
        const size_t length = CutAt(n, shares, s + 1) - CutAt(n, shares, s);
        EXPECT_LE(CutAt(n, shares, s), CutAt(n, shares, s + 1)) << n << "/" << shares;
        EXPECT_GE(length, n / shares) << n << "/" << shares << " share " << s;
        EXPECT_LE(length, n / shares + 1) << n << "/" << shares << " share " << s;
      }
    }
  }
}

TEST(Parallel, ShareCountKeepsTheMinimumWorkPerShareAndTheLimit) {
  struct TCase {
    size_t Work, PerShare;
    int Max;
    size_t Shares;
  };
  const TCase cases[] = {
      {0, 4096, 8, 1},         // nothing to do is still one share
      {4095, 4096, 8, 1},      // less than one share's worth
      {8192, 4096, 8, 2},      // two shares' worth
      {1 << 20, 4096, 8, 8},   // plenty: the limit
      {1 << 20, 4096, 0, 1},   // a limit below 1 counts as 1
      {1 << 20, 4096, -3, 1},  //
      {100, 1, 64, 64},        //
      {SIZE_MAX, 1, 1000, 1000},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SharesFor(c.Work, c.PerShare, c.Max), c.Shares)
        << c.Work << " per " << c.PerShare << " max " << c.Max;
}

TEST(Parallel, EveryShareRunsOnceAlsoWhenSharesRunShares) {
  for (size_t shares : {size_t{0}, size_t{1}, size_t{2}, size_t{5}, size_t{33}}) {
    std::vector<std::atomic<int>> runs(shares);
    std::vector<std::atomic<int>> inner(shares * 3);
    RunShares(shares, [&](size_t s) {
      runs[s].fetch_add(1);
      // The pool is taken by the outer job: these run on threads of their own.
      RunShares(3, [&](size_t t) { inner[s * 3 + t].fetch_add(1); });
    });
    for (size_t s = 0; s < shares; ++s) EXPECT_EQ(runs[s].load(), 1) << shares << "/" << s;
    for (size_t i = 0; i < inner.size(); ++i) EXPECT_EQ(inner[i].load(), 1) << shares << "/" << i;
  }
}

TEST(Parallel, AThrowingShareLetsTheOthersFinishAndItsErrorComesBack) {
  for (int round = 0; round < 20; ++round) {  // the pool is reused round after round
    std::atomic<int> ran{0};
    try {
      RunShares(6, [&](size_t s) {
        ran.fetch_add(1);
        if (s == 4) throw std::runtime_error("share 4");
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "share 4");
    }
    EXPECT_EQ(ran.load(), 6);
  }
}

TEST(Parallel, AtLeastOneCpu) { EXPECT_GE(AvailableCpus(), 1); }

}  // namespace
}  // namespace extscan::test

// What a scan leaves behind in the process: the limit of open files and the
// descriptors themselves.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

// Ends the death test's process, which runs the test body again with a tree
// of its own: the tree goes first, since no destructor runs after _exit.
[[noreturn]] void RemoveAndExit(const std::string& folder, int status) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  _exit(status);
}

// Lowers the soft limit of open files to 64, scans, and exits 0 when both the
// process and a program it starts afterwards have 64 again.
[[noreturn]] void ScanWithLowLimitAndExit(const std::string& folder) {
  struct rlimit low;
  if (getrlimit(RLIMIT_NOFILE, &low) != 0) RemoveAndExit(folder, 10);
  low.rlim_cur = 64;
  if (setrlimit(RLIMIT_NOFILE, &low) != 0) RemoveAndExit(folder, 10);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(folder);
  if (ds.FileCount() != 1) RemoveAndExit(folder, 11);
  struct rlimit now;
  if (getrlimit(RLIMIT_NOFILE, &now) != 0) RemoveAndExit(folder, 10);
  if (now.rlim_cur != 64) {
    std::fprintf(stderr, "limit after the scan: %llu\n",
                 static_cast<unsigned long long>(now.rlim_cur));
    RemoveAndExit(folder, 12);
  }
  FILE* p = popen("ulimit -n", "r");
  if (!p) RemoveAndExit(folder, 10);
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  if (!read || std::string(line) != "64\n") {
    std::fprintf(stderr, "a program started after the scan has the limit %s\n", line);
    RemoveAndExit(folder, 13);
  }
  RemoveAndExit(folder, 0);
}

// The scan may raise the soft limit of open files while it runs, but a
// program started after it gets the limit the process had before. Run in a
// fresh process (the "threadsafe" death-test style executes the test binary
// again), so no earlier scan of this process has touched the limit.
TEST(ScanResources, ProgramsStartedAfterAScanGetTheLimitOfOpenFilesTheProcessHad) {
  struct rlimit rl;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rl), 0);
  if (rl.rlim_max != RLIM_INFINITY && rl.rlim_max <= 64)
    GTEST_SKIP() << "hard limit too low to lower";
  TempTree t;
  t.Dir("a");
  t.File("a/x.txt", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ScanWithLowLimitAndExit(t.Root()), testing::ExitedWithCode(0), "");
}

// Finished, cancelled and refused walks close every folder they opened.
TEST(ScanResources, NoDescriptorStaysOpen) {
  TempTree t;
  for (int i = 0; i < 30; ++i) {
    const std::string d = std::string("d") + std::to_string(i);
    t.Dir(d);
    t.Dir(d + "/e");
    for (int j = 0; j < 40; ++j) t.File(d + std::string("/e/f") + std::to_string(j) + ".x", 1);
  }
  const int before = OpenDescriptors();
  for (bool cancel : {false, true}) {
    std::atomic<bool> flag{cancel};
    TScanOptions o;
    o.Threads = 8;
    o.Cancel = &flag;
    THDsInfo ds;
    ds.SetSorted(true);
    ds.Scan(t.Root(), o);
    EXPECT_EQ(ds.FileCount(), cancel ? 0 : 1200);
    EXPECT_EQ(OpenDescriptors(), before) << (cancel ? "cancelled" : "finished");
  }
}

}  // namespace
}  // namespace extscan::test

// The scan on a slow FUSE file system (slowfs: a passthrough that waits before
// each request and lets the kernel cache no names): the worker policy starts
// many workers there and cuts the big folder into small stat chunks; the
// catalogue must still be exactly the one of a plain walk of the same tree.
// Skips, saying why, where FUSE cannot be used.
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"
#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"
#include "scan/FileSystemKind.h"
#include "scan/WorkerPolicy.h"

extern char** environ;

namespace extscan::test {
namespace {

// Runs a program, waits for it; its exit status, or -1 when it could not start.
int Run(const std::vector<std::string>& Args) {
  std::vector<char*> argv;
  for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A slowfs mount of Source for one test, unmounted when it goes.
class TSlowMount {
 public:
  TSlowMount(const std::string& Source, int DelayUs) : folder_("extscan-slowfs") {
#ifndef EXTSCAN_SLOWFS
    why_ = "slowfs was not built (no libfuse3-dev)";
    (void)Source;
    (void)DelayUs;
#else
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      why_ = "no usable /dev/fuse here";
      return;
    }
    if (Run({"fusermount3", "-V"}) != 0) {
      why_ = "no fusermount3 (Debian package fuse3)";
      return;
    }
    // slowfs goes to the background once the file system is mounted.
    const int status = Run({EXTSCAN_SLOWFS, "--delay-us", std::to_string(DelayUs), Source, Path(),
                            "-o", "max_threads=512"});
    if (status != 0) {
      why_ = "slowfs could not mount (status " + std::to_string(status) + ")";
      return;
    }
    mounted_ = true;
#endif
  }
  ~TSlowMount() {
    if (mounted_) Run({"fusermount3", "-u", "-z", Path()});
  }
  TSlowMount(const TSlowMount&) = delete;
  TSlowMount& operator=(const TSlowMount&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return why_; }
  std::string Path() const { return folder_.Path().string(); }

 private:
  TTempFolder folder_;
  bool mounted_ = false;
  std::string why_;
};

// The paths of a catalogue of the mount as the source's paths.
Flat AsSource(Flat F, const std::string& Mount, const std::string& Source) {
  for (auto& group : F.files)
    for (auto& [path, size] : group)
      if (path.compare(0, Mount.size(), Mount) == 0) path = Source + path.substr(Mount.size());
  return F;
}

TEST(ScanSlowFs, ManyWorkersAndSmallChunksFileTheCatalogueOfAPlainWalk) {
  TempTree t;
  const char* exts[] = {".txt", ".TXT", ".c", "", ".tar.gz", ".Ab"};
  for (int i = 0; i < 30; ++i) {
    const std::string d = "d" + std::to_string(i);
    t.Dir(d);
    t.Dir(d + "/inner");
    for (int j = 0; j < 5; ++j) {
      t.File(d + "/f" + std::to_string(j) + exts[(i + j) % 6], i * 10 + j);
      t.File(d + "/inner/g" + std::to_string(j) + exts[j % 6], j);
    }
  }
  t.Dir("big");
  t.Dir("big/sub");
  t.File("big/sub/last.end", 5);
  for (int i = 0; i < 2500; ++i)  // many stat chunks
    t.File("big/b" + std::to_string(i) + exts[i % 6], i);
  t.Link("big/b1.TXT", "link.lnk");
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);

  TSlowMount mount(t.Root(), 300);
  if (!mount.Mounted()) GTEST_SKIP() << mount.WhyNot();
  {
    struct stat st;
    ASSERT_EQ(stat(mount.Path().c_str(), &st), 0);
    const int fd = open(mount.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileSystemKind(fd, st.st_dev), TFsKind::Remote) << "FUSE counts as slow";
    close(fd);
  }
  const Flat expected = Reference(t.Root());
  for (int threads : {0, 3}) {
    THDsInfo ds;
    ds.SetSorted(true);
    TScanOptions o;
    o.Threads = threads;
    ds.Scan(mount.Path(), o);
    EXPECT_EQ(ds.UnreadableCount(), 0u);
    const Flat got = AsSource(Flatten(ds), mount.Path(), t.Root());
    EXPECT_TRUE(got == expected) << threads << " threads\n"
                                 << Describe(got) << "---\n"
                                 << Describe(expected);
  }
}

// A slow stretch at the start must not stop the growth for good: a chain of
// 150 nested folders (one folder at a time to list, so more workers cannot
// help), then 4,000 folders side by side at its end, which many more workers
// list faster. The workers must grow past the start of a slow file system.
// The scan runs on two CPUs, so that the start is small (16 workers) and the
// 4,000 folders take several of the policy's looks.
TEST(ScanSlowFs, TheWorkersGrowAfterASlowStretchAtTheStart) {
  TempTree t;
  std::string chain = "c";
  t.Dir(chain);
  for (int i = 1; i < 150; ++i) {
    chain += "/c";
    t.Dir(chain);
  }
  for (int i = 0; i < 4000; ++i) t.Dir(chain + "/d" + std::to_string(i));
  t.File(chain + "/d3999/last.txt", 1);
  for (const std::string& d : {std::string(), chain}) ASSERT_EQ(chmod(t.Path(d).c_str(), 0755), 0);

  TSlowMount mount(t.Root(), 300);
  if (!mount.Mounted()) GTEST_SKIP() << mount.WhyNot();
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < 2; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &two);
      ++n;
    }
  const int cores = CPU_COUNT(&two);
  TScanProgress progress;
  int32_t files = -1;
  uint64_t unreadable = 1;
  std::thread scan([&] {
    if (pthread_setaffinity_np(pthread_self(), sizeof two, &two) != 0) return;
    THDsInfo ds;
    ds.SetSorted(true);
    TScanOptions o;
    o.Progress = &progress;
    ds.Scan(mount.Path(), o);
    files = ds.FileCount();
    unreadable = ds.UnreadableCount();
  });
  scan.join();
  ASSERT_EQ(files, 1);
  EXPECT_EQ(unreadable, 0u);
  EXPECT_EQ(progress.Folders.load(), 1u + 150 + 4000);
  const int start = StartWorkers(TFsClass::Slow, cores, 1 << 20);
  EXPECT_GT(progress.Workers.load(), start)
      << "started with " << start << " on " << cores << " CPUs";
}

}  // namespace
}  // namespace extscan::test

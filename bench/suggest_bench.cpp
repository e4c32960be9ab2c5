// How long the suggested file types take for every group of a scanned tree,
// against a plain loop that reads the same sample blocks in one thread. Both
// run in one process on the same scan, alternating, round after round:
//
//  - suggest: SuggestTypes over all groups, on its pool of threads (the
//    default count, and any others asked for with --threads);
//  - plain:   one thread that picks the same samples and opens, fstats and
//    preads the same blocks (8 KiB at the start, 8 KiB in the middle above
//    64 KiB), and judges nothing.
//
// Warm: the page cache holds the blocks (a first untimed round reads them).
// Cold (--cold, as root): before every timed run `sync` and
// `echo 3 > /proc/sys/vm/drop_caches` empty the page cache and the cached
// folders and inodes, so every open and every read goes to the disk.
//
//   suggest_bench [--rounds R] [--cold] [--threads N,N,...] FOLDER
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/HCoreClasses.h"
#include "rules/ContentSniff.h"
#include "rules/TypeSuggestion.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The peer: the same opens and preads, one after another, no verdicts.
size_t PlainReads(const std::vector<const THExtInfo*>& groups) {
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  static char block[extscan::kSniffBlockSize];
  size_t bytes = 0;
  std::string path;
  for (const THExtInfo* group : groups) {
    size_t picks[extscan::kMaxSamples];
    const size_t n = extscan::PickSamples(*group, picks);
    for (size_t k = 0; k < n; ++k) {
      path.clear();
      group->FileList[picks[k]]->AppendFullPath(path);
      int fd = open(path.c_str(), kFlags | O_NOATIME);
      if (fd < 0 && errno == EPERM) fd = open(path.c_str(), kFlags);
      if (fd < 0) continue;
      struct stat st;
      if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const size_t a =
            static_cast<size_t>(std::min<int64_t>(st.st_size, static_cast<int64_t>(sizeof block)));
        const ssize_t got = pread(fd, block, a, 0);
        if (got > 0) bytes += static_cast<size_t>(got);
        const int64_t b = extscan::MiddleBlockOffset(st.st_size);
        if (b >= 0) {
          const ssize_t gotB = pread(fd, block, sizeof block, b);
          if (gotB > 0) bytes += static_cast<size_t>(gotB);
        }
      }
      close(fd);
    }
  }
  return bytes;
}

bool DropCaches() {
  sync();
  FILE* f = std::fopen("/proc/sys/vm/drop_caches", "w");
  if (!f) return false;
  const bool ok = std::fputs("3\n", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Usage() {
  std::fputs("usage: suggest_bench [--rounds R] [--cold] [--threads N,N,...] FOLDER\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  bool cold = false;
  std::vector<int> threads;
  const char* folder = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (a == "--cold") {
      cold = true;
    } else if (a == "--threads" && i + 1 < argc) {
      for (char* p = argv[++i]; *p;) {
        threads.push_back(static_cast<int>(std::strtol(p, &p, 10)));
        if (*p == ',')
          ++p;
        else if (*p)
          return Usage();
      }
    } else if (!a.empty() && a[0] != '-' && !folder) {
      folder = argv[i];
    } else {
      return Usage();
    }
  }
  if (!folder || rounds < 1) return Usage();
  if (threads.empty()) threads.push_back(extscan::SuggestThreads());
  if (cold && !DropCaches()) {
    std::fputs("suggest_bench: --cold needs root (writing /proc/sys/vm/drop_caches)\n", stderr);
    return 1;
  }

  THDsInfo catalogue;
  catalogue.SetSorted(true);
  auto start = Clock::now();
  catalogue.Scan(folder);
  const double scan = Seconds(start);
  std::vector<const THExtInfo*> groups;
  size_t samples = 0;
  for (int32_t g = 0; g < catalogue.Count(); ++g) {
    groups.push_back(catalogue.Items(g));
    size_t picks[extscan::kMaxSamples];
    samples += extscan::PickSamples(*groups.back(), picks);
  }
  std::printf("%s: %d files, %zu groups, %zu samples; scan %.3f s (%s cache)\n", folder,
              catalogue.FileCount(), groups.size(), samples, scan, cold ? "cold" : "warm");

  // One untimed round reads every block once (warm), and shows the verdicts.
  size_t counts[4] = {};
  for (const auto& r : extscan::SuggestTypes(groups)) ++counts[static_cast<int>(r.Suggestion)];
  std::printf("suggestions: %zu ASCII, %zu Binary, %zu mixed, %zu none\n", counts[1], counts[2],
              counts[3], counts[0]);
  PlainReads(groups);

  // Rounds: every variant once per round, in turn, so that a slow spell of
  // the machine hits them alike.
  std::vector<std::vector<double>> times(threads.size() + 1);
  for (int r = 0; r < rounds; ++r) {
    for (size_t v = 0; v <= threads.size(); ++v) {
      if (cold) DropCaches();
      start = Clock::now();
      if (v < threads.size()) {
        extscan::TSuggestOptions options;
        options.Threads = threads[v];
        if (extscan::SuggestTypes(groups, options).size() != groups.size()) return 1;
      } else {
        PlainReads(groups);
      }
      times[v].push_back(Seconds(start));
    }
  }
  const double plain = Median(times.back());
  std::printf("%-22s %10s %10s %14s\n", "", "median s", "min s", "plain/this");
  for (size_t v = 0; v <= threads.size(); ++v) {
    const std::string name =
        v < threads.size() ? "suggest, " + std::to_string(threads[v]) + " threads" : "plain loop";
    const double median = Median(times[v]);
    std::printf("%-22s %10.4f %10.4f %14.2f\n", name.c_str(), median,
                *std::min_element(times[v].begin(), times[v].end()), plain / median);
  }
  return 0;
}

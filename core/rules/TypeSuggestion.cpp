#include "rules/TypeSuggestion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "model/HCoreClasses.h"
#include "sys/FileDescriptor.h"
#include "sys/Parallel.h"
#include "sys/PathParts.h"

namespace extscan {

namespace {

// A link is not followed (ELOOP), a FIFO or device does not make the open
// wait, and the access time stays as it was where the owner's rights allow
// that (EPERM otherwise, and then it is opened without). A path longer than
// the kernel takes in one call is opened folder by folder.
int OpenSample(const std::string& Path) {
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd;
  do fd = OpenPath(Path, kFlags | O_NOATIME);
  while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == EPERM) {
    do fd = OpenPath(Path, kFlags);
    while (fd < 0 && errno == EINTR);
  }
  return fd;
}

// Reads up to Want bytes at Offset into Buffer; the bytes read (fewer only at
// the end of the file), or -errno.
ssize_t ReadAt(int Fd, char* Buffer, size_t Want, off_t Offset) {
  size_t got = 0;
  while (got < Want) {
    const ssize_t n = ::pread(Fd, Buffer + got, Want - got, Offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

int SuggestThreads() { return AvailableCpus(); }

TSampleResult ReadSample(const THFileItem& Item) {
  TSampleResult result;
  result.Item = &Item;
  std::string path;
  Item.AppendFullPath(path);
  const TFd fd(OpenSample(path));
  if (!fd.IsOpen()) {
    // A folder on the way that is no longer a folder: the file is gone too.
    result.Error = errno == ENOTDIR ? ENOENT : errno;
    return result;
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) {
    result.Error = errno;
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.Error = EINVAL;
    return result;
  }
  const int64_t size = st.st_size;
  char a[kSniffBlockSize], b[kSniffBlockSize];
  const size_t wantA = static_cast<size_t>(std::min<int64_t>(size, kSniffBlockSize));
  const ssize_t gotA = ReadAt(fd.Get(), a, wantA, 0);
  if (gotA < 0) {
    result.Error = static_cast<int>(-gotA);
    return result;
  }
  // A block reaches the end of the file when it ends at the size, or when the
  // file ended earlier (it shrank since fstat).
  const bool aEnds = static_cast<int64_t>(gotA) >= size || static_cast<size_t>(gotA) < wantA;
  std::string_view blockB;
  bool bEnds = false;
  const int64_t offsetB = MiddleBlockOffset(size);
  const std::string_view blockA(a, static_cast<size_t>(gotA));
  // Block A alone decides for a mark and for a PDF file.
  if (offsetB >= 0 && !StartsWithByteOrderMark(blockA) && !StartsAsPdf(blockA)) {
    const ssize_t gotB = ReadAt(fd.Get(), b, kSniffBlockSize, static_cast<off_t>(offsetB));
    if (gotB < 0) {
      result.Error = static_cast<int>(-gotB);
      return result;
    }
    blockB = {b, static_cast<size_t>(gotB)};
    bEnds = offsetB + gotB >= size || static_cast<size_t>(gotB) < kSniffBlockSize;
  }
  result.Verdict = SampleVerdict(blockA, aEnds, blockB, bEnds);
  return result;
}

std::vector<TGroupSuggestion> SuggestTypes(const std::vector<const THExtInfo*>& Groups,
                                           const TSuggestOptions& Options) {
  std::vector<TGroupSuggestion> results(Groups.size());
  // Every sample is one job; the jobs go group by group, so that groups are
  // finished about in order while the threads take the next job in turn.
  struct TJob {
    size_t Group, Slot;
  };
  std::vector<TJob> jobs;
  const auto left = std::make_unique<std::atomic<int>[]>(Groups.size());
  size_t emptyGroups = 0;
  for (size_t g = 0; g < Groups.size(); ++g) {
    size_t picks[kMaxSamples];
    const size_t n = PickSamples(*Groups[g], picks);
    results[g].Group = Groups[g];
    results[g].Samples.resize(n);
    for (size_t k = 0; k < n; ++k) {
      results[g].Samples[k].Item = Groups[g]->FileList[picks[k]];
      jobs.push_back({g, k});
    }
    left[g].store(static_cast<int>(n), std::memory_order_relaxed);
    emptyGroups += n == 0;
  }
  if (Options.GroupsDone) Options.GroupsDone->fetch_add(emptyGroups);

  std::atomic<size_t> next{0}, done{0};
  const auto cancelled = [&] {
    return Options.Cancel && Options.Cancel->load(std::memory_order_relaxed);
  };
  const int threads = Options.Threads > 0 ? Options.Threads : SuggestThreads();
  const size_t shares = std::min(jobs.size(), static_cast<size_t>(threads));
  RunShares(shares, [&](size_t) {
    for (size_t j; !cancelled() && (j = next.fetch_add(1)) < jobs.size();) {
      const TJob& job = jobs[j];
      TSampleResult& sample = results[job.Group].Samples[job.Slot];
      sample = ReadSample(*sample.Item);
      done.fetch_add(1);
      if (left[job.Group].fetch_sub(1) == 1 && Options.GroupsDone) Options.GroupsDone->fetch_add(1);
    }
  });
  if (done.load() < jobs.size()) return {};  // cancelled

  for (TGroupSuggestion& group : results) {
    for (const TSampleResult& sample : group.Samples) {
      group.Text += sample.Verdict == TContentVerdict::Text;
      group.Binary += sample.Verdict == TContentVerdict::Binary;
      group.NoVerdict += sample.Verdict == TContentVerdict::None;
    }
    group.Suggestion = GroupSuggestion(group.Text, group.Binary);
  }
  return results;
}

}  // namespace extscan

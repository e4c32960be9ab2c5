// Suggested file type words for extension groups, from a few sample files of
// each group read on a pool of threads (ContentSniff has the rule).
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <vector>

#include "rules/ContentSniff.h"

class THExtInfo;
class THFileItem;

namespace extscan {

// One sample file and what its content said.
struct TSampleResult {
  const THFileItem* Item = nullptr;
  TContentVerdict Verdict = TContentVerdict::None;
  // 0: read (the verdict may still be None: empty now, or only padding).
  // ENOENT: the file vanished since the scan (also when a folder on its path
  // did). EINVAL: not a regular file any more (a FIFO, a device). ELOOP: a
  // symbolic link. Anything else: the errno of opening or reading it.
  int Error = 0;
  bool Vanished() const { return Error == ENOENT; }
};

struct TGroupSuggestion {
  const THExtInfo* Group = nullptr;
  TSuggestion Suggestion = TSuggestion::None;
  std::vector<TSampleResult> Samples;  // in PickSamples' order
  int Text = 0, Binary = 0, NoVerdict = 0;
};

struct TSuggestOptions {
  int Threads = 0;                            // 0: SuggestThreads()
  const std::atomic<bool>* Cancel = nullptr;  // set it to stop the reading early
  std::atomic<size_t>* GroupsDone = nullptr;  // counts up as groups are finished
};

// Threads used when the options leave it open: as many as the scan uses.
int SuggestThreads();

// Reads one sample file: opened (whatever its path's length) without
// following a link, without waiting on a FIFO or device and, where allowed,
// without touching its access time;
// block A and, for a file over 64 KiB, block B read with pread.
TSampleResult ReadSample(const THFileItem& Item);

// One result per group, in the groups' order. The groups (and their files)
// must stay as they are while this runs. When Cancel was set before every
// group was done, the result is empty.
std::vector<TGroupSuggestion> SuggestTypes(const std::vector<const THExtInfo*>& Groups,
                                           const TSuggestOptions& Options = {});

}  // namespace extscan

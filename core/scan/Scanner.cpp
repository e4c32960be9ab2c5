// THDsInfo::Scan and ScanFolder: opens the root, walks the tree in parallel
// (ScanWalk) and files the entries into the catalogue (ScanMerge) so that the
// catalogue is exactly what one depth-first walk in listing order gives.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "scan/DescriptorLimit.h"
#include "scan/FileSystemKind.h"
#include "scan/ScanMerge.h"
#include "scan/ScanTreeBuild.h"
#include "scan/ScanWalk.h"
#include "sys/FileDescriptor.h"
#include "sys/Parallel.h"
#include "sys/PathParts.h"
#include "text/GroupKey.h"

namespace {

// The merge cuts the walk order into at most this many shares.
constexpr int kMaxMergeShares = 64;

}  // namespace

void THDsInfo::Scan(const std::string& aFolder, const TScanOptions& Options) {
  Folder = aFolder;
  ScanFolder("*.*", Folder, Options);
}

void THDsInfo::ScanFolder(std::string_view Mask, const std::string& aFolder,
                          const TScanOptions& Options) {
  ClearScanNotes();
  struct stat st;
  if (!extscan::IsFolder(aFolder)) return;
  TFd fd(open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0) {
    AddUnreadable(aFolder, errno);  // a folder, but not one this process may read
    return;
  }

  const extscan::TDescriptorLimitRaise raise;
  // The merge is work for the CPUs: as many shares as cores (or as the fixed count).
  const int mergeShares =
      std::min(Options.Threads > 0 ? Options.Threads : extscan::AvailableCpus(), kMaxMergeShares);
  const extscan::TFsClass rootClass =
      extscan::FileSystemKind(fd.Get(), st.st_dev) == extscan::TFsKind::Remote
          ? extscan::TFsClass::Slow
          : extscan::TFsClass::Local;
  // Into an empty sorted catalogue with its own order the groups come from one
  // sort of the keys, for which the walkers make the sort keys as they go.
  const bool oneSort = FilesByOneSort();
  extscan::TScanWalk walk(Mask, Options, rootClass,
                          oneSort ? &extscan::DefaultGroupOrder(CaseSensitive) : nullptr);
  walk.MakeRoot(store_.AddFolder(aFolder), std::move(fd), st);
  walk.Run();
  // The catalogue owns the entries from here on, also if the merge fails.
  for (extscan::TScanWorker& wk : walk.Workers()) store_.Absorb(std::move(wk.Store));
  if (Options.Exclude || Options.ExcludeCaches)
    extscan::NoteExclusions(exclusions_, Options, walk.Root(), walk.Workers());
  extscan::MergeWalk(*this, walk.Root(), walk.Workers(), mergeShares, oneSort);
  if (Options.KeepTree || Options.KeepEntryFacts)
    extscan::KeepScanTree(*this, walk.Root(), walk.Workers(), Options.KeepEntryFacts);
  extscan::NoteUnreadable(*this, walk.Root());
  if (walk.Error()) std::rethrow_exception(walk.Error());
}

// The parallel folder walk behind THDsInfo::ScanFolder. Workers take folders
// from one shared stack, list each folder whole (getdents64), create one file
// entry per non-folder entry in listing order, note each entry's extension key
// in their key table and stat the entries without following links; the stats
// of big folders are shared out in chunks. Every folder node remembers where,
// between its own entries, each subfolder was listed, so the merge can replay
// the order of one depth-first walk.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "exclude/ExcludeRules.h"
#include "model/HCoreClasses.h"
#include "scan/KeyGroups.h"
#include "scan/KeyTable.h"
#include "scan/WorkerMeter.h"
#include "scan/WorkerPolicy.h"
#include "sys/FileDescriptor.h"

namespace extscan {

// What the export keeps of an entry's stat: its disk usage and link count.
inline TEntryFacts FactsOf(const struct stat& St) {
  return TEntryFacts::Of(static_cast<uint64_t>(St.st_blocks), St.st_nlink);
}

// What a folder of the walk holds only for walks that use it, in the same
// scratch store as its node: for a scan that keeps its tree, the folder's own
// stat and its entries' facts; with exclusion patterns, their state and what
// they left out of its listing. A plain scan makes none, so that its nodes
// stay as small as the walk needs.
struct TScanNodeExtra {
  TEntryFacts* Facts = nullptr;  // per item, when the scan keeps them
  int64_t Size = 0;              // the folder's own stat
  int64_t Mtime = 0;
  TEntryFacts Own{};
  // The anchored exclusion patterns' state for this folder's entries; null
  // when none of them can match here.
  uint64_t* ExcludeState = nullptr;
  // The entries the listing left out: [ExcludedBegin, ExcludedEnd) of the
  // listing worker's Excluded.
  uint32_t ExcludedBegin = 0;
  uint32_t ExcludedEnd = 0;
};

// One folder of the walk. Nodes live in the scratch store of the worker that
// listed their parent; the walk destroys them when it ends.
struct TScanNode {
  THScanDir* Dir = nullptr;  // kept by the catalogue: the entries point at it
  TScanNode* Parent = nullptr;
  TScanNode* FirstChild = nullptr;  // the subfolders in listing order, linked by Next
  TScanNode* Next = nullptr;
  TScanNodeExtra* Extra = nullptr;  // null in a plain scan
  dev_t Dev = 0;
  ino_t Ino = 0;
  THFileItem* Items = nullptr;
  void* KeySlots = nullptr;  // per item: key id in the listing worker's table, 16 or 32 bits
  uint32_t Pos = 0;          // the subfolder was listed before Parent->Items[Pos]
  uint32_t ItemCount = 0;
  int Error = 0;  // errno when the folder could not be opened or listed
  // errno of an entry the listing showed but that could not be stat'ed (the
  // folder may be read but not searched); set by whichever stat chunk met it.
  std::atomic<int> StatError{0};
  uint16_t Worker = 0;
  TFolderSkip Skip = TFolderSkip::None;
  bool CacheTagged = false;       // holds a cache directory tag: left out, its listing dropped
  bool ChildrenViaParent = true;  // the subfolders are opened relative to this folder
  bool HoldsForChildren = false;  // ... and it counts among the walk's holders
  bool WideKeySlots = false;  // 32-bit key ids (the worker may pass 65,535 keys in this listing)
  TFd Fd;
  std::atomic<int> Refs{0};  // the folder stays open while a task still needs it

  uint32_t KeySlot(uint32_t I) const {
    return WideKeySlots ? static_cast<const uint32_t*>(KeySlots)[I]
                        : static_cast<const uint16_t*>(KeySlots)[I];
  }
  void SetKeySlot(uint32_t I, uint32_t Key) {
    if (WideKeySlots)
      static_cast<uint32_t*>(KeySlots)[I] = Key;
    else
      static_cast<uint16_t*>(KeySlots)[I] = static_cast<uint16_t>(Key);
  }
};

// The getdents64 buffer of a worker.
struct TListingBuffer {
  std::unique_ptr<char[]> Data;
  size_t Size = 0;
  void Grow(size_t NewSize, size_t Keep);  // keeps the first Keep bytes
  void Free() {
    Data.reset();
    Size = 0;
  }
};

// What one worker thread builds.
struct TScanWorker {
  THFileStore Store;    // entries, names, folders: handed to the catalogue
  THFileStore Scratch;  // nodes and key ids: dropped after the merge
  TKeyTable Keys;
  TSortKeys SortKeys;  // by key id, when the walk was asked to make them
  TListingBuffer Listing;
  std::string Text;  // path and key buffer
  // What the exclusion patterns left out of this worker's listings.
  std::vector<TExcludedEntry> Excluded;
  std::vector<uint64_t> PatternHits;  // per pattern
  std::vector<uint64_t> ExcludeScratch;
  std::vector<uint64_t> ChildState;
  // Entries with more than one link and their inodes, when the scan keeps facts.
  std::vector<std::pair<const THFileItem*, uint64_t>> Linked;
};

// The attribute bits of a file entry from its name and mode.
int32_t EntryAttr(std::string_view Name, mode_t Mode);

class TScanWalk {
 public:
  // With SortKeysBy, every walker makes the sort key of each new key it meets.
  // Options.Threads > 0 fixes the worker count; 0 lets the worker policy
  // choose it, starting from the class of the root's file system.
  TScanWalk(std::string_view Mask, const TScanOptions& Options, TFsClass RootClass,
            const TGroupOrder* SortKeysBy = nullptr);
  ~TScanWalk();  // destroys the nodes (and closes any folder still open)
  TScanWalk(const TScanWalk&) = delete;
  TScanWalk& operator=(const TScanWalk&) = delete;

  // The root folder, already open.
  TScanNode* MakeRoot(THScanDir* Dir, TFd Fd, const struct stat& St);
  // Walks the whole tree from the root; returns when every worker is done.
  // The calling thread starts the workers and, while they run, looks at them
  // every period and follows the worker policy.
  void Run();

  TScanNode* Root() const { return root_; }
  std::vector<TScanWorker>& Workers() { return workers_; }
  // The first error a worker met (out of memory and the like), or null.
  std::exception_ptr Error() const { return error_; }

 private:
  struct TTask {
    TScanNode* Node;
    uint32_t Begin;
    uint32_t End;
    bool StatOnly;
  };
  // What the listing of one folder found.
  struct TListed {
    uint32_t Files = 0;
    uint32_t Subfolders = 0;
    THNameChunk Names;  // where the file names go
    size_t NameBytesLeft = 0;
    TScanNode* LastChild = nullptr;  // the subfolder listed last, to link the next one to
  };

  bool Cancelled() const;
  void Loop(size_t W);
  void RunTask(size_t W, const TTask& Task);
  // Ends a task's hold on its folder on every way out.
  class TFolderHold {
   public:
    TFolderHold(TScanWalk& Walk, TScanNode* Node) : walk_(Walk), node_(Node) {}
    ~TFolderHold() { walk_.Release(node_); }
    TFolderHold(const TFolderHold&) = delete;
    TFolderHold& operator=(const TFolderHold&) = delete;

   private:
    TScanWalk& walk_;
    TScanNode* node_;
  };
  void Release(TScanNode* Node);
  void CloseFolder(TScanNode* Node);

  // The steps of one folder task.
  void ListFolder(size_t W, TScanNode* Node);
  bool OpenFolder(TScanWorker& Wk, TScanNode* Node);
  TFd OpenSubfolder(int ParentFd, const char* Name);
  bool EntersFileSystem(TScanNode* Node);
  static bool IsOwnAncestor(const TScanNode* Node);
  size_t ReadListing(TScanWorker& Wk, TScanNode* Node);
  TListed FileEntries(size_t W, TScanNode* Node, size_t Used);
  void AddSubfolder(TScanWorker& Wk, TScanNode* Node, std::string_view Name, TListed& Listed);
  // False when a pattern leaves the file out.
  bool AddFile(TScanWorker& Wk, TScanNode* Node, std::string_view Name, const struct stat* St,
               TListed& Listed);
  // Whether a pattern leaves the subfolder out (noted then); if not, State
  // receives its entries' state of the anchored patterns, or stays null
  // (ScanExclusions.cpp, as the two below).
  bool ExcludedFolder(TScanWorker& Wk, TScanNode* Node, std::string_view Name, uint64_t*& State);
  // Whether a pattern leaves the entry out; if so it is noted.
  bool Excluded(TScanWorker& Wk, TScanNode* Node, std::string_view Name, std::string_view Key,
                bool Folder);
  bool HoldsCacheTag(const TScanNode* Node) const;
  void HandOut(TScanNode* Node, const TListed& Listed, uint32_t Chunk);
  void Fill(TScanWorker& Wk, TScanNode* Node, uint32_t I, const struct stat& St);
  TScanNode* NewNode(TScanWorker& Wk);
  void StatRange(size_t W, TScanNode* Node, uint32_t Begin, uint32_t End);
  static void SizeUnknown(TScanNode* Node, THFileItem& Item, int Error);

  // The threads (ScanThreads.cpp).
  bool StartWorkers(std::vector<std::thread>& Threads, size_t Count);
  void Steer(std::vector<std::thread>& Threads);

  bool Matches(const char* Name) const;
  void DestroyNodes();

  std::vector<TScanWorker> workers_;
  TScanOptions options_;
  const TGroupOrder* sortKeysBy_ = nullptr;
  const TExcludeRules* exclude_ = nullptr;  // null when there are no patterns
  bool extras_ = false;  // the nodes have their TScanNodeExtra: the tree is kept, or patterns
  bool matchAll_ = true;
  std::string mask_;
  TScanNode* root_ = nullptr;
  std::mutex mu_;
  std::condition_variable cv_;        // work on the stack, or the walk is over
  std::condition_variable finished_;  // the walk is over (for the steering thread)
  std::vector<TTask> stack_;
  size_t active_ = 0;
  bool done_ = false;
  std::atomic<bool> failed_{false};
  std::atomic<bool> remoteMet_{false};
  std::atomic<size_t> holders_{0};   // folders kept open for their subfolders
  std::atomic<uint64_t> closes_{0};  // folders closed so far
  size_t openBudget_ = 256;
  uint64_t openFilesLimit_ = 1024;
  int cores_ = 1;
  TFsClass rootClass_ = TFsClass::Local;
  std::unique_ptr<TWorkerMeter[]> meters_;  // one per worker
  std::atomic<uint32_t> statChunk_{
      kMaxStatChunk};  // a folder below the root is on a network or FUSE mount
  std::exception_ptr error_;
};

// Gathers what the walk left out, in the order of a depth-first walk, and
// unlinks the cache folders from the tree (ScanExclusions.cpp).
void NoteExclusions(TScanExclusions& Out, const TScanOptions& Options, TScanNode* Root,
                    const std::vector<TScanWorker>& Workers);

}  // namespace extscan

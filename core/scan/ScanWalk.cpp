#include "scan/ScanWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "scan/FileSystemKind.h"
#include "sys/Parallel.h"

namespace extscan {

namespace {

// The record getdents64 fills.
struct TLinuxDirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// Subfolders whose path may reach this length are opened relative to their
// parent, whatever the descriptors (the kernel refuses paths of PATH_MAX bytes).
constexpr uint32_t kPathLimit = 3072;
constexpr uint32_t kMaxNameBytes = 256;  // a name and the "/" after it
// Up to this share of the open-files limit, folders stay open for their
// subfolders, which are then opened relative to them; beyond, by path.
constexpr rlim_t kOpenBudgetDivisor = 4;

bool IsDotOrDotDot(const char* Name) {
  return Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0'));
}

// The stat of an entry without following links: 0 done, -1 gone (the entry
// vanished since the listing), else the errno of a stat that failed.
int StatEntry(int Fd, const char* Name, struct stat& St) {
  if (fstatat(Fd, Name, &St, AT_SYMLINK_NOFOLLOW) == 0) return 0;
  return errno == ENOENT ? -1 : errno;
}

// Ends a task's hold on its folder on every way out.
}  // namespace

int32_t EntryAttr(std::string_view Name, mode_t Mode) {
  int32_t attr = faArchive;
  if (!Name.empty() && Name[0] == '.') attr |= faHidden;
  if ((Mode & 0222) == 0) attr |= faReadOnly;
  if (!S_ISREG(Mode)) attr |= faNotRegular;
  return attr;
}

void TScanWalk::Fill(TScanWorker& Wk, TScanNode* Node, uint32_t I, const struct stat& St) {
  THFileItem& item = Node->Items[I];
  item.SetStat(St.st_size, St.st_mtim.tv_sec, EntryAttr(item.Name(), St.st_mode));
  if (!Node->Extra || !Node->Extra->Facts) return;
  Node->Extra->Facts[I] = FactsOf(St);
  if (St.st_nlink > 1) Wk.Linked.emplace_back(&item, St.st_ino);
}

TScanWalk::TScanWalk(std::string_view Mask, const TScanOptions& Options, TFsClass RootClass,
                     const TGroupOrder* SortKeysBy)
    : options_(Options), sortKeysBy_(SortKeysBy), rootClass_(RootClass) {
  if (Options.Exclude && !Options.Exclude->Empty()) exclude_ = Options.Exclude;
  extras_ = Options.KeepTree || Options.KeepEntryFacts || exclude_;
  matchAll_ = Mask.empty() || Mask == "*" || Mask == "*.*";
  if (!matchAll_) mask_ = std::string(Mask);
  struct rlimit rl;
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0) {
    openFilesLimit_ = rl.rlim_cur == RLIM_INFINITY ? UINT64_MAX : rl.rlim_cur;
    openBudget_ =
        static_cast<size_t>(std::min<uint64_t>(openFilesLimit_ / kOpenBudgetDivisor, SIZE_MAX));
  }
  cores_ = AvailableCpus();
  // Room for every worker the walk may start; those it does not start are
  // dropped when it ends.
  const size_t most = Options.Threads > 0
                          ? static_cast<size_t>(std::min(Options.Threads, kMaxWorkers))
                          : static_cast<size_t>(WorkerCap(openFilesLimit_));
  workers_.resize(std::max<size_t>(1, most));
  if (exclude_) {
    for (TScanWorker& wk : workers_) {
      wk.PatternHits.assign(exclude_->Count(), 0);
      wk.ExcludeScratch.assign(exclude_->ScratchWords() + 1, 0);
      wk.ChildState.assign(exclude_->StateWords() + 1, 0);
    }
  }
  meters_ = std::make_unique<TWorkerMeter[]>(workers_.size());
  statChunk_.store(RootClass == TFsClass::Slow ? kMinStatChunk : kMaxStatChunk,
                   std::memory_order_relaxed);
}

TScanWalk::~TScanWalk() { DestroyNodes(); }

void TScanWalk::DestroyNodes() {
  if (!root_) return;
  std::vector<TScanNode*> pending{root_};
  while (!pending.empty()) {
    TScanNode* n = pending.back();
    pending.pop_back();
    for (TScanNode* c = n->FirstChild; c; c = c->Next) pending.push_back(c);
    n->~TScanNode();  // the memory goes with the scratch stores
  }
  root_ = nullptr;
}

TScanNode* TScanWalk::MakeRoot(THScanDir* Dir, TFd Fd, const struct stat& St) {
  root_ = NewNode(workers_[0]);
  root_->Dir = Dir;
  root_->Fd = std::move(Fd);
  root_->Dev = St.st_dev;
  root_->Ino = St.st_ino;
  if (TScanNodeExtra* extra = root_->Extra) {
    extra->Size = St.st_size;
    extra->Mtime = St.st_mtim.tv_sec;
    extra->Own = FactsOf(St);
    if (exclude_ && exclude_->StateWords() > 0) {
      extra->ExcludeState = static_cast<uint64_t*>(workers_[0].Scratch.Allocate(
          exclude_->StateWords() * sizeof(uint64_t), alignof(uint64_t)));
      exclude_->RootState(extra->ExcludeState);
    }
  }
  return root_;
}

TScanNode* TScanWalk::NewNode(TScanWorker& Wk) {
  auto* node = new (Wk.Scratch.Allocate(sizeof(TScanNode), alignof(TScanNode))) TScanNode();
  if (extras_)
    node->Extra =
        new (Wk.Scratch.Allocate(sizeof(TScanNodeExtra), alignof(TScanNodeExtra))) TScanNodeExtra();
  return node;
}

bool TScanWalk::Cancelled() const {
  return failed_.load(std::memory_order_relaxed) ||
         (options_.Cancel && options_.Cancel->load(std::memory_order_relaxed));
}

void TScanWalk::Loop(size_t W) {
  TWorkerMeter& meter = meters_[W];
  for (;;) {
    TTask task;
    {
      std::unique_lock<std::mutex> lock(mu_);
      if (stack_.empty() && !done_) {
        meter.IdleBegins();
        cv_.wait(lock, [this] { return !stack_.empty() || done_; });
        meter.IdleEnds();
      }
      if (stack_.empty()) return;
      task = stack_.back();
      stack_.pop_back();
      // A chunk handed out when entries were cheaper: the rest goes back.
      const uint32_t chunk = statChunk_.load(std::memory_order_relaxed);
      if (task.StatOnly && task.End - task.Begin > chunk) {
        task.Node->Refs.fetch_add(1, std::memory_order_relaxed);
        stack_.push_back(TTask{task.Node, task.Begin + chunk, task.End, true});
        task.End = task.Begin + chunk;
        cv_.notify_one();
      }
      ++active_;
    }
    RunTask(W, task);
    std::lock_guard<std::mutex> lock(mu_);
    --active_;
    if (active_ == 0 && stack_.empty()) {
      done_ = true;
      cv_.notify_all();
      finished_.notify_all();
    }
  }
}

void TScanWalk::RunTask(size_t W, const TTask& Task) {
  try {
    if (Task.StatOnly) {
      TFolderHold hold(*this, Task.Node);
      if (!Cancelled()) StatRange(W, Task.Node, Task.Begin, Task.End);
    } else {
      ListFolder(W, Task.Node);
    }
  } catch (...) {
    // Out of memory or the like: stop the walk; the scan rethrows it once
    // the entries found so far are in the catalogue.
    std::lock_guard<std::mutex> lock(mu_);
    if (!error_) error_ = std::current_exception();
    failed_.store(true, std::memory_order_relaxed);
  }
}

void TScanWalk::Release(TScanNode* Node) {
  if (Node->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) CloseFolder(Node);
}

void TScanWalk::CloseFolder(TScanNode* Node) {
  if (!Node->Fd.IsOpen()) return;
  Node->Fd.Close();
  if (Node->HoldsForChildren) holders_.fetch_sub(1, std::memory_order_relaxed);
  closes_.fetch_add(1, std::memory_order_relaxed);
}

bool TScanWalk::Matches(const char* Name) const {
  return matchAll_ || fnmatch(mask_.c_str(), Name, 0) == 0;
}

void TScanWalk::ListFolder(size_t W, TScanNode* Node) {
  TScanWorker& wk = workers_[W];
  if (Node->Parent && !OpenFolder(wk, Node)) return;
  if (Cancelled()) {
    CloseFolder(Node);
    return;
  }
  Node->Refs.store(1, std::memory_order_relaxed);
  TFolderHold hold(*this, Node);
  Node->Worker = static_cast<uint16_t>(W);
  if (options_.Progress) {
    options_.Progress->Folders.fetch_add(1, std::memory_order_relaxed);
    options_.Progress->CurrentFolder.store(Node->Dir, std::memory_order_release);
  }
  const size_t used = ReadListing(wk, Node);
  const TListed listed = FileEntries(W, Node, used);
  if (options_.Progress)
    options_.Progress->Files.fetch_add(listed.Files, std::memory_order_relaxed);
  meters_[W].AddEntries(1);
  const uint32_t chunk = statChunk_.load(std::memory_order_relaxed);
  HandOut(Node, listed, chunk);
  if (!Cancelled()) StatRange(W, Node, 0, std::min(listed.Files, chunk));
}

// Creates the file entries (in listing order) and the subfolder nodes of a
// listing. The number of non-folder records sizes the arrays first.
TScanWalk::TListed TScanWalk::FileEntries(size_t W, TScanNode* Node, size_t Used) {
  TScanWorker& wk = workers_[W];
  const char* buf = wk.Listing.Data.get();
  uint32_t capacity = 0;
  size_t nameBytes = 0;  // of the non-folder records: sizes the names chunk
  bool tagged = false;   // lists a cache directory tag
  const bool lookForTag = options_.ExcludeCaches && Node->Parent;
  for (size_t off = 0; off < Used;) {
    const auto* d = reinterpret_cast<const TLinuxDirent64*>(buf + off);
    off += d->d_reclen;
    if (d->d_type == DT_DIR) continue;
    ++capacity;
    nameBytes += std::strlen(d->d_name) + 1;
    if (lookForTag && d->d_name[0] == 'C' && std::strcmp(d->d_name, kCacheTagName) == 0)
      tagged = true;
  }
  TListed listed;
  if (tagged && HoldsCacheTag(Node)) {
    // A cache folder: left out whole (the walk notes it with its parent).
    Node->CacheTagged = true;
    return listed;
  }
  TScanNodeExtra* extra = Node->Extra;
  if (extra) extra->ExcludedBegin = extra->ExcludedEnd = static_cast<uint32_t>(wk.Excluded.size());
  Node->Items = wk.Store.NewItems(capacity);
  if (options_.KeepEntryFacts && capacity) {
    extra->Facts = static_cast<TEntryFacts*>(
        wk.Store.Allocate(sizeof(TEntryFacts) * capacity, alignof(TEntryFacts)));
    std::memset(static_cast<void*>(extra->Facts), 0, sizeof(TEntryFacts) * capacity);
  }
  // Most walkers meet fewer than 65,536 keys: their key ids take 16 bits.
  Node->WideKeySlots = size_t{wk.Keys.Count()} + capacity > 0xFFFF;
  const size_t slotBytes = Node->WideKeySlots ? sizeof(uint32_t) : sizeof(uint16_t);
  Node->KeySlots = capacity ? wk.Scratch.Allocate(slotBytes * capacity, slotBytes) : nullptr;

  listed.NameBytesLeft = nameBytes;
  struct stat st;
  for (size_t off = 0; off < Used;) {
    const auto* d = reinterpret_cast<const TLinuxDirent64*>(buf + off);
    off += d->d_reclen;
    const char* name = d->d_name;
    if (IsDotOrDotDot(name) || !Matches(name)) continue;
    const std::string_view entry(name, std::strlen(name));
    if (d->d_type == DT_DIR) {
      AddSubfolder(wk, Node, entry, listed);
    } else if (d->d_type != DT_UNKNOWN) {
      AddFile(wk, Node, entry, nullptr, listed);
    } else {  // a file system that does not report entry types
      const int got = StatEntry(Node->Fd.Get(), name, st);
      if (got < 0) continue;
      if (got == 0 && S_ISDIR(st.st_mode))
        AddSubfolder(wk, Node, entry, listed);
      else if (AddFile(wk, Node, entry, got == 0 ? &st : nullptr, listed) && got > 0)
        SizeUnknown(Node, Node->Items[listed.Files - 1], got);
    }
  }
  Node->ItemCount = listed.Files;
  if (exclude_) extra->ExcludedEnd = static_cast<uint32_t>(wk.Excluded.size());
  return listed;
}

void TScanWalk::AddSubfolder(TScanWorker& Wk, TScanNode* Node, std::string_view Name,
                             TListed& Listed) {
  uint64_t* state = nullptr;
  if (exclude_ && ExcludedFolder(Wk, Node, Name, state)) return;
  TScanNode* child = NewNode(Wk);
  if (state) child->Extra->ExcludeState = state;
  child->Parent = Node;
  child->Pos = Listed.Files;
  child->Dir = Wk.Store.AddSubFolder(*Node->Dir, Name);
  (Listed.LastChild ? Listed.LastChild->Next : Node->FirstChild) = child;
  Listed.LastChild = child;
  ++Listed.Subfolders;
}

bool TScanWalk::AddFile(TScanWorker& Wk, TScanNode* Node, std::string_view Name,
                        const struct stat* St, TListed& Listed) {
  const std::string_view key = ExtensionKey(Name, Wk.Text);
  if (exclude_ && Excluded(Wk, Node, Name, key, false)) return false;
  uint16_t offset;
  const char* stored =
      Wk.Store.AddName(Listed.Names, Node->Dir, Name, Listed.NameBytesLeft, offset);
  Listed.NameBytesLeft -= std::min(Listed.NameBytesLeft, Name.size() + 1);
  THFileItem& item = Node->Items[Listed.Files];
  item = THFileItem(stored, offset, Name.size(), 0, 0, 0);
  if (St) Fill(Wk, Node, Listed.Files, *St);
  const uint32_t id = Wk.Keys.Intern(key);
  if (sortKeysBy_ && id == Wk.SortKeys.Count())
    Wk.SortKeys.Add(*sortKeysBy_, Wk.Text);  // a new key
  Node->SetKeySlot(Listed.Files, id);
  ++Listed.Files;
  return true;
}

// Puts the subfolders and the stat chunks beyond the first on the shared stack.
void TScanWalk::HandOut(TScanNode* Node, const TListed& Listed, uint32_t Chunk) {
  const uint32_t count = Listed.Files;
  const uint32_t chunks = count > Chunk ? (count + Chunk - 1) / Chunk : 1;
  const uint32_t added = Listed.Subfolders + chunks - 1;
  if (added == 0) return;
  // The folder stays open for its stat chunks, and for its subfolders as long
  // as fewer folders than the budget are kept open that way (or where the
  // subfolders' paths get too long to be opened by path).
  if (Listed.Subfolders > 0) {
    Node->HoldsForChildren = holders_.fetch_add(1, std::memory_order_relaxed) < openBudget_;
    if (!Node->HoldsForChildren) holders_.fetch_sub(1, std::memory_order_relaxed);
  }
  Node->ChildrenViaParent =
      Node->HoldsForChildren || Node->Dir->PrefixLen + kMaxNameBytes >= kPathLimit;
  const uint32_t holders = Node->ChildrenViaParent ? Listed.Subfolders : 0;
  Node->Refs.fetch_add(static_cast<int>(holders + chunks - 1), std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(mu_);
  for (uint32_t c = chunks - 1; c >= 1; --c)
    stack_.push_back(TTask{Node, c * Chunk, std::min(count, (c + 1) * Chunk), true});
  // Reverse order, so the first subfolder is taken next (depth-first locality).
  const size_t base = stack_.size();
  for (TScanNode* ch = Node->FirstChild; ch; ch = ch->Next)
    stack_.push_back(TTask{ch, 0, 0, false});
  std::reverse(stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
  if (added >= workers_.size())
    cv_.notify_all();
  else
    for (uint32_t k = 0; k < added; ++k) cv_.notify_one();
}

void TScanWalk::StatRange(size_t W, TScanNode* Node, uint32_t Begin, uint32_t End) {
  TWorkerMeter& meter = meters_[W];
  struct stat st;
  for (uint32_t i = Begin; i < End; ++i) {
    meter.AddEntries(1);
    THFileItem& item = Node->Items[i];
    if (item.IsFiled()) continue;  // stat'ed while listing
    const int got = StatEntry(Node->Fd.Get(), item.Name().data(), st);
    if (got < 0) continue;  // vanished
    if (got > 0) {
      SizeUnknown(Node, item, got);
    } else if (!S_ISDIR(st.st_mode)) {  // a folder now: it was not one when listed
      Fill(workers_[W], Node, i, st);
    }
  }
}

// An entry the listing shows but that cannot be stat'ed (its folder may be
// read but not searched, or the file system failed): filed from the listing
// alone, its size unknown, and its folder noted with the error.
void TScanWalk::SizeUnknown(TScanNode* Node, THFileItem& Item, int Error) {
  Item.SetStat(0, 0, EntryAttr(Item.Name(), S_IFREG | 0644) | faSizeUnknown);
  int none = 0;
  Node->StatError.compare_exchange_strong(none, Error, std::memory_order_relaxed);
}

}  // namespace extscan

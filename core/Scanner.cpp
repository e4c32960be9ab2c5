// The folder scan: a parallel walk whose result is merged so that the
// catalogue is exactly what one depth-first walk in listing order gives.
//
// Workers list folders (getdents64), create one compact file entry per
// non-folder entry and stat them (fstatat, never following links); big
// folders have their stats shared out in chunks. Every folder node remembers
// where, between its own entries, each subfolder was listed. When the walk is
// over, one pass through the node tree in that order assigns groups and files.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numeric>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "Collation.h"
#include "HCoreClasses.h"

namespace {

struct LinuxDirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

struct Node {
  THScanDir* dir = nullptr;  // persistent: the entries point at it
  Node* parent = nullptr;
  Node* firstChild = nullptr;
  Node* lastChild = nullptr;
  Node* next = nullptr;
  uint32_t pos = 0;           // the subfolder was listed before parent->items[pos]
  const char* name = nullptr; // entry name, for openat relative to the parent
  dev_t dev = 0;
  ino_t ino = 0;
  THFileItem* items = nullptr;
  uint32_t* keySlots = nullptr;  // per item: key id in the listing worker's table
  uint32_t nitems = 0;
  uint16_t worker = 0;
  bool viaParent = false;  // path too long to open by name: opened relative to the parent
  int fd = -1;
  std::atomic<int> refs{0};  // the fd stays open while a task still needs it
};

// Exact (already lower-cased) extension keys met by one worker.
class KeyTable {
 public:
  KeyTable() : slots_(256, kEmpty) {}
  uint32_t Intern(std::string_view key) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(h) & mask;
    while (slots_[i] != kEmpty) {
      const uint32_t id = slots_[i];
      if (hashes_[id] == h && keys_[id] == key) return id;
      i = (i + 1) & mask;
    }
    const uint32_t id = static_cast<uint32_t>(keys_.size());
    keys_.emplace_back(key);
    hashes_.push_back(h);
    slots_[i] = id;
    if (keys_.size() * 2 > slots_.size()) Grow();
    return id;
  }
  const std::vector<std::string>& Keys() const { return keys_; }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  void Grow() {
    std::vector<uint32_t> bigger(slots_.size() * 2, kEmpty);
    const size_t mask = bigger.size() - 1;
    for (uint32_t id = 0; id < keys_.size(); ++id) {
      size_t i = static_cast<size_t>(hashes_[id]) & mask;
      while (bigger[i] != kEmpty) i = (i + 1) & mask;
      bigger[i] = id;
    }
    slots_.swap(bigger);
  }
  std::vector<uint32_t> slots_;
  std::vector<std::string> keys_;
  std::vector<uint64_t> hashes_;
};

struct Worker {
  THFileStore store;    // entries, names, folders: handed to the catalogue
  THFileStore scratch;  // nodes and key ids: dropped after the merge
  KeyTable keys;
  std::vector<char> dirents;
  std::string lowered;
};

struct Task {
  Node* node;
  uint32_t begin;
  uint32_t end;
  bool statOnly;
};

constexpr uint32_t kStatChunk = 1024;
// Subfolders whose path is at least this long are opened relative to their
// parent instead of by path (the kernel refuses paths of PATH_MAX bytes).
constexpr uint32_t kPathLimit = 3072;

int AvailableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n ? static_cast<int>(n) : 1;
}

// Opens a subfolder relative to its parent, never through a link. When the
// process is out of descriptors the other workers are closing theirs, so the
// open is retried rather than the folder skipped.
int OpenSubfolder(int parentFd, const char* name) {
  for (int attempt = 0;; ++attempt) {
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || attempt == 2000) return fd;
    usleep(500);
  }
}

// Lets the walk keep as many folders open as the hard limit allows.
void RaiseDescriptorLimit() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
      rl.rlim_cur = rl.rlim_max;
      setrlimit(RLIMIT_NOFILE, &rl);
    }
  });
}

class Walk {
 public:
  Walk(int threads, std::string_view mask, const TScanOptions& options)
      : workers_(static_cast<size_t>(threads)), options_(options) {
    matchAll_ = mask.empty() || mask == "*" || mask == "*.*";
    if (!matchAll_) mask_ = std::string(mask);
  }

  std::vector<Worker>& Workers() { return workers_; }
  std::exception_ptr Error() const { return error_; }

  Node* MakeRoot(THScanDir* dir, int fd, const struct stat& st) {
    Node* root = new (workers_[0].scratch.Allocate(sizeof(Node), alignof(Node))) Node();
    root->dir = dir;
    root->fd = fd;
    root->dev = st.st_dev;
    root->ino = st.st_ino;
    return root;
  }

  void Run(Node* root) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stack_.push_back(Task{root, 0, 0, false});
    }
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers_.size(); ++w) {
      try {
        threads.emplace_back([this, w] { Loop(w); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: walk with those there are
      }
    }
    Loop(0);
    for (auto& t : threads) t.join();
  }

 private:
  bool Cancelled() const {
    return failed_.load(std::memory_order_relaxed) ||
           (options_.Cancel && options_.Cancel->load(std::memory_order_relaxed));
  }

  void Loop(size_t w) {
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> lock(mu_);
        cv_.wait(lock, [this] { return !stack_.empty() || done_; });
        if (stack_.empty()) return;
        task = stack_.back();
        stack_.pop_back();
        ++active_;
      }
      try {
        if (task.statOnly)
          StatChunk(task.node, task.begin, task.end);
        else
          ListFolder(w, task.node);
      } catch (...) {
        // Out of memory or the like: stop the walk; the scan rethrows it
        // once the entries found so far are in the catalogue.
        std::lock_guard<std::mutex> lock(mu_);
        if (!error_) error_ = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
      }
      {
        std::lock_guard<std::mutex> lock(mu_);
        --active_;
        if (active_ == 0 && stack_.empty()) {
          done_ = true;
          cv_.notify_all();
        }
      }
    }
  }

  static void Release(Node* node) {
    if (node->refs.fetch_sub(1, std::memory_order_acq_rel) == 1 && node->fd >= 0) {
      close(node->fd);
      node->fd = -1;
    }
  }

  bool Matches(const char* name) const {
    return matchAll_ || fnmatch(mask_.c_str(), name, 0) == 0;
  }

  static int32_t FileAttr(const char* name, mode_t mode) {
    int32_t attr = 32;
    if (name[0] == '.') attr |= 2;
    if ((mode & 0222) == 0) attr |= 1;
    return attr;
  }

  static void Fill(THFileItem& item, const char* name, const struct stat& st) {
    item.SetStat(st.st_size, st.st_mtim.tv_sec, FileAttr(name, st.st_mode));
  }

  void StatRange(Node* node, uint32_t begin, uint32_t end) {
    struct stat st;
    for (uint32_t i = begin; i < end; ++i) {
      THFileItem& item = node->items[i];
      if (item.IsFiled()) continue;  // stat'ed while listing
      const char* name = item.Name().data();
      if (fstatat(node->fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
      if (S_ISDIR(st.st_mode)) continue;  // became a folder after the listing
      Fill(item, name, st);
    }
  }

  void StatChunk(Node* node, uint32_t begin, uint32_t end) {
    if (!Cancelled()) StatRange(node, begin, end);
    Release(node);
  }

  void ListFolder(size_t w, Node* node) {
    Worker& wk = workers_[w];
    if (node->parent) {
      if (node->viaParent) {
        if (!Cancelled()) node->fd = OpenSubfolder(node->parent->fd, node->name);
        Release(node->parent);
      } else if (!Cancelled()) {
        // By its path, so the parent need not stay open for its subfolders.
        std::string& path = wk.lowered;
        path.assign(node->dir->Prefix, node->dir->PrefixLen - 1);  // without the added "/"
        node->fd = OpenSubfolder(AT_FDCWD, path.c_str());
      }
      if (node->fd < 0) return;
      struct stat st;
      if (fstat(node->fd, &st) != 0) {
        close(node->fd);
        node->fd = -1;
        return;
      }
      node->dev = st.st_dev;
      node->ino = st.st_ino;
      for (const Node* a = node->parent; a; a = a->parent) {
        if (a->dev == node->dev && a->ino == node->ino) {  // a mount loop back to an ancestor
          close(node->fd);
          node->fd = -1;
          return;
        }
      }
    }
    if (Cancelled()) {
      close(node->fd);
      node->fd = -1;
      return;
    }
    node->refs.store(1, std::memory_order_relaxed);
    node->worker = static_cast<uint16_t>(w);
    if (options_.Progress) {
      options_.Progress->Folders.fetch_add(1, std::memory_order_relaxed);
      options_.Progress->CurrentFolder.store(node->dir, std::memory_order_release);
    }

    // Read the whole listing first: the number of entries sizes the arrays.
    std::vector<char>& buf = wk.dirents;
    if (buf.size() < (256u << 10)) buf.resize(256u << 10);
    size_t used = 0;
    for (;;) {
      if (buf.size() - used < (64u << 10)) buf.resize(buf.size() * 2);
      const long n = syscall(SYS_getdents64, node->fd, buf.data() + used, buf.size() - used);
      if (n <= 0) break;  // end, or a listing that failed midway
      used += static_cast<size_t>(n);
    }

    uint32_t capacity = 0;
    for (size_t off = 0; off < used;) {
      const auto* d = reinterpret_cast<const LinuxDirent64*>(buf.data() + off);
      off += d->d_reclen;
      if (d->d_type != DT_DIR) ++capacity;
    }
    node->items = wk.store.NewItems(capacity);
    node->keySlots =
        capacity ? static_cast<uint32_t*>(wk.scratch.Allocate(sizeof(uint32_t) * capacity, 4)) : nullptr;

    uint32_t count = 0;
    uint32_t children = 0;
    uint32_t holders = 0;  // subfolders that will open relative to this folder
    struct stat st;
    for (size_t off = 0; off < used;) {
      const auto* d = reinterpret_cast<const LinuxDirent64*>(buf.data() + off);
      off += d->d_reclen;
      const char* name = d->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      if (!Matches(name)) continue;
      bool isDir = d->d_type == DT_DIR;
      bool statted = false;
      if (d->d_type == DT_UNKNOWN) {  // file systems that do not report types
        if (fstatat(node->fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        isDir = S_ISDIR(st.st_mode);
        statted = true;
      }
      const size_t len = std::strlen(name);
      if (isDir) {
        Node* child = new (wk.scratch.Allocate(sizeof(Node), alignof(Node))) Node();
        child->parent = node;
        child->pos = count;
        child->name = wk.scratch.CopyText({name, len});
        child->dir = wk.store.AddSubFolder(*node->dir, {name, len});
        child->viaParent = child->dir->PrefixLen >= kPathLimit;
        if (child->viaParent) ++holders;
        if (node->lastChild)
          node->lastChild->next = child;
        else
          node->firstChild = child;
        node->lastChild = child;
        ++children;
        continue;
      }
      const char* stored = wk.store.CopyText({name, len});
      THFileItem& item = node->items[count];
      item = THFileItem(node->dir, stored, static_cast<uint16_t>(std::min<size_t>(len, 0xFFFF)), 0, 0, 0);
      if (statted) Fill(item, stored, st);
      // The extension key: from the last dot, ASCII letters lower-cased.
      const char* dot = static_cast<const char*>(memrchr(stored, '.', len));
      std::string& key = wk.lowered;
      key.clear();
      if (dot) {
        key.assign(dot, stored + len);
        for (char& c : key)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      node->keySlots[count] = wk.keys.Intern(key);
      ++count;
    }
    node->nitems = count;
    if (options_.Progress) options_.Progress->Files.fetch_add(count, std::memory_order_relaxed);

    // Hand out the subfolders and the stat chunks, then do the first chunk here.
    const uint32_t chunks = count > kStatChunk ? (count + kStatChunk - 1) / kStatChunk : 1;
    if (children + chunks > 1) {
      node->refs.fetch_add(static_cast<int>(holders + chunks - 1), std::memory_order_relaxed);
      std::lock_guard<std::mutex> lock(mu_);
      for (uint32_t c = chunks - 1; c >= 1; --c)
        stack_.push_back(Task{node, c * kStatChunk, std::min(count, (c + 1) * kStatChunk), true});
      // Reverse order, so the first subfolder is taken next (depth-first locality).
      const size_t base = stack_.size();
      for (Node* ch = node->firstChild; ch; ch = ch->next) stack_.push_back(Task{ch, 0, 0, false});
      std::reverse(stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
      const uint32_t added = children + chunks - 1;
      if (added >= workers_.size())
        cv_.notify_all();
      else
        for (uint32_t k = 0; k < added; ++k) cv_.notify_one();
    }
    if (!Cancelled()) StatRange(node, 0, std::min(count, kStatChunk));
    Release(node);
  }

  std::vector<Worker> workers_;
  TScanOptions options_;
  bool matchAll_ = true;
  std::string mask_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Task> stack_;
  size_t active_ = 0;
  bool done_ = false;
  std::atomic<bool> failed_{false};
  std::exception_ptr error_;
};

// The walk order as runs of consecutive entries of one folder.
struct Segment {
  Node* node;
  uint32_t begin;
  uint32_t end;
};

std::vector<Segment> WalkOrderSegments(Node* root) {
  std::vector<Segment> out;
  struct Frame {
    Node* node;
    uint32_t i;
    Node* child;
  };
  std::vector<Frame> stack;
  stack.push_back({root, 0, root->firstChild});
  while (!stack.empty()) {
    Frame& fr = stack.back();
    const uint32_t stop = fr.child ? fr.child->pos : fr.node->nitems;
    if (fr.i < stop) {
      out.push_back({fr.node, fr.i, stop});
      fr.i = stop;
    }
    if (fr.child) {
      Node* c = fr.child;
      fr.child = c->next;
      stack.push_back({c, 0, c->firstChild});
      continue;
    }
    stack.pop_back();
  }
  return out;
}

// Visits every filed entry in depth-first listing order.
template <typename F>
void ForEachInWalkOrder(Node* root, F&& f) {
  for (const Segment& sg : WalkOrderSegments(root))
    for (uint32_t i = sg.begin; i < sg.end; ++i)
      if (sg.node->items[i].IsFiled()) f(sg.node, i);
}

using ExactIds = std::vector<std::vector<uint32_t>>;  // per worker: local key slot -> exact key id

// Into a catalogue that already holds groups, or is not sorted: every new key
// is looked up and added in the order the walk first met it, as one walk
// filing file after file would do.
void MergeKeyByKey(THDsInfo& ds, Node* root, const ExactIds& exactId,
                   const std::vector<const std::string*>& exactKeys) {
  constexpr uint32_t kUnseen = 0xFFFFFFFFu;
  std::vector<uint32_t> firstSeen(exactKeys.size(), kUnseen);
  std::vector<uint32_t> seenOrder;
  std::vector<uint32_t> perKey(exactKeys.size(), 0);
  ForEachInWalkOrder(root, [&](Node* n, uint32_t i) {
    const uint32_t id = exactId[n->worker][n->keySlots[i]];
    if (firstSeen[id] == kUnseen) {
      firstSeen[id] = static_cast<uint32_t>(seenOrder.size());
      seenOrder.push_back(id);
    }
    ++perKey[id];
  });
  std::vector<THExtInfo*> groupOf(exactKeys.size(), nullptr);
  for (const uint32_t id : seenOrder) {
    const std::string& key = *exactKeys[id];
    const int32_t index = ds.IndexOf(key);
    if (index >= 0) {
      groupOf[id] = ds.Items(index);
      continue;
    }
    auto g = std::make_unique<THExtInfo>();
    g->Ext = key;
    THExtInfo* raw = g.get();
    const int32_t at = ds.Add(g);
    groupOf[id] = g ? ds.Items(at) : raw;  // a refused group is not ours to keep
  }
  std::unordered_map<THExtInfo*, size_t> extra;
  for (const uint32_t id : seenOrder) extra[groupOf[id]] += perKey[id];
  for (auto& [g, n] : extra) g->FileList.reserve(g->FileList.size() + n);
  ForEachInWalkOrder(root, [&](Node* n, uint32_t i) {
    groupOf[exactId[n->worker][n->keySlots[i]]]->FileList.push_back(&n->items[i]);
  });
}

// Into an empty sorted catalogue: inserting one key at a time would move the
// list once per new key, so the groups come from one sort of the keys by
// their collation keys instead. Keys that compare equal share a group named
// by the key the walk met first; the result is the same as key by key.
void MergeIntoEmptySortedCatalogue(THDsInfo& ds, Node* root, std::vector<Worker>& workers,
                                   const ExactIds& exactId,
                                   const std::vector<const std::string*>& exactKeys, int threads) {
  const size_t nkeys = exactKeys.size();
  const auto& coll = extscan::DefaultCollator(ds.CaseSensitive);
  std::vector<std::string> sortKeys(nkeys);
  for (size_t id = 0; id < nkeys; ++id) sortKeys[id] = coll.SortKey(*exactKeys[id]);
  std::vector<uint32_t> order(nkeys);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return sortKeys[a] < sortKeys[b]; });

  // Group index of every exact key; keys that compare equal share one.
  std::vector<uint32_t> groupOfKey(nkeys);
  uint32_t ngroups = 0;
  for (size_t k = 0; k < nkeys; ++k) {
    if (k == 0 || sortKeys[order[k]] != sortKeys[order[k - 1]]) ++ngroups;
    groupOfKey[order[k]] = ngroups - 1;
  }
  // The same per worker, straight from the worker's own key slots.
  std::vector<std::vector<uint32_t>> groupOfSlot(workers.size());
  for (size_t w = 0; w < workers.size(); ++w)
    for (uint32_t id : exactId[w]) groupOfSlot[w].push_back(groupOfKey[id]);

  // The walk order as runs of entries of one folder, cut into one share per
  // thread of about the same number of entries.
  std::vector<Segment> segments = WalkOrderSegments(root);
  const size_t shares = static_cast<size_t>(std::max(1, threads));
  std::vector<size_t> cut(shares + 1, segments.size());
  {
    size_t total = 0;
    for (const Segment& sg : segments) total += sg.end - sg.begin;
    size_t acc = 0, next = 1;
    cut[0] = 0;
    for (size_t i = 0; i < segments.size() && next < shares; ++i) {
      acc += segments[i].end - segments[i].begin;
      while (next < shares && acc * shares >= total * next) cut[next++] = i + 1;
    }
  }
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  // Per share: entries per group, and the key of the share's first entry of
  // each group (the group is named by the key the walk met first).
  std::vector<std::vector<uint32_t>> counts(shares, std::vector<uint32_t>(ngroups, 0));
  std::vector<std::vector<uint32_t>> firstKey(shares, std::vector<uint32_t>(ngroups, kNone));
  auto inParallel = [shares](auto&& body) {
    std::vector<std::thread> pool;
    size_t t = 1;
    for (; t < shares; ++t) {
      try {
        pool.emplace_back(body, t);
      } catch (const std::system_error&) {
        break;
      }
    }
    for (size_t rest = t; rest < shares; ++rest) body(rest);  // shares no thread took
    body(size_t{0});
    for (auto& th : pool) th.join();
  };
  inParallel([&](size_t t) {
    std::vector<uint32_t>& cnt = counts[t];
    std::vector<uint32_t>& first = firstKey[t];
    for (size_t i = cut[t]; i < cut[t + 1]; ++i) {
      const Segment& sg = segments[i];
      const Node* n = sg.node;
      const uint32_t* toGroup = groupOfSlot[n->worker].data();
      const uint32_t* toKey = exactId[n->worker].data();
      for (uint32_t k = sg.begin; k < sg.end; ++k) {
        if (!n->items[k].IsFiled()) continue;
        const uint32_t g = toGroup[n->keySlots[k]];
        if (cnt[g]++ == 0) first[g] = toKey[n->keySlots[k]];
      }
    }
  });

  std::vector<std::unique_ptr<THExtInfo>> groups(ngroups);
  for (uint32_t g = 0; g < ngroups; ++g) {
    size_t total = 0;
    uint32_t name = kNone;
    for (size_t t = 0; t < shares; ++t) {
      const uint32_t c = counts[t][g];
      counts[t][g] = static_cast<uint32_t>(total);  // now the share's first position
      total += c;
      if (name == kNone && c > 0) name = firstKey[t][g];
    }
    if (total == 0) continue;  // every file of the key vanished before its stat
    groups[g] = std::make_unique<THExtInfo>();
    groups[g]->Ext = *exactKeys[name];
    groups[g]->FileList.resize(total);
  }
  inParallel([&](size_t t) {
    std::vector<uint32_t>& pos = counts[t];
    for (size_t i = cut[t]; i < cut[t + 1]; ++i) {
      const Segment& sg = segments[i];
      Node* n = sg.node;
      const uint32_t* toGroup = groupOfSlot[n->worker].data();
      for (uint32_t k = sg.begin; k < sg.end; ++k) {
        if (!n->items[k].IsFiled()) continue;
        const uint32_t g = toGroup[n->keySlots[k]];
        groups[g]->FileList[pos[g]++] = &n->items[k];
      }
    }
  });

  ds.ExtList.reserve(ngroups);
  for (auto& g : groups)
    if (g) ds.ExtList.push_back(std::move(g));
}

}  // namespace

void THDsInfo::Scan(const std::string& aFolder, const TScanOptions& Options) {
  Folder = aFolder;
  ScanFolder("*.*", Folder, Options);
}

void THDsInfo::ScanFolder(std::string_view Mask, const std::string& aFolder,
                          const TScanOptions& Options) {
  struct stat st;
  if (aFolder.empty() || stat(aFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  const int fd = open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return;
  }

  RaiseDescriptorLimit();
  const int threads = Options.Threads > 0 ? Options.Threads : AvailableCpus();
  Walk walk(std::min(threads, 256), Mask, Options);
  Node* root = walk.MakeRoot(store_.AddFolder(aFolder), fd, st);
  walk.Run(root);
  std::vector<Worker>& workers = walk.Workers();
  // The catalogue owns the entries from here on, also if the merge fails.
  for (Worker& wk : workers) store_.Absorb(std::move(wk.store));

  // The exact keys of all workers, interned once.
  std::vector<std::vector<uint32_t>> exactId(workers.size());
  std::unordered_map<std::string, uint32_t> exactIndex;
  std::vector<const std::string*> exactKeys;
  for (size_t w = 0; w < workers.size(); ++w) {
    for (const std::string& k : workers[w].keys.Keys()) {
      auto it = exactIndex.emplace(k, static_cast<uint32_t>(exactKeys.size())).first;
      if (it->second == exactKeys.size()) exactKeys.push_back(&it->first);
      exactId[w].push_back(it->second);
    }
  }
  // The one-sort build stands in for Find, InsertItem and CompareStrings, so
  // it is only taken where those are the catalogue's own.
  if (Sorted && Count() == 0 && Duplicates == 0 && typeid(*this) == typeid(THDsInfo))
    MergeIntoEmptySortedCatalogue(*this, root, workers, exactId, exactKeys, std::min(threads, 64));
  else
    MergeKeyByKey(*this, root, exactId, exactKeys);
  if (walk.Error()) std::rethrow_exception(walk.Error());
}

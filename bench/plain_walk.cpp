// plain_walk: the floor a full scan is measured against. Walks a tree with
// one thread per core (getdents64 + fstatat without following links, folders
// handed out from one shared stack), sums the sizes and keeps nothing else:
// no names, no groups, no order.
//
// usage: plain_walk [--threads N] DIR    prints "FILES files BYTES bytes"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Mirrors the variable-length records getdents64 writes into the buffer, so the walk steps by
// reclen, not by sizeof.
struct Dirent64 {
  uint64_t ino;
  int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[];
};

std::mutex mu;
std::condition_variable cv;
std::vector<std::string> pending;
// Folders taken off pending but not yet finished, guarded by mu. An empty stack alone doesn't end
// the walk, since a busy worker may still push subfolders.
int busy = 0;
bool finished = false;
std::atomic<long long> files{0}, bytes{0};

void Work() {
  std::vector<char> buf(256 << 10);
  std::vector<std::string> subfolders;
  for (;;) {
    std::string folder;
    {
      std::unique_lock<std::mutex> lock(mu);
      cv.wait(lock, [] { return !pending.empty() || finished; });
      if (pending.empty()) return;
      folder = std::move(pending.back());
      pending.pop_back();
      ++busy;
    }
    long long n = 0, sum = 0;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that can't be opened adds nothing but still reaches the bookkeeping below; skipping
    // that would leave busy above zero and the other workers waiting forever.
    if (fd >= 0) {
      for (;;) {
        const long got = syscall(SYS_getdents64, fd, buf.data(), buf.size());
        if (got <= 0) break;
        for (long off = 0; off < got;) {
          const auto* d = reinterpret_cast<const Dirent64*>(buf.data() + off);
          off += d->reclen;
          const char* name = d->name;
          // Following "." or ".." would queue the same folders again without end.
          if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
          struct stat st;
          // A known folder needs no stat. File systems may report DT_UNKNOWN, so the mode is
          // checked again after fstatat.
          if (d->type == DT_DIR) {
            subfolders.push_back(folder + "/" + name);
          } else if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode)) {
              subfolders.push_back(folder + "/" + name);
            } else {
              // Everything but folders counts here, a symlink with the length of its target path.
              sum += st.st_size;
              ++n;
            }
          }
        }
      }
      close(fd);
    }
    files += n;
    bytes += sum;
    std::lock_guard<std::mutex> lock(mu);
    for (auto& s : subfolders) pending.push_back(std::move(s));
    subfolders.clear();
    --busy;
    // Tested only after the subfolders are pushed, under the same lock, so no worker can see a
    // false end.
    if (busy == 0 && pending.empty()) finished = true;
    cv.notify_all();
  }
}

}  // namespace

int main(int argc, char** argv) {
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  const char* dir = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
      threads = std::atoi(argv[++i]);
    else
      dir = argv[i];
  }
  // atoi yields 0 for text that isn't a number, which ends here too.
  if (!dir || threads < 1) {
    std::fprintf(stderr, "usage: plain_walk [--threads N] DIR\n");
    return 2;
  }
  // Queued before any worker starts, so it needs no lock or notify.
  pending.emplace_back(dir);
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) pool.emplace_back(Work);
  for (auto& t : pool) t.join();
  std::printf("%lld files %lld bytes\n", files.load(), bytes.load());
  return 0;
}

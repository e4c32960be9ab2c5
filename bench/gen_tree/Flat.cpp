// Writes gen_tree's flat shapes (one-ext, distinct-ext): folders d0000 ... handed out to
// the threads one at a time, each filled with its share of empty files.

#include "Flat.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gen_tree {

// Threads claim folder numbers from a shared atomic counter, so each folder is filled by one
// thread and file numbers follow from the folder number alone. Failures that are reported go into
// `error` under a mutex, a later one replacing an earlier one. The result is just whether `error`
// is empty, so the caller must pass it in empty.
bool write_flat(int rootfd, uint64_t n_files, bool distinct, uint64_t threads, std::string& error) {
  // Rounds up: 2500 files need 3 folders, 0 files need none.
  const uint64_t folders = (n_files + kFlatFolderFiles - 1) / kFlatFolderFiles;
  std::atomic<uint64_t> next{0};
  std::mutex error_mutex;
  auto work = [&] {
    char name[64];
    for (uint64_t f; (f = next.fetch_add(1)) < folders;) {
      std::snprintf(name, sizeof name, "d%04llu", (unsigned long long)f);
      if (mkdirat(rootfd, name, 0755) != 0 && errno != EEXIST) {
        std::lock_guard<std::mutex> lock(error_mutex);
        error = std::string("mkdir ") + name + ": " + std::strerror(errno);
        return;
      }
      const int dfd = openat(rootfd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dfd < 0) return;
      // The last folder may be short: with 2500 files, folder 2 covers 2000 to 2499.
      const uint64_t end = std::min(n_files, (f + 1) * kFlatFolderFiles);
      for (uint64_t i = f * kFlatFolderFiles; i < end; ++i) {
        // `name` can be reused here because the folder is now reached through `dfd`.
        if (distinct)
          std::snprintf(name, sizeof name, "f.e%07llu", (unsigned long long)i);
        else
          std::snprintf(name, sizeof name, "f%07llu.txt", (unsigned long long)i);
        const int fd = openat(dfd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
          std::lock_guard<std::mutex> lock(error_mutex);
          error = std::string("create ") + name + ": " + std::strerror(errno);
          // Leaves only this folder; `dfd` is still closed and the thread claims another.
          break;
        }
        close(fd);
      }
      close(dfd);
    }
  };
  std::vector<std::thread> pool;
  for (uint64_t t = 0; t < threads; ++t) pool.emplace_back(work);
  // The workers hold references to these locals, and `error` is read below without the lock, so
  // all must finish first.
  for (auto& t : pool) t.join();
  return error.empty();
}

}  // namespace gen_tree

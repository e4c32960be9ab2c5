// Writes gen_tree's mixed tree from its plan: the folders, then every folder's entries
// (regular files with sparse sizes, symlinks to files, to folders and dangling ones),
// spread over writer threads so that each folder is written by one thread only. What a
// folder holds depends on the seed and the folder's index, never on the threads.
#pragma once

#include "Plan.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace gen_tree {

struct Counts {
  uint64_t regular = 0;
  uint64_t link_file = 0;
  uint64_t link_folder = 0;
  uint64_t link_dangling = 0;
  uint64_t bytes = 0;  // apparent size of regular files plus link lengths
  void add(const Counts& o) {
    regular += o.regular;
    link_file += o.link_file;
    link_folder += o.link_folder;
    link_dangling += o.link_dangling;
    bytes += o.bytes;
  }
};

struct Failure {
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::string message;
  void set(const std::string& what, const std::string& path, int err) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!failed.exchange(true)) message = what + " " + path + ": " + std::strerror(err);
  }
};

// Readable path for messages: control characters and non-ASCII bytes shown as \xHH.
std::string printable(std::string_view s);

// Makes the planned folders below rootfd, then fills them, with `threads` writer threads.
// With `force`, entries already there are replaced. Stops at the first failure.
Counts write_tree(int rootfd, const Plan& plan, uint64_t seed, uint64_t threads, bool force,
                  Failure& failure);

}  // namespace gen_tree

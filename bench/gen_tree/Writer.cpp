// Writes gen_tree's mixed tree: the per-folder content (names, sizes, symlink targets,
// all drawn from the folder's own random stream) and the thread scheduling around it.

#include "Writer.h"

#include "Names.h"
#include "Random.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gen_tree {

std::string printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out;
}

namespace {

uint64_t pick_size(SplitMix64& r) {
  uint64_t v = r.below(100000);
  auto in_bits = [&r](unsigned lo_bits, unsigned hi_bits) {
    unsigned b = unsigned(r.between(lo_bits, hi_bits));
    uint64_t lo = uint64_t(1) << (b - 1);
    return lo + r.below(lo);
  };
  if (v < 4000) return 0;
  if (v < 90000) return in_bits(1, 20);   // 1 B .. 1 MiB
  if (v < 99800) return in_bits(21, 28);  // 1 MiB .. 256 MiB
  if (v < 99990) return in_bits(29, 31);  // 256 MiB .. 2 GiB
  return in_bits(32, 33);                 // 2 GiB .. 8 GiB
}

bool make_folder(int rootfd, const Folder& f, bool force, Failure& failure) {
  if (mkdirat(rootfd, f.rel.c_str(), 0755) == 0) return true;
  int err = errno;
  struct stat st;
  if (err == EEXIST && force && fstatat(rootfd, f.rel.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(st.st_mode))
    return true;
  failure.set("mkdir", printable(f.rel), err);
  return false;
}

// Creates every entry of one folder. Regular files come first in generation order, so a
// symlink can point at a file made earlier in the same folder.
Counts fill_folder(int rootfd, const Plan& plan, size_t index, uint64_t seed, bool force,
                   Failure& failure) {
  Counts c;
  const Folder& f = plan.folders[index];
  if (f.entries == 0) return c;
  const std::string where = f.rel.empty() ? std::string(".") : f.rel;
  int dfd = openat(rootfd, where.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd < 0) {
    failure.set("open", printable(where), errno);
    return c;
  }

  SplitMix64 r{derive_seed(seed, 2, index)};
  std::unordered_set<std::string> used;
  used.reserve(size_t(f.entries) + f.children.size());
  for (int child : f.children) used.insert(plan.folders[child].name);
  std::vector<std::string> regular_names;

  std::string up_to_root;
  for (int d = 0; d < f.depth; ++d) up_to_root += "../";

  for (uint64_t j = 0; j < f.entries && !failure.failed.load(std::memory_order_relaxed); ++j) {
    std::string name = file_name(r, j, used);
    if (r.chance(150)) {
      // symlink
      std::string target;
      uint64_t kind = r.below(3);
      if (kind == 0 && !regular_names.empty()) {
        target = regular_names[r.below(regular_names.size())];
        ++c.link_file;
      } else if (kind <= 1) {
        uint64_t v = r.below(4);
        if (v == 0 && f.depth > 0)
          target = "..";  // a loop for anyone who follows links
        else if (v == 1 && !f.children.empty())
          target = plan.folders[f.children[r.below(f.children.size())]].name;
        else if (v == 2)
          target = ".";
        else {
          const Folder& other = plan.folders[r.below(plan.folders.size())];
          target = other.rel.empty() ? (f.depth > 0 ? up_to_root : std::string("."))
                                     : up_to_root + other.rel;
        }
        ++c.link_folder;
      } else {
        static const char* const missing[] = {"missing_target", "../no/such/folder", "gone.txt",
                                              "/nonexistent/extscan/x"};
        target = std::string(r.pick(missing)) + "_" + std::to_string(j);
        ++c.link_dangling;
      }
      if (symlinkat(target.c_str(), dfd, name.c_str()) != 0) {
        int err = errno;
        if (!(err == EEXIST && force && unlinkat(dfd, name.c_str(), 0) == 0 &&
              symlinkat(target.c_str(), dfd, name.c_str()) == 0)) {
          failure.set("symlink", printable(where + "/" + name), err);
          break;
        }
      }
      c.bytes += target.size();
    } else {
      uint64_t size = pick_size(r);
      int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (force ? O_TRUNC : O_EXCL);
      int fd = openat(dfd, name.c_str(), flags, 0644);
      if (fd < 0) {
        failure.set("create", printable(where + "/" + name), errno);
        break;
      }
      if (size > 0 && ftruncate(fd, off_t(size)) != 0) {
        failure.set("ftruncate", printable(where + "/" + name), errno);
        close(fd);
        break;
      }
      close(fd);
      ++c.regular;
      c.bytes += size;
      regular_names.push_back(std::move(name));
    }
  }
  close(dfd);
  return c;
}

}  // namespace

Counts write_tree(int rootfd, const Plan& plan, uint64_t seed, uint64_t threads, bool force,
                  Failure& failure) {
  // Folders: each top-level subtree is made by one thread, parents before children
  // (the plan lists a parent before any of its children).
  std::vector<int> top_of(plan.folders.size(), 0);
  std::vector<std::vector<int>> subtrees;
  std::vector<int> subtree_of_top(plan.folders.size(), -1);
  for (size_t i = 1; i < plan.folders.size(); ++i) {
    int p = plan.folders[i].parent;
    top_of[i] = p == 0 ? int(i) : top_of[p];
    int& s = subtree_of_top[top_of[i]];
    if (s < 0) {
      s = int(subtrees.size());
      subtrees.emplace_back();
    }
    subtrees[s].push_back(int(i));
  }
  std::sort(subtrees.begin(), subtrees.end(),
            [](const auto& a, const auto& b) { return a.size() > b.size(); });

  auto run_parallel = [&](auto&& work) {
    std::vector<std::thread> pool;
    for (uint64_t t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
  };

  {
    std::atomic<size_t> next{0};
    run_parallel([&] {
      for (size_t s; (s = next.fetch_add(1)) < subtrees.size() && !failure.failed;)
        for (int idx : subtrees[s])
          if (!make_folder(rootfd, plan.folders[idx], force, failure)) return;
    });
  }

  // Files: folders handed out largest first; every folder is written by exactly one
  // thread, which keeps threads off each other's directory locks. Handing out single
  // folders rather than whole subtrees keeps the threads busy when one subtree is much
  // bigger than the others.
  Counts total;
  if (!failure.failed) {
    std::vector<int> order(plan.folders.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return plan.folders[a].entries > plan.folders[b].entries;
    });
    std::atomic<size_t> next{0};
    std::mutex total_mutex;
    run_parallel([&] {
      Counts mine;
      for (size_t k; (k = next.fetch_add(1)) < order.size() && !failure.failed;)
        mine.add(fill_folder(rootfd, plan, size_t(order[k]), seed, force, failure));
      std::lock_guard<std::mutex> lock(total_mutex);
      total.add(mine);
    });
  }
  return total;
}

}  // namespace gen_tree

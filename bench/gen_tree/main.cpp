// gen_tree: builds a synthetic folder tree for scanner benchmarks and correctness runs.
//
//   gen_tree [--files N] [--seed S] [--threads T] [--shape SHAPE] [--force] DIR
//
// The tree is a pure function of (N, S): folder structure, names, sizes and symlink
// targets come from a splitmix64 generator, never from std:: distributions (their output
// differs between standard library versions). The thread count only changes how fast the
// tree is written, not what is written.
//
// Shape, for N files (regular files plus symlinks, i.e. everything a scan files):
//   * about one folder per 20 files, nested up to 8 levels below DIR, file counts per
//     folder skewed (empty folders, folders of a few hundred files) plus one folder
//     "many_files" holding min(50000, N/10) entries;
//   * a few hundred extensions, drawn with a heavy bias towards the common ones, in
//     lower case mostly but also .TXT / .Txt / .tXt variants;
//   * names without a dot, names ending in a dot, dotfiles (.profile, .bashrc ...),
//     names with several dots, hidden folders;
//   * UTF-8 names (Korean, accented Latin, Greek, Cyrillic, CJK, emoji), names and
//     extensions holding bytes that are not valid UTF-8 (0xff, a lone 0xc3, an encoded
//     surrogate, an overlong form ...), a few names with a tab, newline, CR or backslash,
//     extensions that differ only in non-ASCII case (.äsc / .ÄSC, full-width .ＴＸＴ);
//   * symlinks to files, to folders (including ".." loops) and dangling ones;
//   * sizes from 0 bytes to several GB, set with ftruncate so no data is written and the
//     files stay sparse.
//
// Two other shapes measure the cost of extensions rather than of the walk: N empty files
// in folders of 1,000 (one level below DIR), either all with one extension
// ("--shape one-ext": f0000000.txt ...) or each with an extension of its own
// ("--shape distinct-ext": f.e0000000 ...), as folders of rotated logs and cache files have.
//
// Only POSIX calls are used so the tool builds without the rest of the project.
//
// This file holds the options and the run; the parts live next to it: Random.h (the
// generator), Names.cpp (name material), Plan.cpp (the tree plan), Writer.cpp (the mixed
// tree's content and threads) and Flat.cpp (the flat shapes).

#include "Flat.h"
#include "Plan.h"
#include "Writer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gen_tree;

namespace {

bool is_empty_dir(const std::string& path, bool& exists) {
  DIR* d = opendir(path.c_str());
  if (!d) {
    exists = false;
    return true;
  }
  exists = true;
  bool empty = true;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  closedir(d);
  return empty;
}

bool mkdir_p(const std::string& path) {
  std::string cur;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    cur = path.substr(0, slash);
    if (!cur.empty() && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    pos = slash + 1;
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool parse_u64(const char* s, uint64_t& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(s, &end, 0);
  if (errno != 0 || *end != '\0' || *s == '-') return false;
  out = v;
  return true;
}

void usage(FILE* to) {
  std::fprintf(
      to,
      "usage: gen_tree [--files N] [--seed S] [--threads T] [--shape SHAPE] [--force] DIR\n"
      "  --files N    entries to create (regular files + symlinks), default 1000000\n"
      "  --seed S     generator seed, default 1; same N and S give the same tree\n"
      "  --threads T  writer threads, default: number of CPUs\n"
      "  --shape S    mixed (default), one-ext (N empty files f0000000.txt ...) or\n"
      "               distinct-ext (N empty files f.e0000000 ...), 1000 per folder\n"
      "  --force      write into DIR even when it is not empty\n");
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t n_files = 1000000;
  uint64_t seed = 1;
  uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
  bool force = false;
  std::string dir;
  std::string shape = "mixed";

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* opt, uint64_t& out) {
      std::string o = opt;
      const char* v = nullptr;
      if (a == o) {
        if (i + 1 >= argc) {
          std::fprintf(stderr, "gen_tree: %s needs a value\n", opt);
          std::exit(2);
        }
        v = argv[++i];
      } else if (a.rfind(o + "=", 0) == 0) {
        v = argv[i] + o.size() + 1;
      } else {
        return false;
      }
      if (!parse_u64(v, out)) {
        std::fprintf(stderr, "gen_tree: bad value for %s: %s\n", opt, v);
        std::exit(2);
      }
      return true;
    };
    if (value("--files", n_files) || value("--seed", seed) || value("--threads", threads)) continue;
    if (a == "--shape" || a.rfind("--shape=", 0) == 0) {
      if (a == "--shape") {
        if (i + 1 >= argc) {
          std::fprintf(stderr, "gen_tree: --shape needs a value\n");
          return 2;
        }
        shape = argv[++i];
      } else {
        shape = a.substr(8);
      }
      if (shape != "mixed" && shape != "one-ext" && shape != "distinct-ext") {
        std::fprintf(stderr, "gen_tree: unknown shape %s\n", shape.c_str());
        return 2;
      }
    } else if (a == "--force") {
      force = true;
    } else if (a == "-h" || a == "--help") {
      usage(stdout);
      return 0;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      std::fprintf(stderr, "gen_tree: unknown option %s\n", a.c_str());
      usage(stderr);
      return 2;
    } else if (dir.empty()) {
      dir = a;
    } else {
      std::fprintf(stderr, "gen_tree: only one DIR allowed\n");
      return 2;
    }
  }
  if (dir.empty()) {
    usage(stderr);
    return 2;
  }
  threads = std::clamp<uint64_t>(threads, 1, 1024);

  bool exists = false;
  if (!is_empty_dir(dir, exists) && !force) {
    std::fprintf(stderr, "gen_tree: %s is not empty (use --force to write into it anyway)\n",
                 dir.c_str());
    return 1;
  }
  if (!exists && !mkdir_p(dir)) {
    std::fprintf(stderr, "gen_tree: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
    return 1;
  }
  int rootfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootfd < 0) {
    std::fprintf(stderr, "gen_tree: cannot open %s: %s\n", dir.c_str(), std::strerror(errno));
    return 1;
  }

  const auto t0 = std::chrono::steady_clock::now();
  if (shape != "mixed") {
    std::string error;
    const bool ok = write_flat(rootfd, n_files, shape == "distinct-ext", threads, error);
    close(rootfd);
    if (!ok) {
      std::fprintf(stderr, "gen_tree: %s\n", error.c_str());
      return 1;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("gen_tree: %s (shape %s, %llu threads, %.1f s)\n", dir.c_str(), shape.c_str(),
                (unsigned long long)threads, secs);
    std::printf("files:    %llu (regular %llu, symlinks 0), empty\n", (unsigned long long)n_files,
                (unsigned long long)n_files);
    std::printf("folders:  %llu below DIR, %llu files each\n",
                (unsigned long long)((n_files + kFlatFolderFiles - 1) / kFlatFolderFiles),
                (unsigned long long)kFlatFolderFiles);
    std::printf("extensions: %s\n",
                shape == "one-ext" ? "1 (.txt)" : "one per file (.e0000000 ...)");
    return 0;
  }
  const Plan plan = make_plan(n_files, seed);
  Failure failure;
  const Counts total = write_tree(rootfd, plan, seed, threads, force, failure);
  close(rootfd);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  if (failure.failed) {
    std::fprintf(stderr, "gen_tree: %s\n", failure.message.c_str());
    return 1;
  }

  int max_depth = 0;
  for (const Folder& f : plan.folders) max_depth = std::max(max_depth, f.depth);
  const uint64_t links = total.link_file + total.link_folder + total.link_dangling;
  std::printf("gen_tree: %s (seed %llu, %llu threads, %.1f s)\n", dir.c_str(),
              (unsigned long long)seed, (unsigned long long)threads, secs);
  std::printf("files:    %llu (regular %llu, symlinks %llu)\n",
              (unsigned long long)(total.regular + links), (unsigned long long)total.regular,
              (unsigned long long)links);
  std::printf("symlinks: %llu (to files %llu, to folders %llu, dangling %llu)\n",
              (unsigned long long)links, (unsigned long long)total.link_file,
              (unsigned long long)total.link_folder, (unsigned long long)total.link_dangling);
  std::printf(
      "folders:  %llu below DIR (max depth %d, %llu entries in %s)\n",
      (unsigned long long)(plan.folders.size() - 1), max_depth,
      (unsigned long long)plan.folders[plan.big_folder].entries,
      printable(plan.folders[plan.big_folder].rel.empty() ? std::string(".")
                                                          : plan.folders[plan.big_folder].rel)
          .c_str());
  std::printf("bytes:    %llu (apparent size of files and link targets)\n",
              (unsigned long long)total.bytes);
  return 0;
}

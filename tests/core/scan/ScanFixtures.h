// Fixtures of the scan tests: a temporary folder tree, the reference walk (a
// plain recursive, single-threaded loop filing file after file) and the
// catalogue flattened group by group, file by file, for comparisons.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/TempFolder.h"
#include "model/HCoreClasses.h"

namespace extscan::test {

// A temporary folder tree (removed with everything in it afterwards).
class TempTree {
 public:
  TempTree() : folder_("extscan-scan"), root_(folder_.Path().string()) {}
  const std::string& Root() const { return root_; }
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void Dir(const std::string& rel) const { ASSERT_EQ(mkdir(Path(rel).c_str(), 0755), 0) << rel; }
  void File(const std::string& rel, off_t size = 0) const {
    const int fd = open(Path(rel).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << rel;
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
  }
  void Link(const std::string& target, const std::string& rel) const {
    ASSERT_EQ(symlink(target.c_str(), Path(rel).c_str()), 0) << rel;
  }

 private:
  extscan::test::TTempFolder folder_;
  std::string root_;
};

// The walk as a plain recursive, single-threaded loop over readdir: one
// IndexOf per file, a new group through Add, files appended to their group.
inline void ReferenceScanFolder(THDsInfo& ds, const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  const THScanDir* dir = ds.Store().AddFolder(folder);
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat est;
    if (lstat((prefix + name).c_str(), &est) != 0) continue;
    if (S_ISDIR(est.st_mode)) {
      ReferenceScanFolder(ds, prefix + name);
      continue;
    }
    const std::string key = ExtensionKey(name);
    int32_t index = ds.IndexOf(key);
    THExtInfo* group;
    if (index < 0) {
      auto g = std::make_unique<THExtInfo>();
      g->Ext = key;
      group = g.get();
      ds.Add(g);
    } else {
      group = ds.Items(index);
    }
    group->Add(ds.Store().NewItem(dir, name, est.st_size));
  }
  closedir(d);
}

struct Flat {
  std::vector<std::string> exts;
  std::vector<std::vector<std::pair<std::string, int64_t>>> files;
  bool operator==(const Flat&) const = default;
};

inline Flat Flatten(const THDsInfo& ds) {
  Flat f;
  for (int32_t i = 0; i < ds.Count(); ++i) {
    THExtInfo* g = ds.Items(i);
    f.exts.push_back(g->Ext);
    f.files.emplace_back();
    for (const THFileItem* item : g->FileList)
      f.files.back().emplace_back(item->FullPath(), item->Size());
  }
  return f;
}

inline std::string Describe(const Flat& f) {
  std::string s;
  for (size_t i = 0; i < f.exts.size(); ++i) {
    s += "[" + f.exts[i] + "]";
    for (auto& [p, n] : f.files[i]) s += " " + p + "=" + std::to_string(n);
    s += "\n";
  }
  return s;
}

inline Flat ScanWith(const std::string& folder, int threads, bool sorted = true) {
  THDsInfo ds;
  ds.SetSorted(sorted);
  TScanOptions o;
  o.Threads = threads;
  ds.Scan(folder, o);
  return Flatten(ds);
}

inline Flat Reference(const std::string& folder, bool sorted = true) {
  THDsInfo ds;
  ds.SetSorted(sorted);
  ds.Folder = folder;
  ReferenceScanFolder(ds, folder);
  return Flatten(ds);
}

// The same pseudo-random numbers on every machine, for fixture trees.
class TFixtureRandom {
 public:
  explicit TFixtureRandom(uint64_t Seed) : s_(Seed) {}
  uint64_t operator()(uint64_t N) {
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return (s_ >> 33) % N;
  }

 private:
  uint64_t s_;
};

// Count nested folders Prefix0, Prefix1 ... each made in a random one of the
// folders before it; returns their paths below the root, the root ("") first.
inline std::vector<std::string> MakeNestedFolders(const TempTree& t, int Count,
                                                  const std::string& Prefix, TFixtureRandom& rnd) {
  std::vector<std::string> dirs = {""};
  for (int i = 0; i < Count; ++i) {
    const std::string parent = dirs[rnd(dirs.size())];
    const std::string d = parent + (parent.empty() ? "" : "/") + Prefix + std::to_string(i);
    t.Dir(d);
    dirs.push_back(d);
  }
  return dirs;
}

}  // namespace extscan::test

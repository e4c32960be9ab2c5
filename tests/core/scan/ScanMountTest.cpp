// The scan across mount points: a bind mount that loops back to an ancestor is
// not entered again, and a mounted file system whose root has the same inode
// number as a folder above it (every tmpfs root is inode 1) is still walked;
// kernel pseudo file systems below the chosen folder are left out, the chosen
// folder itself is walked whatever it is on; OneFileSystem stays on one device.
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scan/MountNamespace.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

// The full paths of every file the scan filed, sorted.
std::vector<std::string> ScannedPaths(const std::string& root, const TScanOptions& options = {}) {
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(root, options);
  if (ds.UnreadableCount() != 0) return {"unreadable: " + ds.UnreadableFolders()[0].Path};
  std::vector<std::string> paths;
  for (int32_t i = 0; i < ds.Count(); ++i)
    for (const THFileItem* item : ds.Items(i)->FileList) paths.push_back(item->FullPath());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string Expect(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  if (got == expected) return "";
  std::string s = "scanned:";
  for (const auto& p : got) s += "\n  " + p;
  s += "\nexpected:";
  for (const auto& p : expected) s += "\n  " + p;
  return s;
}

TEST(ScanMounts, BindMountLoopIsNotEnteredAgain) {
  RunInMountNamespace([](const std::string& root) {
    for (const std::string& e :
         {MakeDir(root + "/a"), MakeFile(root + "/a/x.one"), MakeDir(root + "/a/loop")})
      if (!e.empty()) return e;
    if (mount(root.c_str(), (root + "/a/loop").c_str(), nullptr, MS_BIND, nullptr) != 0)
      return Failed("bind mount");
    return Expect(ScannedPaths(root), {root + "/a/x.one"});
  });
}

// Two nested tmpfs mounts below the tmpfs root: three folders on one path,
// all with inode 1, on three devices. None of them is a loop.
TEST(ScanMounts, NestedFileSystemsWithTheSameRootInodeAreAllWalked) {
  RunInMountNamespace([](const std::string& root) {
    for (const std::string& e :
         {MakeFile(root + "/top.x"), MakeDir(root + "/a"), MountTmpfs(root + "/a"),
          MakeFile(root + "/a/one.x"), MakeDir(root + "/a/b"), MountTmpfs(root + "/a/b"),
          MakeFile(root + "/a/b/two.x")})
      if (!e.empty()) return e;
    struct stat outer, inner;
    if (stat((root + "/a").c_str(), &outer) != 0 || stat((root + "/a/b").c_str(), &inner) != 0)
      return Failed("stat");
    if (outer.st_ino != inner.st_ino || outer.st_dev == inner.st_dev)
      return std::string("the fixture needs two mounts with one root inode on two devices");
    return Expect(ScannedPaths(root), {root + "/a/b/two.x", root + "/a/one.x", root + "/top.x"});
  });
}

// With OneFileSystem the walk stays on the chosen folder's device: a mount
// below it is not entered (and is no unreadable folder); the chosen folder
// itself may be a mount point. Without it, every mount is walked.
TEST(ScanMounts, OneFileSystemStaysOnTheChosenFoldersDevice) {
  RunInMountNamespace([](const std::string& root) {
    for (const std::string& e :
         {MakeFile(root + "/top.x"), MakeDir(root + "/m"), MountTmpfs(root + "/m"),
          MakeFile(root + "/m/other.x"), MakeDir(root + "/m/n"), MakeFile(root + "/m/n/deep.x"),
          MakeDir(root + "/plain"), MakeFile(root + "/plain/same.x")})
      if (!e.empty()) return e;
    TScanOptions one;
    one.OneFileSystem = true;
    for (int threads : {1, 8}) {
      one.Threads = threads;
      std::string e = Expect(ScannedPaths(root, one), {root + "/plain/same.x", root + "/top.x"});
      if (e.empty())
        e = Expect(ScannedPaths(root + "/m", one), {root + "/m/n/deep.x", root + "/m/other.x"});
      if (!e.empty()) return std::to_string(threads) + " threads: " + e;
    }
    return Expect(ScannedPaths(root), {root + "/m/n/deep.x", root + "/m/other.x",
                                       root + "/plain/same.x", root + "/top.x"});
  });
}

// proc, sysfs and devpts below the chosen folder are not entered (and are no
// unreadable folders); a tmpfs beside them is walked.
TEST(ScanMounts, PseudoFileSystemsBelowTheChosenFolderAreNotEntered) {
  RunInMountNamespace(
      [](const std::string& root) {
        for (const std::string& e :
             {MakeFile(root + "/top.x"), MakeDir(root + "/proc"), Mount("proc", root + "/proc"),
              MakeDir(root + "/a"), MakeDir(root + "/a/sys"), Mount("sysfs", root + "/a/sys"),
              MakeDir(root + "/pts"), Mount("devpts", root + "/pts"), MakeDir(root + "/t"),
              MountTmpfs(root + "/t"), MakeFile(root + "/t/kept.x")})
          if (!e.empty()) return e;
        TScanOptions o;
        for (int threads : {1, 8}) {
          o.Threads = threads;
          const std::string e =
              Expect(ScannedPaths(root, o), {root + "/t/kept.x", root + "/top.x"});
          if (!e.empty()) return std::to_string(threads) + " threads: " + e;
        }
        return std::string();
      },
      true);
}

// The chosen folder itself is walked also on a pseudo file system.
TEST(ScanMounts, AChosenFolderOnProcIsWalked) {
  RunInMountNamespace(
      [](const std::string& root) {
        const std::string proc = root + "/proc";
        for (const std::string& e : {MakeDir(proc), Mount("proc", proc)})
          if (!e.empty()) return e;
        THDsInfo ds;
        ds.SetSorted(true);
        ds.Scan(proc);
        // This process is process 1 of its PID namespace.
        for (int32_t i = 0; i < ds.Count(); ++i)
          for (const THFileItem* item : ds.Items(i)->FileList)
            if (item->FullPath() == proc + "/1/status") return std::string();
        return "no " + proc + "/1/status among " + std::to_string(ds.FileCount()) + " files";
      },
      true);
}

}  // namespace
}  // namespace extscan::test

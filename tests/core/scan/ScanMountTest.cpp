// The scan across mount points: a bind mount that loops back to an ancestor is
// not entered again, and a mounted file system whose root has the same inode
// number as a folder above it (every tmpfs root is inode 1) is still walked.
// Each case runs in a child process with its own user and mount namespace, so
// it needs no privilege, and its mounts vanish with the child.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

constexpr int kCannotRun = 77;  // the child's exit status when the namespace could not be set up

std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Enters a new user namespace (mapping the caller's ids to its root) and mount
// namespace, and mounts a fresh tmpfs on folder. "" when done, else why not.
std::string EnterNamespace(const std::string& folder) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
    return Failed(errno == ENOSPC ? "unshare (at the limit user.max_user_namespaces)"
                                  : "unshare(CLONE_NEWUSER | CLONE_NEWNS)");
  if (!WriteText("/proc/self/setgroups", "deny") && errno != ENOENT)
    return Failed("/proc/self/setgroups");
  if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1"))
    return Failed("/proc/self/uid_map");
  if (!WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return Failed("/proc/self/gid_map");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return Failed("making / private");
  if (mount("none", folder.c_str(), "tmpfs", 0, "size=8m") != 0) return Failed("mount -t tmpfs");
  return "";
}

// Runs body(folder) in the namespace, folder being a fresh tmpfs. The body
// returns "" or what went wrong. Skips, saying why, where the kernel gives no
// such namespace (user namespaces switched off, a seccomp filter, a chroot).
void RunInMountNamespace(const std::function<std::string(const std::string&)>& body) {
  char tmpl[] = "/tmp/extscan-mount-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string folder = tmpl;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {  // one thread here, as unshare(CLONE_NEWUSER) needs
    close(fds[0]);
    alarm(60);  // a walk that never ends (a loop entered again and again) ends here
    std::string message = EnterNamespace(folder);
    int status = message.empty() ? 0 : kCannotRun;
    if (status == 0) {
      try {
        message = body(folder);
      } catch (const std::exception& e) {
        message = std::string("exception: ") + e.what();
      }
      status = message.empty() ? 0 : 1;
    }
    if (write(fds[1], message.data(), message.size()) < 0) status = 1;
    _exit(status);
  }
  close(fds[1]);
  std::string message;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    message.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  rmdir(folder.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "the child died with signal " << WTERMSIG(status)
                                 << (WTERMSIG(status) == SIGALRM
                                         ? " (the scan did not end within a minute)"
                                         : "");
  if (WEXITSTATUS(status) == kCannotRun)
    GTEST_SKIP() << "no user and mount namespace here: " << message;
  EXPECT_EQ(WEXITSTATUS(status), 0) << message;
}

std::string MakeDir(const std::string& path) {
  return mkdir(path.c_str(), 0755) == 0 ? "" : Failed(path);
}

std::string MakeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return Failed(path);
  close(fd);
  return "";
}

std::string MountTmpfs(const std::string& path) {
  return mount("none", path.c_str(), "tmpfs", 0, "size=1m") == 0 ? ""
                                                                 : Failed("mount -t tmpfs " + path);
}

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

}  // namespace
}  // namespace extscan::test

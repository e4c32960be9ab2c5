// Tests in a mount namespace of their own: each case runs in a child process
// with its own user and mount namespace (and, where it asks, PID and network
// namespace), so it needs no privilege, and its mounts vanish with the child.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace extscan::test {

inline constexpr int kCannotRun =
    77;  // the child's exit status when the namespace could not be set up

inline std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

inline bool WriteText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Enters a new user namespace (mapping the caller's ids to its root) and mount
// namespace, with Pid also a PID and a network namespace (the PID namespace
// takes effect in the children made after it), and makes the mounts private.
// "" when done, else why not.
inline std::string EnterNamespace(bool Pid) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  const int flags = CLONE_NEWUSER | CLONE_NEWNS | (Pid ? CLONE_NEWPID | CLONE_NEWNET : 0);
  if (unshare(flags) != 0)
    return Failed(errno == ENOSPC ? "unshare (at the limit user.max_user_namespaces)"
                  : Pid           ? "unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | "
                                    "CLONE_NEWNET)"
                                  : "unshare(CLONE_NEWUSER | CLONE_NEWNS)");
  if (!WriteText("/proc/self/setgroups", "deny") && errno != ENOENT)
    return Failed("/proc/self/setgroups");
  if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1"))
    return Failed("/proc/self/uid_map");
  if (!WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return Failed("/proc/self/gid_map");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return Failed("making / private");
  return "";
}

// The body on a fresh tmpfs on folder, with the child's exit status: 0 done,
// 1 failed (Message says what), kCannotRun when no tmpfs could be mounted.
inline int RunBody(const std::function<std::string(const std::string&)>& Body,
                   const std::string& Folder, std::string& Message) {
  if (mount("none", Folder.c_str(), "tmpfs", 0, "size=8m") != 0) {
    Message = Failed("mount -t tmpfs");
    return kCannotRun;
  }
  try {
    Message = Body(Folder);
  } catch (const std::exception& e) {
    Message = std::string("exception: ") + e.what();
  }
  return Message.empty() ? 0 : 1;
}

// In the PID namespace: the body runs in a child, process 1 there (a proc
// file system may be mounted only from inside the namespace).
inline int RunAsFirstProcess(const std::function<std::string(const std::string&)>& Body,
                             const std::string& Folder, std::string& Message) {
  int fds[2];
  if (pipe(fds) != 0) {
    Message = Failed("pipe");
    return 1;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    Message = Failed("fork in the namespace");
    return kCannotRun;
  }
  if (pid == 0) {
    close(fds[0]);
    std::string m;
    const int status = RunBody(Body, Folder, m);
    if (write(fds[1], m.data(), m.size()) < 0) _exit(1);
    _exit(status);
  }
  close(fds[1]);
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    Message.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    Message += " (process 1 of the namespace died)";
    return 1;
  }
  return WEXITSTATUS(status);
}

// Runs body(folder) in the namespace, folder being a fresh tmpfs; with Pid
// in a PID and network namespace as well, as its first process, so that it
// may mount proc and sysfs. The body returns "" or what went wrong. Skips,
// saying why, where the kernel gives no such namespace (user namespaces
// switched off, a seccomp filter, a chroot).
inline void RunInMountNamespace(const std::function<std::string(const std::string&)>& body,
                                bool Pid = false) {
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
    std::string message = EnterNamespace(Pid);
    int status = message.empty() ? 0 : kCannotRun;
    if (status == 0)
      status = Pid ? RunAsFirstProcess(body, folder, message) : RunBody(body, folder, message);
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

inline std::string MakeDir(const std::string& path) {
  return mkdir(path.c_str(), 0755) == 0 ? "" : Failed(path);
}

inline std::string MakeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return Failed(path);
  close(fd);
  return "";
}

inline std::string MountTmpfs(const std::string& path) {
  return mount("none", path.c_str(), "tmpfs", 0, "size=1m") == 0 ? ""
                                                                 : Failed("mount -t tmpfs " + path);
}

inline std::string Mount(const char* type, const std::string& path) {
  return mount(type, path.c_str(), type, 0, nullptr) == 0
             ? ""
             : Failed(std::string("mount -t ") + type + " " + path);
}

}  // namespace extscan::test

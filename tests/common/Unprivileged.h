// Runs a piece of a test as an unprivileged user in a child process: as
// `nobody` when the tests run as root (root passes every permission check),
// as the test's own user otherwise. The child's text result comes back
// through a pipe.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace extscan::test {

// The text Body returned, or nothing when the child could not be run or
// could not drop its privileges (Error says why).
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& Body,
                                                  std::string& Error) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("nobody");
    if (!pw) {
      Error = "no user nobody";
      return std::nullopt;
    }
    uid = pw->pw_uid;
    gid = pw->pw_gid;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    Error = "pipe";
    return std::nullopt;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    Error = "fork";
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
      _exit(3);
    const std::string out = Body();
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(4);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Error = "child failed with status " + std::to_string(status);
    return std::nullopt;
  }
  return out;
}

}  // namespace extscan::test

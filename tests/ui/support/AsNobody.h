// Runs one test function of a window test as an unprivileged user. Root
// passes every permission check, so a test of a refused folder or file
// proves nothing as root: there the test executable runs itself again,
// limited to that one function, as `nobody`, and the test passes when that
// run passes. As any other user the function simply goes on.
//
//   void refusedFolder() {
//     if (RunAsNobody("refusedFolder")) return;  // done in the other run
//     ... the test itself ...
//   }
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QtGlobal>

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace extscan::test {

// True when the function was run in a run of its own (its result is then
// reported through QVERIFY in this run); false when the caller is already
// unprivileged and should go on with the test itself.
inline bool RunAsNobody(const char* testFunction) {
  if (::geteuid() != 0) return false;
  const passwd* pw = ::getpwnam("nobody");
  if (!pw) {
    QTest::qSkip("there is no user nobody to run this test as", __FILE__, __LINE__);
    return true;
  }
  const uid_t uid = pw->pw_uid;
  const gid_t gid = pw->pw_gid;
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  const pid_t pid = ::fork();
  if (pid < 0) {
    QTest::qFail("fork failed", __FILE__, __LINE__);
    return true;
  }
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
    // Root's runtime folder is not nobody's; Qt makes one of its own.
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("HOME", "/tmp", 1);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(testFunction),
                    const_cast<char*>("-silent"), nullptr};
    ::execv(self.c_str(), argv);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)) {
    QTest::qSkip("the test executable could not be run as nobody (is its folder readable?)",
                 __FILE__, __LINE__);
    return true;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    QTest::qFail(qPrintable(QStringLiteral("the run as nobody failed (status %1)").arg(status)),
                 __FILE__, __LINE__);
  return true;
}

}  // namespace extscan::test

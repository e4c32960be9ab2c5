// The fixture of the TIniFile tests: a fresh folder per test with helpers to
// put and get files byte for byte, a snapshot of the whole folder (to show
// that a failed write changed nothing and left no temp file), and a way to
// run a piece of a test as an unprivileged user in a child process.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "common/TempFolder.h"
#include "ini/IniFile.h"

namespace extscan::test {

namespace fs = std::filesystem;

// A file that begins with a byte-order mark, and one with LF line ends.
inline const char kBomIni[] = "\xEF\xBB\xBF[First]\r\nA=1\r\n";
inline const char kLfIni[] = "[A]\nx=1\ny = 2\n\n[B]\nz=3\n";

// Odd lines of every kind, mixed line endings, no final line break.
inline const char kOddIni[] =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "\r\n"
    "[General]\r\n"
    "Name = Alpha Beta \r\n"
    "Path=C:\\x=y\r\n"
    "\tTabbed\t=\tvalue\t\r\n"
    "Empty=\r\n"
    "Dup=first\r\n"
    "DUP=second\r\n"
    "; Commented=no\r\n"
    "  # Hashed=no\r\n"
    "junk line without equals\r\n"
    "[unclosed\r\n"
    "AfterJunk=still general\r\n"
    "\r\n"
    "[Noted] ; text after the bracket\r\n"
    "k=1\r\n"
    "; trailing comment\r\n"
    "\r\n"
    "\r\n"
    "  [ Second Section ]  \r\n"
    "key=lf only\n"
    "Last=no newline";

class IniFileTest : public ::testing::Test {
 protected:
  extscan::test::TTempFolder temp_{"extscan-ini"};
  const fs::path dir_ = temp_.Path();

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::optional<std::string> Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Every entry below the folder with its content (or link target).
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(dir_); it != fs::recursive_directory_iterator();
         ++it) {
      std::string rel = it->path().lexically_relative(dir_).string();
      fs::file_status st = it->symlink_status();
      if (fs::is_symlink(st))
        out[rel] = "-> " + fs::read_symlink(it->path()).string();
      else if (fs::is_regular_file(st))
        out[rel] = Get(rel).value_or("<unreadable>");
      else
        out[rel] = "<dir>";
    }
    return out;
  }

  struct stat Stat(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat(Path(name).c_str(), &st), 0) << name;
    return st;
  }

  // Both write calls on this path must fail with the exact message and the
  // system's reason (an errno value), and leave the folder exactly as it
  // was, with no temp file.
  void ExpectWriteRefused(const std::string& path, int error) const {
    SCOPED_TRACE(path);
    const auto before = Snapshot();
    extscan::TIniFile ini(path);
    try {
      ini.WriteString("S", "k", "2");
      ADD_FAILURE() << "no exception";
    } catch (const extscan::EIniWriteError& e) {
      EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
      EXPECT_EQ(e.Error(), error) << e.ReasonText();
    }
    EXPECT_THROW(ini.WriteStrings("S", {{"k", "2"}, {"n", "3"}}), extscan::EIniWriteError);
    EXPECT_EQ(Snapshot(), before);
  }

  // ---- Running as an unprivileged user ------------------------------------
  // Root may write any file and create files in any folder, so permission
  // tests run their writes as "nobody" when the tests run as root, and as the
  // current user otherwise.

  static bool IsRoot() { return ::geteuid() == 0; }

  // Hands a file or folder to the user the writes run as.
  void GiveToTester(const std::string& name) const {
    if (!IsRoot()) return;
    const struct passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(::lchown(Path(name).c_str(), nobody->pw_uid, nobody->pw_gid), 0) << name;
  }

  // Whether that user can reach the test folder: every folder above it must
  // be searchable by others (it is below /tmp; a TMPDIR elsewhere may not be).
  bool TesterCanReachFolder() const {
    if (!IsRoot()) return true;
    for (fs::path p = dir_.parent_path(); !p.empty(); p = p.parent_path()) {
      struct stat st {};
      if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
      if (p == p.root_path()) break;
    }
    return true;
  }

  // Runs fn in a child process as that user; returns what fn returned, or a
  // description of what went wrong in the child. The folder is opened up so
  // that the user can reach the files in it.
  std::string RunAsTester(const std::function<std::string()>& fn) const {
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "<pipe failed>";
    pid_t pid = ::fork();
    if (pid < 0) return "<fork failed>";
    if (pid == 0) {
      ::close(pipeFds[0]);
      std::string result;
      const struct passwd* nobody = IsRoot() ? ::getpwnam("nobody") : nullptr;
      if (IsRoot() && (nobody == nullptr || ::setgroups(0, nullptr) != 0 ||
                       ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) {
        result = "<cannot become nobody>";
      } else {
        try {
          result = fn();
        } catch (const std::exception& e) {
          result = std::string("<exception> ") + e.what();
        }
      }
      (void)!::write(pipeFds[1], result.data(), result.size());
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
      result.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child died>";
    return result;
  }

  // What a write gives: "written", or the text of the write error.
  static std::string Outcome(const std::function<void()>& write) {
    try {
      write();
      return "written";
    } catch (const extscan::EIniWriteError& e) {
      return e.what();
    }
  }
};

}  // namespace extscan::test

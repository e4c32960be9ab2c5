// Where the settings file goes: beside the executable when it is there or
// the folder can be written, else in the user's configuration folder. The
// choices that depend on write access run as an unprivileged user: when the
// tests run as root, the choice is made in a child process that has become
// "nobody".
#include "program/SettingsLocation.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using extscan::ChooseSettingsPath;
using extscan::WithExtension;

namespace extscan::test {
namespace {

TEST(WithExtension, ReplacesOrAppendsTheFileNamesExtension) {
  const struct {
    const char* Path;
    const char* Expected;
  } cases[] = {
      {"/usr/bin/extscan", "/usr/bin/extscan.ini"},
      {"/opt/tool.exe", "/opt/tool.ini"},
      {"/opt/ext.scan.bin", "/opt/ext.scan.ini"},
      {"/opt/v1.2/extscan", "/opt/v1.2/extscan.ini"},
      {"extscan", "extscan.ini"},
      {"/opt/\xff\xfe.bin", "/opt/\xff\xfe.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithExtension(c.Path, ".ini"), c.Expected) << c.Path;
  EXPECT_EQ(WithExtension("/usr/bin/extscan", ".ico"), "/usr/bin/extscan.ico");
}

// The user the choice is made as: this process, or "nobody" for root.
struct TRunner {
  bool AsNobody = ::geteuid() == 0;
  uid_t Uid = ::geteuid();
  gid_t Gid = ::getegid();
  TRunner() {
    if (!AsNobody) return;
    const passwd* pw = ::getpwnam("nobody");
    Uid = pw ? pw->pw_uid : 65534;
    Gid = pw ? pw->pw_gid : 65534;
  }

  // Gives the folder to the user the choice runs as.
  void Own(const fs::path& path) const {
    if (AsNobody) {
      ASSERT_EQ(::chown(path.c_str(), Uid, Gid), 0) << path;
    }
  }

  // Whether that user can reach the folder: every folder above it must be
  // searchable by others (true below /tmp; a TMPDIR elsewhere may not be).
  bool CanReach(const fs::path& folder) const {
    if (!AsNobody) return true;
    for (fs::path p = folder.parent_path(); !p.empty(); p = p.parent_path()) {
      struct stat st {};
      if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
      if (p == p.root_path()) break;
    }
    return true;
  }

  // ChooseSettingsPath as that user; nullopt when the child failed.
  std::optional<std::string> Choose(const std::string& exe, const char* xdg,
                                    const char* home) const {
    if (!AsNobody) return ChooseSettingsPath(exe, xdg, home);
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
      ::close(fds[0]);
      if (::setgid(Gid) != 0 || ::setuid(Uid) != 0) ::_exit(2);
      const std::string chosen = ChooseSettingsPath(exe, xdg, home);
      const bool written =
          ::write(fds[1], chosen.data(), chosen.size()) == static_cast<ssize_t>(chosen.size());
      ::_exit(written ? 0 : 3);
    }
    ::close(fds[1]);
    std::string chosen;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) chosen.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return chosen;
  }
};

class SettingsLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "extscan-location-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    // The unprivileged user must reach the folders below.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const char* name : {"bin", "home", "xdg"}) fs::create_directory(root_ / name);
    runner_.Own(root_ / "home");
    runner_.Own(root_ / "xdg");
    Exe() = (root_ / "bin" / "extscan").string();
    if (!runner_.CanReach(root_)) GTEST_SKIP() << "nobody cannot reach the temp folder " << root_;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_ / "bin", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  std::string& Exe() { return exe_; }
  std::string Beside() const { return (root_ / "bin" / "extscan.ini").string(); }
  // The bin folder as an installed program's folder: not writable for the user.
  void MakeBinReadOnly() {
    fs::permissions(root_ / "bin", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  }
  void PutBesideFile() { std::ofstream(Beside()) << "[GENERAL]\r\n"; }

  fs::path root_;
  std::string exe_;
  TRunner runner_;
};

TEST_F(SettingsLocationTest, WritableFolderKeepsTheFileBesideTheExecutable) {
  runner_.Own(root_ / "bin");
  const std::string xdg = (root_ / "xdg").string();
  EXPECT_EQ(runner_.Choose(Exe(), xdg.c_str(), (root_ / "home").c_str()), Beside());
  PutBesideFile();
  EXPECT_EQ(runner_.Choose(Exe(), xdg.c_str(), (root_ / "home").c_str()), Beside());
  EXPECT_FALSE(fs::exists(root_ / "xdg" / "extscan")) << "no configuration folder made";
}

TEST_F(SettingsLocationTest, ReadOnlyFolderWithTheFileThereKeepsIt) {
  PutBesideFile();
  MakeBinReadOnly();
  const std::string xdg = (root_ / "xdg").string();
  EXPECT_EQ(runner_.Choose(Exe(), xdg.c_str(), (root_ / "home").c_str()), Beside());
  EXPECT_FALSE(fs::exists(root_ / "xdg" / "extscan"));
}

TEST_F(SettingsLocationTest, ReadOnlyFolderWithoutTheFileUsesTheConfigurationFolder) {
  MakeBinReadOnly();
  const std::string home = (root_ / "home").string();
  const struct {
    const char* Name;
    std::optional<std::string> Xdg;  // nullopt: unset
    fs::path Expected;               // the folder that must exist afterwards
  } cases[] = {
      {"XDG_CONFIG_HOME set", (root_ / "xdg").string(), root_ / "xdg" / "extscan"},
      {"XDG_CONFIG_HOME with a trailing slash", (root_ / "xdg").string() + "/",
       root_ / "xdg" / "extscan"},
      {"XDG_CONFIG_HOME names a missing folder", (root_ / "xdg" / "new" / "config").string(),
       root_ / "xdg" / "new" / "config" / "extscan"},
      {"XDG_CONFIG_HOME unset", std::nullopt, root_ / "home" / ".config" / "extscan"},
      {"XDG_CONFIG_HOME empty", std::string(), root_ / "home" / ".config" / "extscan"},
      {"XDG_CONFIG_HOME relative", std::string("relative/config"),
       root_ / "home" / ".config" / "extscan"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> chosen =
        runner_.Choose(Exe(), c.Xdg ? c.Xdg->c_str() : nullptr, home.c_str());
    EXPECT_EQ(chosen, (c.Expected / "extscan.ini").string()) << c.Name;
    struct stat st {};
    ASSERT_EQ(::stat(c.Expected.c_str(), &st), 0) << c.Name << ": folder not created";
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.Name;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.Name;
    EXPECT_EQ(st.st_uid, runner_.Uid) << c.Name;
    // Asked again, the same answer with the folder already there.
    EXPECT_EQ(runner_.Choose(Exe(), c.Xdg ? c.Xdg->c_str() : nullptr, home.c_str()), chosen)
        << c.Name;
  }
  EXPECT_FALSE(fs::exists(Beside()));
}

// An installed program never writes into the system's program folders,
// also when run by root, who could.
TEST_F(SettingsLocationTest, SystemProgramFolderUsesTheConfigurationFolder) {
  const std::string xdg = (root_ / "xdg").string();
  for (const char* exe : {"/usr/bin/extscan-not-installed", "/usr/local/bin/extscan-not-installed",
                          "/bin/extscan-not-installed"}) {
    ASSERT_FALSE(fs::exists(WithExtension(exe, ".ini"))) << exe;
    EXPECT_EQ(ChooseSettingsPath(exe, xdg.c_str(), nullptr), xdg + "/extscan/extscan.ini") << exe;
  }
  EXPECT_FALSE(fs::exists("/usr/bin/extscan-not-installed.ini"));
}

TEST_F(SettingsLocationTest, WithoutAnyHomeItStaysBesideTheExecutable) {
  MakeBinReadOnly();
  EXPECT_EQ(runner_.Choose(Exe(), nullptr, nullptr), Beside());
  EXPECT_EQ(runner_.Choose(Exe(), "", ""), Beside());
}

}  // namespace
}  // namespace extscan::test

// Who may write a settings file and how it is written: refused writes leave
// everything as it was, someone else's file never becomes the user's, a file
// that a replacement would change in some other way (its folder, its hard
// links, its owner) is rewritten in place, and a replaced file keeps its
// extended attributes and ACL.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "core/ini/IniFileFixture.h"

namespace extscan::test {
namespace {

using extscan::EIniWriteError;
using extscan::TIniFile;

const char kKeepMe[] = "; keep me\n[S]\r\nk=1\r\n\r\nodd line";
const char kKeepMeWritten[] = "; keep me\n[S]\r\nk=2\r\n\r\nodd line";

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesEverythingAsItWas) {
  Put("ro.ini", kKeepMe);
  ASSERT_EQ(::chmod(Path("ro.ini").c_str(), 0444), 0);
  fs::create_symlink("ro.ini", dir_ / "ro-link");
  Put("plain", "a regular file");
  fs::create_directory(dir_ / "folder.ini");
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");

  const std::pair<const char*, int> cases[] = {
      {"ro.ini", EACCES},         // mode 0444: read-only, also for root
      {"ro-link", EACCES},        // read-only file behind a link: the link's path is reported
      {"plain/x.ini", ENOTDIR},   // the parent is a regular file
      {"missing/x.ini", ENOENT},  // the parent does not exist
      {"folder.ini", EISDIR},     // not a regular file
      {"loop-a", ELOOP},          // link loop
  };
  for (const auto& [name, error] : cases) ExpectWriteRefused(Path(name), error);
  EXPECT_EQ(Get("ro.ini"), kKeepMe);
  struct stat st {};
  ASSERT_EQ(::stat(Path("ro.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// The only way to change a file in a folder the user cannot write is in place;
// a file the user cannot write, or a new one, stays impossible there.
TEST_F(IniFileTest, FolderWithoutWritePermissionWritesInPlace) {
  if (!TesterCanReachFolder()) GTEST_SKIP() << "nobody cannot reach the temp folder " << dir_;
  fs::create_directory(dir_ / "locked");
  Put("locked/l.ini", kKeepMe);
  Put("locked/ro.ini", kKeepMe);
  ASSERT_EQ(::chmod(Path("locked/ro.ini").c_str(), 0444), 0);
  GiveToTester("locked/l.ini");
  GiveToTester("locked/ro.ini");
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  const struct stat before = Stat("locked/l.ini");

  std::string outcome = RunAsTester([&] {
    std::string out = Outcome([&] { TIniFile(Path("locked/l.ini")).WriteString("S", "k", "2"); });
    out += " | " + Outcome([&] { TIniFile(Path("locked/ro.ini")).WriteString("S", "k", "2"); });
    out += " | " + Outcome([&] {
             TIniFile(Path("locked/new.ini")).WriteStrings("S", {{"k", "2"}});
           });
    return out;
  });
  EXPECT_EQ(outcome, "written | Unable to write to " + Path("locked/ro.ini") +
                         " | Unable to write to " + Path("locked/new.ini"));
  EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{{"locked", "<dir>"},
                                                            {"locked/l.ini", kKeepMeWritten},
                                                            {"locked/ro.ini", kKeepMe}}));
  const struct stat after = Stat("locked/l.ini");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_mode, before.st_mode);
}

// A file of another user in a folder the user may write: a replacement would
// make it the user's own file. It is refused when the user may not write it,
// and changed in place (staying the other user's) when the user may.
TEST_F(IniFileTest, AnotherUsersFileNeverBecomesTheUsers) {
  if (!IsRoot()) GTEST_SKIP() << "making a file owned by another user needs root";
  if (!TesterCanReachFolder()) GTEST_SKIP() << "nobody cannot reach the temp folder " << dir_;
  fs::create_directory(dir_ / "shared");
  ASSERT_EQ(::chmod(Path("shared").c_str(), 0755), 0);
  GiveToTester("shared");
  struct Case {
    mode_t mode;
    bool written;
  } cases[] = {{0644, false}, {0600, false}, {0666, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << c.mode);
    Put("shared/other.ini", kKeepMe);  // root's file
    ASSERT_EQ(::chmod(Path("shared/other.ini").c_str(), c.mode), 0);
    const struct stat before = Stat("shared/other.ini");
    const std::string path = Path("shared/other.ini");
    std::string outcome = RunAsTester([&] {
      std::string out = Outcome([&] { TIniFile(path).WriteString("S", "k", "2"); });
      return out + " | " + Outcome([&] {
               TIniFile(path).WriteStrings("S", {{"k", "2"}, {"n", "3"}});
             });
    });
    if (c.written) {
      EXPECT_EQ(outcome, "written | written");
      EXPECT_EQ(Get("shared/other.ini"), "; keep me\n[S]\r\nk=2\r\n\r\nodd line\r\nn=3\r\n");
    } else {
      EXPECT_EQ(outcome, "Unable to write to " + path + " | Unable to write to " + path);
      EXPECT_EQ(Get("shared/other.ini"), kKeepMe);
    }
    const struct stat after = Stat("shared/other.ini");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, 0u);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(Snapshot().size(), 2u);  // no temp file left in the folder
  }
}

// Replacing one name of a hard-linked file would cut it off from the others.
TEST_F(IniFileTest, HardLinkedFileIsWrittenInPlace) {
  Put("a.ini", kKeepMe);
  ASSERT_EQ(::link(Path("a.ini").c_str(), Path("b.ini").c_str()), 0);
  const struct stat before = Stat("a.ini");
  TIniFile(Path("a.ini")).WriteString("S", "k", "2");
  TIniFile(Path("b.ini")).WriteStrings("S", {{"n", "3"}});
  const std::string expected = "; keep me\n[S]\r\nk=2\r\n\r\nodd line\r\nn=3\r\n";
  EXPECT_EQ(Snapshot(),
            (std::map<std::string, std::string>{{"a.ini", expected}, {"b.ini", expected}}));
  const struct stat after = Stat("a.ini");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  // Shorter content: the rest of the old bytes is cut off.
  TIniFile(Path("a.ini")).WriteString("S", "k", "");
  EXPECT_EQ(Get("b.ini"), "; keep me\n[S]\r\nk=\r\n\r\nodd line\r\nn=3\r\n");
}

// An access ACL as the kernel stores it in "system.posix_acl_access": the
// owner rw, user 1234 rw, the group r, mask rw, others nothing.
std::string AclGivingUser1234ReadWrite() {
  std::string acl;
  auto put = [&acl](uint32_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const uint32_t kUndefinedId = 0xFFFFFFFF;
  put(2, 4);  // version
  const struct {
    uint16_t tag, perm;
    uint32_t id;
  } entries[] = {{0x01, 6, kUndefinedId},
                 {0x02, 6, 1234},
                 {0x04, 4, kUndefinedId},
                 {0x10, 6, kUndefinedId},
                 {0x20, 0, kUndefinedId}};
  for (const auto& e : entries) {
    put(e.tag, 2);
    put(e.perm, 2);
    put(e.id, 4);
  }
  return acl;
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
  char buf[1024];
  ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
  if (n < 0) return std::nullopt;
  return std::string(buf, static_cast<size_t>(n));
}

TEST_F(IniFileTest, ReplacedFileKeepsExtendedAttributesAndAcl) {
  Put("x.ini", kKeepMe);
  const std::string path = Path("x.ini");
  if (::setxattr(path.c_str(), "user.origin", "hand made", 9, 0) != 0)
    GTEST_SKIP() << "the temp folder's file system has no user extended attributes: "
                 << std::strerror(errno);
  const std::string acl = AclGivingUser1234ReadWrite();
  const bool hasAcl =
      ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  const struct stat before = Stat("x.ini");
  const std::optional<std::string> aclBefore = Attribute(path, "system.posix_acl_access");

  TIniFile(path).WriteString("S", "k", "2");

  const struct stat after = Stat("x.ini");
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
  EXPECT_EQ(Get("x.ini"), kKeepMeWritten);
  EXPECT_EQ(Attribute(path, "user.origin"), "hand made");
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (hasAcl) {
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore);
  } else {
    std::printf("note: no ACL support here, only the user attribute was checked\n");
  }
}

// The temp file of a replacement inherits the folder's default ACL; a file
// that had no ACL must not come out of the write with one.
TEST_F(IniFileTest, ReplacedFileTakesNoAclFromTheFolder) {
  Put("x.ini", kKeepMe);
  const std::string path = Path("x.ini");
  const std::string folder = Path(".");
  const std::string acl = AclGivingUser1234ReadWrite();
  if (::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the temp folder's file system takes no default ACL: " << std::strerror(errno);
  // A file made now would inherit it: the test's premise.
  Put("probe", "x");
  ASSERT_TRUE(Attribute(Path("probe"), "system.posix_acl_access").has_value());
  ASSERT_FALSE(Attribute(path, "system.posix_acl_access").has_value());
  const struct stat before = Stat("x.ini");

  TIniFile(path).WriteString("S", "k", "2");

  const struct stat after = Stat("x.ini");
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
  EXPECT_EQ(Get("x.ini"), kKeepMeWritten);
  EXPECT_FALSE(Attribute(path, "system.posix_acl_access").has_value());
  EXPECT_EQ(after.st_mode, before.st_mode);
}

TEST_F(IniFileTest, FailureMessageShowsARelativePathMadeAbsolute) {
  Put("plain", "x");
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  std::string message;
  try {
    TIniFile("plain/rel.ini").WriteString("S", "k", "v");
  } catch (const EIniWriteError& e) {
    message = e.what();
  }
  fs::current_path(cwd);
  EXPECT_EQ(message, "Unable to write to " + fs::canonical(dir_).string() + "/plain/rel.ini");
}

// A write that fails half-way (here: the file size limit standing in for a
// full disk) removes its temp file, or puts back the old bytes of a file
// written in place, and leaves the old file untouched.
TEST_F(IniFileTest, WriteFailingMidwayKeepsTheOldFile) {
  const std::string content = "[S]\r\nk=1\r\n";
  Put("full.ini", content);
  for (bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "in place" : "replaced");
    if (hardLinked) {
      ASSERT_EQ(::link(Path("full.ini").c_str(), Path("link.ini").c_str()), 0);
    }
    const auto before = Snapshot();

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // write() then fails with EFBIG
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    int error = 0;
    try {
      TIniFile(Path("full.ini")).WriteString("S", "k", std::string(10000, 'x'));
    } catch (const EIniWriteError& e) {
      threw = true;
      error = e.Error();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    // The reason survives the clean-up (the temp file removed, the old bytes
    // put back).
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(Snapshot(), before);
  }
}

}  // namespace
}  // namespace extscan::test

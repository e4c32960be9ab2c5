// The folder part of a path and the folder and file checks, on a small tree
// with the kinds of entries the program meets: folders, files, links to
// both, a dangling link, a pipe, a device, a name that is not UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <string>

#include "sys/FileDescriptor.h"

#include "common/DeepFolder.h"
#include "common/TempFolder.h"
#include "sys/PathParts.h"

namespace extscan::test {
namespace {

TEST(PathParts, FolderOfAPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"/data/docs/a.txt", "/data/docs"},
      {"/readme.txt", "/"},
      {"/", "/"},
      {"name.txt", "."},
      {"sub/a b.txt", "sub"},
      {"/d/\xff\xfe/x", "/d/\xff\xfe"},
      {"/data/dir/", "/data/dir"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOfPath(path), folder) << path;
}

TEST(PathParts, FolderAndFileChecks) {
  TTempFolder tmp("extscan-paths");
  const std::string root = tmp.Path().string();
  const auto at = [&](const std::string& rel) { return root + "/" + rel; };
  ASSERT_EQ(::mkdir(at("dir").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(at("\xff\xfe").c_str(), 0755), 0);
  std::ofstream(at("file.txt")) << "x";
  ASSERT_EQ(::symlink("dir", at("to-dir").c_str()), 0);
  ASSERT_EQ(::symlink("file.txt", at("to-file").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);

  struct TCase {
    std::string Path;
    bool Folder;
    int Error;  // what IsFolder reports when it is no folder
    bool File;
  };
  const TCase cases[] = {
      {at("dir"), true, 0, false},
      {at("dir/"), true, 0, false},
      {at("\xff\xfe"), true, 0, false},
      {at("to-dir"), true, 0, false},
      {"/", true, 0, false},
      {at("file.txt"), false, ENOTDIR, true},
      {at("to-file"), false, ENOTDIR, true},
      {at("pipe"), false, ENOTDIR, true},
      {"/dev/null", false, ENOTDIR, true},
      {at("dangling"), false, ENOENT, false},
      {at("missing"), false, ENOENT, false},
      {at("file.txt/below"), false, ENOTDIR, false},
      {"", false, ENOENT, false},
  };
  for (const TCase& c : cases) {
    int error = -1;
    EXPECT_EQ(IsFolder(c.Path, &error), c.Folder) << c.Path;
    EXPECT_EQ(error, c.Error) << c.Path;
    EXPECT_EQ(IsFolder(c.Path), c.Folder) << c.Path;
    EXPECT_EQ(IsFile(c.Path), c.File) << c.Path;
  }
}

// Past PATH_MAX bytes the kernel refuses a path in one call; opened and
// stat'ed folder by folder, it names what it names.
TEST(PathParts, PathsLongerThanTheKernelTakes) {
  EXPECT_FALSE(LongerThanPathLimit(std::string(4095, 'a')));
  EXPECT_TRUE(LongerThanPathLimit(std::string(4096, 'a')));

  TTempFolder tmp("extscan-long");
  const std::string root = tmp.Path().string();
  const std::map<std::string, std::string> files = {{"end.txt", "hello"}, {"file", "x"}};
  const std::string deep = MakeDeepFolder(root, 5000, files);
  ASSERT_GT(deep.size(), 5000u);
  const std::string path = deep + "/end.txt";
  ASSERT_EQ(::open(path.c_str(), O_RDONLY), -1);
  ASSERT_EQ(errno, ENAMETOOLONG);  // why the steps are needed

  const TFd fd(OpenPath(path, O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(fd.IsOpen()) << std::strerror(errno);
  char buf[16] = {};
  EXPECT_EQ(::read(fd.Get(), buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "hello");
  struct stat st;
  ASSERT_TRUE(StatPath(path, st, 0));
  EXPECT_EQ(st.st_size, 5);
  EXPECT_TRUE(IsFile(path));
  EXPECT_TRUE(IsFolder(deep));
  EXPECT_TRUE(IsFolder(deep + "/"));
  int error = -1;
  EXPECT_FALSE(IsFolder(path, &error));
  EXPECT_EQ(error, ENOTDIR);

  // A link on the way is followed, as open(2) follows it; the flags decide
  // about the last name.
  // via -> the first ten folders of the chain.
  const std::string chain = deep.substr(root.size() + 1);
  const size_t ten = 10 * 61 - 1;
  ASSERT_EQ(::symlink(chain.substr(0, ten).c_str(), (root + "/via").c_str()), 0);
  const std::string linked = root + "/via" + chain.substr(ten) + "/end.txt";
  ASSERT_TRUE(LongerThanPathLimit(linked));
  const TFd folder(OpenPath(deep, O_PATH | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(::symlinkat("end.txt", folder.Get(), "link.txt"), 0);
  EXPECT_TRUE(StatPath(linked, st, 0));
  EXPECT_EQ(st.st_size, 5);
  ASSERT_TRUE(StatPath(deep + "/link.txt", st, AT_SYMLINK_NOFOLLOW));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(OpenPath(deep + "/link.txt", O_RDONLY | O_NOFOLLOW | O_CLOEXEC), -1);
  EXPECT_EQ(errno, ELOOP);

  // What is not there is reported as a short path would report it.
  const std::pair<std::string, int> missing[] = {
      {deep + "/missing.txt", ENOENT},
      {deep + "/file/below", ENOTDIR},
      {deep + "/file/", ENOTDIR},
      {root + "/nothing" + deep.substr(root.size()) + "/end.txt", ENOENT},
  };
  for (const auto& [where, want] : missing) {
    SCOPED_TRACE(where.substr(where.size() - 20));
    errno = 0;
    EXPECT_EQ(OpenPath(where, O_RDONLY | O_CLOEXEC), -1);
    EXPECT_EQ(errno, want);
    errno = 0;
    EXPECT_FALSE(StatPath(where, st, 0));
    EXPECT_EQ(errno, want);
    EXPECT_FALSE(IsFile(where));
  }
}

}  // namespace
}  // namespace extscan::test

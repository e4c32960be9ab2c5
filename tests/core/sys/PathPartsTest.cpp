// The folder part of a path and the folder and file checks, on a small tree
// with the kinds of entries the program meets: folders, files, links to
// both, a dangling link, a pipe, a device, a name that is not UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace extscan::test

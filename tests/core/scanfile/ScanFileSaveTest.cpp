// Where a saved scan goes: a new or regular file is replaced whole through a
// temporary file and a rename; a path that names something else (a FIFO, a
// device such as /dev/null) is written into, and a symbolic link keeps
// pointing at the file that now holds the scan, as a shell's redirection and
// ncdu -o have it.
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core/scanfile/ScanFileFixtures.h"

namespace extscan::test {
namespace {

struct TScanned {
  TempTree tree;
  THDsInfo catalogue;
  std::string bytes;  // the scan written to a new file
  TScanned() {
    tree.Dir("d");
    tree.File("d/a.txt", 3);
    ScanInto(catalogue, tree.Path("d"));
    bytes = Exported(catalogue, tree.Root());
  }
};

mode_t KindOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST(ScanFileSave, AFifoStaysAFifoAndGetsTheScan) {
  TScanned s;
  ASSERT_FALSE(s.bytes.empty());
  ASSERT_LT(s.bytes.size(), 4096u);  // fits the pipe's buffer: no reader thread needed
  const std::string fifo = s.tree.Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The read end open first, so that the writer's open does not wait.
  const int in = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(in, 0);
  EXPECT_EQ(SaveScanFile(fifo, s.catalogue, OwnScanFileInfo(1000)), 0);
  std::string received;
  char buf[4096];
  ssize_t n;
  while ((n = read(in, buf, sizeof buf)) > 0) received.append(buf, static_cast<size_t>(n));
  close(in);
  EXPECT_EQ(received, s.bytes);
  EXPECT_EQ(KindOf(fifo), S_IFIFO);
}

TEST(ScanFileSave, ASymbolicLinkKeepsPointingAtTheFileThatHoldsTheScan) {
  TScanned s;
  const std::string target = s.tree.Path("target.json");
  s.tree.File("target.json", 10);
  s.tree.Link("target.json", "link.json");
  ASSERT_EQ(SaveScanFile(s.tree.Path("link.json"), s.catalogue, OwnScanFileInfo(1000)), 0);
  EXPECT_EQ(KindOf(s.tree.Path("link.json")), S_IFLNK);
  EXPECT_EQ(ReadWhole(target), s.bytes);
}

TEST(ScanFileSave, ARegularFileIsReplacedWholeAndAFolderRefused) {
  TScanned s;
  s.tree.File("old.json", 100000);
  ASSERT_EQ(SaveScanFile(s.tree.Path("old.json"), s.catalogue, OwnScanFileInfo(1000)), 0);
  EXPECT_EQ(ReadWhole(s.tree.Path("old.json")), s.bytes);
  EXPECT_EQ(SaveScanFile(s.tree.Path("d"), s.catalogue, OwnScanFileInfo(1000)), EISDIR);
  EXPECT_EQ(KindOf(s.tree.Path("d")), S_IFDIR);
}

TEST(ScanFileSave, ACharacterDeviceIsWrittenIntoNotReplaced) {
  TScanned s;
  // /dev/null's device numbers; making one needs the privilege to.
  const std::string device = s.tree.Path("null");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node here";
  EXPECT_EQ(SaveScanFile(device, s.catalogue, OwnScanFileInfo(1000)), 0);
  EXPECT_EQ(KindOf(device), S_IFCHR);
}

}  // namespace
}  // namespace extscan::test

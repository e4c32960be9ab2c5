// A replacement is durable only when the temp file's bytes reach the disk
// before the rename makes them the file: a crash between the two would
// otherwise leave an empty or partial settings file under the old name. This
// executable records the fsync and rename calls of the process (its own
// definitions stand in for the C library's and pass the calls on) and checks
// their order, and the folder's fsync after the rename.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "ini/IniFile.h"

namespace {

struct TCall {
  std::string What;  // "fsync" or "rename"
  std::string Path;  // the file synced, or the rename's source
  std::string To;    // the rename's target
};

std::mutex gMutex;
std::vector<TCall> gCalls;

std::string PathOfFd(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(link, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

void Record(TCall call) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCalls.push_back(std::move(call));
}

}  // namespace

extern "C" int fsync(int fd) {
  using Fn = int (*)(int);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
  Record({"fsync", PathOfFd(fd), {}});
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  using Fn = int (*)(int);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fdatasync"));
  Record({"fsync", PathOfFd(fd), {}});
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  using Fn = int (*)(const char*, const char*);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "rename"));
  Record({"rename", from, to});
  return real(from, to);
}

extern "C" int renameat(int fromFd, const char* from, int toFd, const char* to) {
  using Fn = int (*)(int, const char*, int, const char*);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "renameat"));
  Record({"rename", from, to});
  return real(fromFd, from, toFd, to);
}

namespace extscan::test {
namespace {

std::vector<TCall> TakeCalls() {
  std::lock_guard<std::mutex> lock(gMutex);
  std::vector<TCall> calls;
  calls.swap(gCalls);
  return calls;
}

std::string Describe(const std::vector<TCall>& calls) {
  std::string out;
  for (const TCall& c : calls)
    out += c.What + " " + c.Path + (c.To.empty() ? "" : " -> " + c.To) + "\n";
  return out;
}

class SyncOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (folder_.Path() / "x.ini").string();
    std::ofstream(path_) << "[S]\r\nk=1\r\n";
    folderPath_ = std::filesystem::canonical(folder_.Path()).string();
    TakeCalls();
  }
  TTempFolder folder_{"extscan-sync"};
  std::string path_, folderPath_;
};

TEST_F(SyncOrder, TempFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
  TIniFile(path_).WriteString("S", "k", "2");
  const std::vector<TCall> calls = TakeCalls();
  int renameAt = -1;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].What == "rename") renameAt = static_cast<int>(i);
  ASSERT_GE(renameAt, 0) << "the file was not replaced:\n" << Describe(calls);
  const TCall& rename = calls[renameAt];
  EXPECT_EQ(std::filesystem::canonical(rename.To).string(), folderPath_ + "/x.ini");
  bool tempSynced = false;
  for (int i = 0; i < renameAt; ++i)
    if (calls[i].What == "fsync" && calls[i].Path == rename.Path) tempSynced = true;
  EXPECT_TRUE(tempSynced) << "no fsync of " << rename.Path << " before its rename:\n"
                          << Describe(calls);
  bool folderSynced = false;
  for (size_t i = renameAt + 1; i < calls.size(); ++i)
    if (calls[i].What == "fsync" && calls[i].Path == folderPath_) folderSynced = true;
  EXPECT_TRUE(folderSynced) << "no fsync of the folder after the rename:\n" << Describe(calls);
}

// Deferred writes sync nothing until the flush, which syncs the file and then
// its folder.
TEST_F(SyncOrder, DeferredWritesSyncOnceAtTheFlush) {
  TIniFile ini(path_);
  ini.SetDeferSync(true);
  ini.WriteString("S", "a", "1");
  ini.WriteString("S", "b", "2");
  std::vector<TCall> calls = TakeCalls();
  for (const TCall& c : calls) EXPECT_NE(c.What, "fsync") << Describe(calls);
  ini.Sync();
  calls = TakeCalls();
  ASSERT_EQ(calls.size(), 2u) << Describe(calls);
  EXPECT_EQ(calls[0].Path, folderPath_ + "/x.ini");
  EXPECT_EQ(calls[1].Path, folderPath_);
}

// Gathered writes replace the file twice whatever their number (the first
// write, then all the others at the flush) and sync it once, after the last
// replacement: the file, then its folder.
TEST_F(SyncOrder, GatheredWritesReplaceTheFileTwiceAndSyncOnce) {
  TIniFile ini(path_);
  ini.GatherWrites();
  for (int i = 0; i < 50; ++i) ini.WriteString("S", std::to_string(i), "1");
  std::vector<TCall> calls = TakeCalls();
  ASSERT_EQ(calls.size(), 1u) << Describe(calls);
  EXPECT_EQ(calls[0].What, "rename");
  ini.Sync();
  calls = TakeCalls();
  ASSERT_EQ(calls.size(), 3u) << Describe(calls);
  EXPECT_EQ(calls[0].What, "rename");
  EXPECT_EQ(calls[1].What + " " + calls[1].Path, "fsync " + folderPath_ + "/x.ini");
  EXPECT_EQ(calls[2].What + " " + calls[2].Path, "fsync " + folderPath_);
}

}  // namespace
}  // namespace extscan::test

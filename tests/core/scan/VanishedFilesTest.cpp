// Files that vanish between the folder's listing and their stat are not
// filed, and a key whose every file vanished leaves no group behind: no
// empty group, no group without a name. The vanishing is made by this
// executable's own stat calls, which answer ENOENT for every name holding
// ".gone" and pass all others on, so it happens at exactly that moment.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace {
bool Vanishes(const char* name) { return name && ::strcasestr(name, ".gone") != nullptr; }
}  // namespace

extern "C" int fstatat(int fd, const char* name, struct stat* st, int flags) {
  using Fn = int (*)(int, const char*, struct stat*, int);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fstatat"));
  if (Vanishes(name)) {
    errno = ENOENT;
    return -1;
  }
  return real(fd, name, st, flags);
}

extern "C" int fstatat64(int fd, const char* name, struct stat64* st, int flags) {
  using Fn = int (*)(int, const char*, struct stat64*, int);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fstatat64"));
  if (Vanishes(name)) {
    errno = ENOENT;
    return -1;
  }
  return real(fd, name, st, flags);
}

extern "C" int statx(int fd, const char* name, int flags, unsigned mask, struct statx* st) {
  using Fn = int (*)(int, const char*, int, unsigned, struct statx*);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "statx"));
  if (Vanishes(name)) {
    errno = ENOENT;
    return -1;
  }
  return real(fd, name, flags, mask, st);
}

namespace extscan::test {
namespace {

// A small folder and one big enough to have its stats shared out in chunks,
// each with keys of which every file vanishes and keys of which some do.
void MakeTree(TempTree& t) {
  t.File("keep.txt", 3);
  t.File("a.gone", 1);
  t.File("b.GONE", 1);  // the same key
  t.File("half.dat", 5);
  t.File("half.dat.gone", 5);
  t.Dir("big");
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    t.File("big/" + n + (i % 3 == 0 ? ".bin" : ".gone2"), 1);
  }
}

void ExpectOnlyTheFilesThatStayed(THDsInfo& ds) {
  int64_t files = 0;
  for (int32_t g = 0; g < ds.Count(); ++g) {
    const THExtInfo* group = ds.Items(g);
    EXPECT_GT(group->Count(), 0) << "an empty group for the key \"" << group->Ext << "\"";
    EXPECT_FALSE(group->Ext.empty()) << "a group without a name";
    EXPECT_EQ(group->Ext.find(".gone"), std::string::npos) << group->Ext;
    files += group->Count();
  }
  EXPECT_EQ(files, 1 + 1 + 1000);  // keep.txt, half.dat, every third file of big/
  int32_t index = 0;
  EXPECT_FALSE(ds.Find(".gone", index));
  EXPECT_FALSE(ds.Find(".gone2", index));
}

TEST(VanishedFiles, LeaveNoGroupInASortedCatalogue) {
  TempTree t;
  MakeTree(t);
  for (const int threads : {1, 4}) {
    THDsInfo ds;
    ds.SetSorted(true);
    TScanOptions options;
    options.Threads = threads;
    ds.Scan(t.Root(), options);
    SCOPED_TRACE(threads);
    ExpectOnlyTheFilesThatStayed(ds);
  }
}

// A catalogue that already holds groups files one key at a time.
TEST(VanishedFiles, LeaveNoGroupWhenFiledOneAtATime) {
  TempTree t;
  MakeTree(t);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  ds.Scan(t.Root());  // the second scan files into a catalogue that is not empty
  for (int32_t g = 0; g < ds.Count(); ++g) {
    EXPECT_GT(ds.Items(g)->Count(), 0) << ds.Items(g)->Ext;
    EXPECT_EQ(ds.Items(g)->Ext.find(".gone"), std::string::npos) << ds.Items(g)->Ext;
  }
}

}  // namespace
}  // namespace extscan::test

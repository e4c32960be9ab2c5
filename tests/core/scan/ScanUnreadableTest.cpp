// The folders a scan could not read: which ones are noted, with which error,
// in which order, how many are kept, and when the list is emptied. The scans
// run as an unprivileged user, since root may open every folder.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/Unprivileged.h"
#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

// "count\n" then "path errno" per kept folder, then the file count.
std::string DescribeUnreadable(const THDsInfo& ds) {
  std::string s = std::to_string(ds.UnreadableCount()) + "\n";
  for (const TUnreadableFolder& f : ds.UnreadableFolders())
    s += f.Path + " " + std::to_string(f.Error) + "\n";
  return s + "files " + std::to_string(ds.FileCount()) + "\n";
}

std::string ScanUnreadable(const std::string& root, int threads) {
  THDsInfo ds;
  ds.SetSorted(true);
  TScanOptions o;
  o.Threads = threads;
  ds.Scan(root, o);
  return DescribeUnreadable(ds);
}

// The names of a folder in listing order (the order the scan keeps).
std::vector<std::string> ListingOrder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  return names;
}

TEST(ScanUnreadable, ClosedFoldersAtAnyDepthAreNotedWithTheirErrorInWalkOrder) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);  // the unprivileged user may enter the tree
  t.Dir("a");
  t.Dir("a/closed");
  t.File("a/closed/x.txt", 1);
  t.Dir("a/open");
  t.File("a/open/seen.txt", 3);
  t.Dir("b");
  t.Dir("b/c");
  t.Dir("b/c/shut");
  t.Dir("b/c/shut/inner");  // below a closed folder: never reached, not noted
  t.File("top.txt", 2);
  ASSERT_EQ(chmod(t.Path("b/c/shut").c_str(), 0), 0);
  ASSERT_EQ(chmod(t.Path("a/closed").c_str(), 0), 0);

  // Depth-first in listing order: a's subtree and b's in the root's order.
  std::vector<std::string> expected;
  for (const std::string& top : ListingOrder(t.Root())) {
    if (top == "a")
      expected.push_back(t.Path("a/closed"));
    else if (top == "b")
      expected.push_back(t.Path("b/c/shut"));
  }
  std::string want = "2\n";
  for (const std::string& p : expected) want += p + " " + std::to_string(EACCES) + "\n";
  want += "files 2\n";
  for (int threads : {1, 4, 16}) {
    std::string error;
    const auto got = RunUnprivileged([&] { return ScanUnreadable(t.Root(), threads); }, error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(*got, want) << threads << " threads";
  }
}

// Each file as "path size" with "?" for a size the scan could not read, in
// catalogue order, after the unreadable folders.
std::string DescribeSizes(const THDsInfo& ds) {
  std::string s;
  for (const TUnreadableFolder& f : ds.UnreadableFolders())
    s += (f.SizesUnknown ? "sizes " : "folder ") + f.Path + " " + std::to_string(f.Error) + "\n";
  for (int32_t g = 0; g < ds.Count(); ++g)
    for (const THFileItem* item : ds.Items(g)->FileList)
      s += item->FullPath() + " " + (item->SizeUnknown() ? "?" : std::to_string(item->Size())) +
           "\n";
  return s;
}

// A folder that may be listed but not searched (r--): its names are filed,
// their sizes unknown, and it is noted as a folder whose sizes could not be
// read; its subfolder cannot be opened and is noted as unreadable. Nothing
// else is noted: not "." or "..", which such a folder cannot open either,
// nor the readable folders around it. Also as the root of the scan.
TEST(ScanUnreadable, AFolderListedButNotSearchedFilesItsNamesWithTheirSizesUnknown) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);
  t.Dir("a");
  t.File("a/seen.log", 7);
  t.Dir("a/names");
  t.File("a/names/report.txt", 5000);
  t.File("a/names/.hidden", 3);
  t.File("a/names/data.bin", 12);
  t.Dir("a/names/inner");
  t.File("a/names/inner/deep.txt", 4);
  t.Dir("z");
  t.File("z/after.md", 9);
  ASSERT_EQ(chmod(t.Path("a/names").c_str(), 0444), 0);

  // The catalogue's order: .bin, .hidden, .log, .md, .txt.
  const std::string names = t.Path("a/names");
  const std::string want = "sizes " + names + " " + std::to_string(EACCES) + "\n" + "folder " +
                           names + "/inner " + std::to_string(EACCES) + "\n" + names +
                           "/data.bin ?\n" + names + "/.hidden ?\n" + t.Path("a/seen.log") +
                           " 7\n" + t.Path("z/after.md") + " 9\n" + names + "/report.txt ?\n";
  const std::string wantRoot = "sizes " + names + " " + std::to_string(EACCES) + "\n" + "folder " +
                               names + "/inner " + std::to_string(EACCES) + "\n" + names +
                               "/data.bin ?\n" + names + "/.hidden ?\n" + names + "/report.txt ?\n";
  for (int threads : {1, 4, 16}) {
    std::string error;
    const auto got = RunUnprivileged(
        [&] {
          std::string s;
          for (const std::string& root : {t.Root(), names}) {
            THDsInfo ds;
            ds.SetSorted(true);
            TScanOptions o;
            o.Threads = threads;
            ds.Scan(root, o);
            s += std::to_string(ds.UnreadableCount()) + "\n" + DescribeSizes(ds) + "--\n";
          }
          return s;
        },
        error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(*got, "2\n" + want + "--\n2\n" + wantRoot + "--\n") << threads << " threads";
  }
}

TEST(ScanUnreadable, ARootThatCannotBeOpenedIsNotedAndAMissingOneIsNot) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);
  t.Dir("shut");
  t.File("shut/x.txt", 1);
  t.File("plain.txt", 1);
  ASSERT_EQ(chmod(t.Path("shut").c_str(), 0), 0);
  std::string error;
  const auto got = RunUnprivileged(
      [&] {
        return ScanUnreadable(t.Path("shut"), 4) + ScanUnreadable(t.Path("missing"), 4) +
               ScanUnreadable(t.Path("plain.txt"), 4);
      },
      error);
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(*got, "1\n" + t.Path("shut") + " " + std::to_string(EACCES) +
                      "\nfiles 0\n0\nfiles 0\n0\nfiles 0\n");
}

// More closed folders than the list keeps: all are counted, the first ones in
// walk order are kept.
TEST(ScanUnreadable, CountsEveryFolderAndKeepsTheFirstThousand) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);
  const size_t total = THDsInfo::kMaxUnreadableKept + 7;
  for (size_t i = 0; i < total; ++i) {
    // Built in steps: GCC 12 warns (-Wrestrict) about "d" + to_string(i).
    std::string name(1, 'd');
    name += std::to_string(i);
    t.Dir(name);
    ASSERT_EQ(chmod(t.Path(name).c_str(), 0), 0);
  }
  std::string want = std::to_string(total) + "\n";
  const std::vector<std::string> order = ListingOrder(t.Root());
  ASSERT_EQ(order.size(), total);
  for (size_t i = 0; i < THDsInfo::kMaxUnreadableKept; ++i)
    want += t.Path(order[i]) + " " + std::to_string(EACCES) + "\n";
  want += "files 0\n";
  std::string error;
  const auto got = RunUnprivileged([&] { return ScanUnreadable(t.Root(), 8); }, error);
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(*got, want);
}

// The list belongs to the last scan: a new scan into the same catalogue and
// Clear both empty it.
TEST(ScanUnreadable, ANewScanAndClearEmptyTheList) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);
  t.Dir("shut");
  t.Dir("open");
  t.File("open/a.txt", 1);
  ASSERT_EQ(chmod(t.Path("shut").c_str(), 0), 0);
  std::string error;
  const auto got = RunUnprivileged(
      [&] {
        THDsInfo ds;
        ds.SetSorted(true);
        ds.Scan(t.Root());
        std::string s = DescribeUnreadable(ds);
        ds.Clear();
        s += DescribeUnreadable(ds);
        ds.Scan(t.Root());
        ds.Scan(t.Path("open"));  // adds to the catalogue; the list is this scan's
        s += DescribeUnreadable(ds);
        return s;
      },
      error);
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(*got, "1\n" + t.Path("shut") + " " + std::to_string(EACCES) +
                      "\nfiles 1\n0\nfiles 0\n0\nfiles 2\n");
}

}  // namespace
}  // namespace extscan::test

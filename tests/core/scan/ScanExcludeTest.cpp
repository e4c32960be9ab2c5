// The walk with exclusion patterns and cache tags: what is filed, what is
// left out (and noted where it was listed), what is never opened, and that
// the chosen folder itself is always walked.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Unprivileged.h"
#include "core/scan/ScanFixtures.h"
#include "exclude/ExcludeRules.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

// Builds small folder trees on disk, compiles patterns into rules, scans with those rules and
// compares the catalogue and its record of exclusions with lists written out by hand. The options
// hold only a pointer to the rules, so each test keeps its rules alive until the scan has
// returned. Two helpers flatten the results into sorted strings relative to the root, which frees
// the comparisons from the temporary path and the listing order.
void WriteFile(const TempTree& t, const std::string& rel, const std::string& text) {
  const int fd = open(t.Path(rel).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << rel;
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
}

// Compile returns an empty result when it accepts all the patterns. A pattern's position in this
// list is the index under which the exclusion record reports it.
TExcludeRules Compiled(const std::vector<std::string>& patterns) {
  TExcludeRules rules;
  EXPECT_TRUE(rules.Compile(patterns).empty());
  return rules;
}

// The filed files' paths below the root, sorted.
std::vector<std::string> FiledPaths(const THDsInfo& ds, const std::string& root) {
  std::vector<std::string> paths;
  // Cutting root.size() + 1 characters drops the root and the slash after it, so the root must be
  // passed without a trailing slash.
  for (int32_t g = 0; g < ds.Count(); ++g)
    for (const THFileItem* item : ds.Items(g)->FileList)
      paths.push_back(item->FullPath().substr(root.size() + 1));
  // The catalogue goes group by group; sorting by bytes gives one plain list, in which "B.O" comes
  // before "a.txt".
  std::sort(paths.begin(), paths.end());
  return paths;
}

// "folder-relative-to-root name pattern kind", one per excluded entry, sorted.
std::vector<std::string> ExcludedEntries(const THDsInfo& ds, const std::string& root) {
  std::vector<std::string> out;
  const std::string rootPrefix = root + "/";
  for (const TExcludedEntry& e : ds.Exclusions().Entries) {
    // The folder prefix ends in a slash. For an entry directly in the root it is no longer than
    // rootPrefix and nothing is left; for docs/generated "docs/" remains, giving "docs/generated 3
    // folder".
    std::string folder = e.Folder->PrefixView().size() > rootPrefix.size()
                             ? std::string(e.Folder->PrefixView().substr(rootPrefix.size()))
                             : std::string();
    out.push_back(folder + std::string(e.Name) + " " + std::to_string(e.Pattern) +
                  (e.IsFolder ? " folder" : " file"));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Puts near misses beside the entries that match, so a rule that reaches too far shows up as well
// as one that misses. Each test gets a fresh tree.
class ScanExclude : public ::testing::Test {
 protected:
  void SetUp() override {
    t.File("a.txt", 1);
    t.File("b.o", 2);
    t.File("B.O", 3);  // the case must match: filed
    t.Dir("node_modules");
    t.File("node_modules/x.js", 4);
    t.Dir("node_modules/deep");
    t.File("node_modules/deep/y.js", 5);
    t.Dir("src");
    t.File("src/main.c", 6);
    t.File("src/main.o", 7);
    t.Dir("src/build");  // not anchored at the chosen folder: walked
    t.File("src/build/out.bin", 8);
    t.Dir("src/node_modules");
    t.File("src/node_modules/z.js", 9);
    t.Dir("build");
    t.File("build/z.bin", 10);
    t.Dir("docs");
    t.Dir("docs/generated");
    t.File("docs/generated/g.html", 11);
    t.File("docs/index.html", 12);
    t.Dir("cache");
    WriteFile(t, "cache/CACHEDIR.TAG",
              "Signature: 8a477f597d28d172789f06886806bc55\n# a cache\n");
    t.File("cache/c.dat", 13);
    t.Dir("fakecache");  // a wrong signature is no tag
    WriteFile(t, "fakecache/CACHEDIR.TAG", "Signature: 0000\n");
    t.File("fakecache/d.dat", 14);
  }
  TempTree t;
};

TEST_F(ScanExclude, MatchedFoldersAndFilesAreLeftOutAndNotedWhereListed) {
  const TExcludeRules rules = Compiled({"node_modules", "*.o", "/build", "docs/generated", "*.zip"});
  // The result must not depend on the number of threads, so the same expectations run with one and
  // with four.
  for (const int threads : {1, 4}) {
    THDsInfo ds;
    ds.SetSorted(true);
    TScanOptions o;
    o.Threads = threads;
    o.Exclude = &rules;
    o.ExcludeCaches = true;
    ds.Scan(t.Root(), o);
    EXPECT_EQ(FiledPaths(ds, t.Root()),
              (std::vector<std::string>{"B.O", "a.txt", "docs/index.html", "fakecache/CACHEDIR.TAG",
                                        "fakecache/d.dat", "src/build/out.bin", "src/main.c"}))
        << threads;
    const TScanExclusions& ex = ds.Exclusions();
    EXPECT_EQ(ex.Folders, 5u);  // two node_modules, build, docs/generated, cache
    EXPECT_EQ(ex.Files, 2u);
    EXPECT_EQ(ex.CacheFolders, 1u);
    EXPECT_EQ(ex.Patterns, (std::vector<std::string>{"node_modules", "*.o", "/build",
                                                     "docs/generated", "*.zip"}));
    // One counter per pattern, in the order given: node_modules twice, *.o for b.o and src/main.o,
    // the next two once each, *.zip never. The sum is 6, while 5 folders and 2 files were left
    // out: the cache folder belongs to no pattern.
    EXPECT_EQ(ex.Hits, (std::vector<uint64_t>{2, 2, 1, 1, 0}));
    // The number is the pattern's index, -1 for a cache tag. Nothing below an excluded folder is
    // listed, so node_modules/deep has no entry of its own.
    EXPECT_EQ(ExcludedEntries(ds, t.Root()),
              (std::vector<std::string>{"b.o 1 file", "build 2 folder", "cache -1 folder",
                                        "docs/generated 3 folder", "node_modules 0 folder",
                                        "src/main.o 1 file", "src/node_modules 0 folder"}));
    EXPECT_TRUE(ex.Any());
  }
}

TEST_F(ScanExclude, WithoutPatternsOrCacheOptionEverythingIsFiled) {
  THDsInfo ds;
  ds.SetSorted(true);
  const TExcludeRules none;
  TScanOptions o;
  o.Exclude = &none;
  ds.Scan(t.Root(), o);
  // An empty rule set must give the same groups, files and order as a scan whose options name no
  // rules.
  EXPECT_EQ(Flatten(ds), ScanWith(t.Root(), 2));
  EXPECT_FALSE(ds.Exclusions().Any());
  EXPECT_TRUE(ds.Exclusions().Entries.empty());
  // A new scan forgets what the last one left out.
  const TExcludeRules rules = Compiled({"*.txt"});
  o.Exclude = &rules;
  ds.Clear();
  ds.Scan(t.Root(), o);
  EXPECT_EQ(ds.Exclusions().Files, 1u);
  // Clear alone must empty the exclusion record, without another scan.
  ds.Clear();
  EXPECT_FALSE(ds.Exclusions().Any());
}

// Scans a folder that its own name, an anchored pattern and a valid cache tag could each exclude
// if the rules were applied to the starting point.
TEST(ScanExcludeRoot, TheChosenFolderItselfIsNeverLeftOut) {
  TempTree t;
  t.Dir("node_modules");
  t.File("node_modules/a.js", 1);
  WriteFile(t, "node_modules/CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc55");
  const TExcludeRules rules = Compiled({"node_modules", "/node_modules", "**"});
  THDsInfo ds;
  ds.SetSorted(true);
  TScanOptions o;
  o.ExcludeCaches = true;
  const TExcludeRules some = Compiled({"node_modules", "/node_modules"});
  o.Exclude = &some;
  ds.Scan(t.Path("node_modules"), o);
  // Both a.js and the tag file itself are filed.
  EXPECT_EQ(ds.FileCount(), 2);
  EXPECT_FALSE(ds.Exclusions().Any());
  // "**" leaves out everything below it, never the folder itself.
  ds.Clear();
  o.Exclude = &rules;
  ds.Scan(t.Path("node_modules"), o);
  EXPECT_EQ(ds.FileCount(), 0);
  EXPECT_EQ(ds.Exclusions().Files, 2u);
}

TEST(ScanExcludeUnreadable, AnExcludedFolderIsNeverOpenedSoNotReportedUnreadable) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);  // the unprivileged user may enter the tree
  t.Dir("secret");
  t.File("secret/x.txt", 1);
  t.Dir("cachetagged");  // a tag cannot be seen in a folder that cannot be read
  t.File("keep.txt", 2);
  // The modes are closed only now, because x.txt could not be made in a closed folder by an
  // ordinary user.
  ASSERT_EQ(chmod(t.Path("secret").c_str(), 0), 0);
  ASSERT_EQ(chmod(t.Path("cachetagged").c_str(), 0), 0);
  const TExcludeRules rules = Compiled({"secret/", "/cachetagged"});
  const auto scan = [&](bool exclude) {
    THDsInfo ds;
    ds.SetSorted(true);
    TScanOptions o;
    o.Threads = 2;
    if (exclude) o.Exclude = &rules;
    // Stays on in both runs, so the control also shows that the cache option alone does not leave
    // out a folder it cannot read.
    o.ExcludeCaches = true;
    ds.Scan(t.Root(), o);
    // The three numbers are unreadable folders, filed files and excluded folders.
    return std::to_string(ds.UnreadableCount()) + " " + std::to_string(ds.FileCount()) + " " +
           std::to_string(ds.Exclusions().Folders);
  };
  std::string error;
  // Root ignores permission bits and could open both folders, so the scan has to run as an
  // ordinary user.
  const auto with = RunUnprivileged([&] { return scan(true); }, error);
  ASSERT_TRUE(with) << error;
  // Nothing unreadable, keep.txt filed, both closed folders excluded by their patterns.
  EXPECT_EQ(*with, "0 1 2");
  const auto without = RunUnprivileged([&] { return scan(false); }, error);
  ASSERT_TRUE(without) << error;
  EXPECT_EQ(*without, "2 1 0");  // the control: both folders are closed to this user
}

}  // namespace
}  // namespace extscan::test

/*
 * Checks what a folder scan files: extension groups, paths, sizes, attributes, progress and order.
 * The tests build a temporary tree, scan it into a catalogue and then look groups up by key or go
 * through them by index. The order tests instead flatten two catalogues, one from the scan and one
 * from the sequential reference walk, and need them equal group by group and file by file. The
 * tree must stay unchanged between those two walks, since both take their order from the folder
 * listings. The unreadable-folder test scans as an unprivileged user, and the descriptor test
 * scans in a forked child.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/Unprivileged.h"
#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

TEST(Scan, KeysHiddenFilesAndCaseKeptInPaths) {
  TempTree t;
  t.File("Report.TXT", 10);
  t.File("notes.txt", 20);
  t.File("archive.tar.gz", 30);
  t.File(".profile", 1);
  t.File("name.", 2);
  t.File("Makefile", 3);
  t.Dir(".hidden");
  t.File(".hidden/inner.TxT", 4);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  EXPECT_EQ(ds.Folder, t.Root());
  std::vector<std::string> exts;
  for (int32_t i = 0; i < ds.Count(); ++i) exts.push_back(ds.Items(i)->Ext);
  // Only the text from the last dot on counts, so archive.tar.gz is filed under .gz, while a name
  // without a dot gets the empty key, which sorts first.
  EXPECT_EQ(exts, (std::vector<std::string>{"", ".", ".gz", ".profile", ".txt"}));
  const THExtInfo* txt = ds.Items(ds.IndexOf(".txt"));
  ASSERT_EQ(txt->Count(), 3);
  std::vector<std::string> paths;
  for (const THFileItem* item : txt->FileList) paths.push_back(item->FullPath());
  // Files in a group follow the listing order, which the file system decides, so the paths are
  // sorted before comparing. In byte order '.' comes before 'R' and 'R' before 'n'.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{t.Path(".hidden/inner.TxT"), t.Path("Report.TXT"),
                                             t.Path("notes.txt")}));
  EXPECT_EQ(ds.FileCount(), 7);
  EXPECT_EQ(ds.GetTotalSize(), 70);
  const THFileRec rec = ds.Items(ds.IndexOf(".profile"))->Items(0)->FileRec();
  // Bit 2 goes with the leading dot of the name; the read-only test below expects bit 1 for mode
  // 0444, with 32 present in both.
  EXPECT_EQ(rec.Attr, 32 | 2);
  EXPECT_EQ(rec.Name, ".profile");
  EXPECT_EQ(rec.FindHandle, 0u);
}

TEST(Scan, FolderTextWithOrWithoutTrailingSlashGivesTheSamePaths) {
  TempTree t;
  t.Dir("sub");
  t.File("sub/a.c", 1);
  t.File("b.c", 1);
  EXPECT_EQ(ScanWith(t.Root(), 2), ScanWith(t.Root() + "/", 2));
  const Flat f = ScanWith(t.Root() + "/", 1);
  // Both files end in .c, so there is one group, and its paths show whether the given slash was
  // doubled.
  ASSERT_EQ(f.files.size(), 1u);
  for (auto& [p, n] : f.files[0]) EXPECT_EQ(p.find("//"), std::string::npos) << p;
}

TEST(Scan, MissingFileOrEmptyFoldersGiveNothing) {
  TempTree t;
  t.File("plain.txt", 5);
  t.Dir("empty");
  for (const std::string& folder :
       {t.Path("nope"), t.Path("plain.txt"), t.Path("empty"), std::string()}) {
    THDsInfo ds;
    ds.SetSorted(true);
    ds.Scan(folder);
    EXPECT_EQ(ds.Count(), 0) << folder;
    // Folder takes the requested text even when nothing could be walked.
    EXPECT_EQ(ds.Folder, folder);
  }
}

TEST(Scan, AddsToWhatTheCatalogueHolds) {
  TempTree t;
  t.File("a.c", 1);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  // There is no Clear between the scans and paths are not checked for duplicates, so the one file
  // is filed twice in the same group.
  ds.Scan(t.Root());
  ASSERT_EQ(ds.Count(), 1);
  EXPECT_EQ(ds.Items(0)->Count(), 2);
}

TEST(Scan, SymlinksAreFiledAsFilesAndNeverFollowed) {
  TempTree t;
  t.Dir("real");
  t.File("real/data.bin", 5000);
  t.Link("real", "dirlink.lnk");
  t.Link("real/data.bin", "filelink.lnk");
  t.Link("missing", "dangling.lnk");
  t.Link(".", "self");  // a loop if it were followed
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  const THExtInfo* lnk = ds.Items(ds.IndexOf(".lnk"));
  ASSERT_EQ(lnk->Count(), 3);
  for (const THFileItem* item : lnk->FileList) {
    struct stat st;
    // lstat describes the link itself; stat would follow it and fail on the dangling one. A link's
    // size is the length of its target text, for example 4 for "real" and 7 for "missing", not the
    // 5000 bytes of data.bin.
    ASSERT_EQ(lstat(item->FullPath().c_str(), &st), 0);
    EXPECT_EQ(item->Size(), st.st_size) << "the link's own size";
  }
  EXPECT_EQ(ds.Items(ds.IndexOf(".bin"))->Count(), 1) << "real/ walked once, not through the link";
  EXPECT_EQ(ds.Items(ds.IndexOf(""))->Count(), 1);  // "self"
}

TEST(Scan, NamesAreBytes) {
  TempTree t;
  // A Linux file name may hold any byte except '/' and NUL, so invalid UTF-8, tabs and newlines
  // must come back unchanged in the paths.
  const std::vector<std::string> names = {"bad\xff.t\xfe", "tab\there.txt", "new\nline.txt",
                                          "\xed\x95\x9c\xea\xb8\x80.\xED\x95\x9C", "lone\xc3.dat"};
  for (const auto& n : names) t.File(n, 7);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  EXPECT_EQ(ds.FileCount(), 5);
  std::vector<std::string> found;
  for (int32_t i = 0; i < ds.Count(); ++i)
    for (const THFileItem* item : ds.Items(i)->FileList) found.push_back(item->FullPath());
  std::vector<std::string> expected;
  for (const auto& n : names) expected.push_back(t.Path(n));
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  EXPECT_GE(ds.IndexOf(".t\xfe"), 0);
  EXPECT_EQ(ds.Items(ds.IndexOf(".t\xfe"))->Ext, ".t\xfe");
}

TEST(Scan, AttributesOfReadOnlyAndHiddenFiles) {
  TempTree t;
  t.File("ro.txt", 1);
  // The mode changes only after the file exists, because File opens it for writing.
  chmod(t.Path("ro.txt").c_str(), 0444);
  t.File(".rw", 1);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  EXPECT_EQ(ds.Items(ds.IndexOf(".txt"))->Items(0)->FileRec().Attr, 32 | 1);
  EXPECT_EQ(ds.Items(ds.IndexOf(".rw"))->Items(0)->FileRec().Attr, 32 | 2);
}

TEST(Scan, WalksTreesDeeperThanThePathLimit) {
  TempTree t;
  const std::string part(60, 'd');
  int fd = open(t.Root().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const int depth = 120;  // about 7,300 bytes of path
  for (int i = 0; i < depth; ++i) {
    // Each level is made relative to its parent's descriptor, since a full path this long would be
    // refused by the system calls. The parent is closed once the child is open, so the loop keeps
    // just one folder open between rounds.
    ASSERT_EQ(mkdirat(fd, part.c_str(), 0755), 0);
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(next, 0);
    fd = next;
  }
  const int f = openat(fd, "deep.end", O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(f, 0);
  ASSERT_EQ(ftruncate(f, 42), 0);
  close(f);
  close(fd);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  ASSERT_EQ(ds.Count(), 1);
  const THFileItem* item = ds.Items(0)->Items(0);
  std::string expected = t.Root();
  for (int i = 0; i < depth; ++i) expected += "/" + part;
  expected += "/deep.end";
  // 120 levels of 61 bytes each, slash included, make 7,320 bytes before the root and the file
  // name are added, well past Linux's 4,096-byte path limit.
  EXPECT_GT(expected.size(), 4096u);
  EXPECT_EQ(item->FullPath(), expected);
  EXPECT_EQ(item->Size(), 42);
}

TEST(Scan, UnreadableSubfolderIsSkippedAndSiblingsScanned) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);  // the unprivileged user may enter the tree
  t.Dir("closed");
  t.File("closed/hidden.x", 1);
  t.Dir("open");
  t.File("open/seen.x", 1);
  // The folder is closed last, since an ordinary user could not create the file inside it
  // afterwards.
  ASSERT_EQ(chmod(t.Path("closed").c_str(), 0), 0);
  // Root reads every folder: the scan runs as an unprivileged user.
  std::string error;
  const auto got = RunUnprivileged([&] { return Describe(ScanWith(t.Root(), 4)); }, error);
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(*got, "[.x] " + t.Path("open/seen.x") + "=1\n");
}

TEST(Scan, MaskFiltersEveryEntryFoldersIncluded) {
  TempTree t;
  t.File("a.c", 1);
  t.File("b.h", 1);
  t.Dir("sub.c");
  t.File("sub.c/c.c", 1);
  t.Dir("other");
  t.File("other/d.c", 1);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.ScanFolder("*.c", t.Root());
  ASSERT_EQ(ds.Count(), 1);
  EXPECT_EQ(ds.Items(0)->Count(), 2);  // a.c and sub.c/c.c; "other" does not match
}

TEST(Scan, CancelledScanStopsAndKeepsWhatWasFound) {
  TempTree t;
  for (int i = 0; i < 20; ++i) {
    t.Dir(std::string("d") + std::to_string(i));
    t.File(std::string("d") + std::to_string(i) + "/f.x", 1);
  }
  // The flag is already set when the scan starts, so the result does not depend on timing: no file
  // at all is filed.
  std::atomic<bool> cancel{true};
  TScanProgress progress;
  TScanOptions o;
  o.Cancel = &cancel;
  o.Progress = &progress;
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root(), o);
  EXPECT_EQ(ds.FileCount(), 0);

  // The options hold a pointer to this flag, so clearing it is enough to reuse them for a full
  // scan.
  cancel = false;
  ds.Clear();
  ds.Scan(t.Root(), o);
  EXPECT_EQ(ds.FileCount(), 20);
  EXPECT_EQ(progress.Files.load(), 20u);
  // The root and its 20 subfolders make 21. The cancelled run used the same progress object, so it
  // must not leave anything in these totals.
  EXPECT_EQ(progress.Folders.load(), 21u);
  ASSERT_NE(progress.CurrentFolder.load(), nullptr);
}

TEST(Scan, FewDescriptorsStillWalkEveryFolder) {
  TempTree t;
  int expected = 0;
  for (int i = 0; i < 60; ++i) {
    const std::string a = std::string("w") + std::to_string(i);
    t.Dir(a);
    for (int j = 0; j < 4; ++j) {
      const std::string b = a + std::string("/v") + std::to_string(j);
      t.Dir(b);
      t.File(b + "/f.x", 1);
      ++expected;
    }
  }
  // The lowered limit applies to the whole process, so only a child gets it and the later tests
  // keep theirs.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The hard limit drops too, so an unprivileged scan cannot raise the soft one again. With
    // descriptors 0 to 2 in use, at most six remain for eight workers and 301 folders.
    struct rlimit rl = {9, 9};
    setrlimit(RLIMIT_NOFILE, &rl);
    THDsInfo ds;
    ds.SetSorted(true);
    TScanOptions o;
    o.Threads = 8;
    ds.Scan(t.Root(), o);
    // _exit leaves without running destructors, so the child's copy of the tree object does not
    // delete the folders the parent still owns. The exit status is the only result passed back.
    _exit(ds.FileCount() == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "files missing with few descriptors";
}

// A tree where the order matters: keys that compare equal but differ in their
// bytes (non-ASCII letter case, which the key does not lower), spread over
// many folders, one of them big enough to have its stats shared out.
void BuildOrderTree(const TempTree& t) {
  // ASCII lower-casing turns .TXT into .txt and .ÉX into .Éx, which leaves ten different keys from
  // twelve suffixes. Where two of them compare equal, the file met first gives the group its
  // spelling, so a wrong walk order shows in the group names as well as in the file lists.
  const std::vector<std::string> variants = {".\xc3\xa4",  ".\xc3\x84", ".\xc3\xa9x", ".\xc3\x89X",
                                             ".\xc3\x89x", ".\xc5\x93", ".\xc5\x92",  ".txt",
                                             ".TXT",       ".c",        "",           ".\xce\xa3"};
  TFixtureRandom rnd(12345);
  const std::vector<std::string> dirs = MakeNestedFolders(t, 120, "dir", rnd);
  for (int i = 0; i < 1500; ++i) {
    const std::string& d = dirs[rnd(dirs.size())];
    t.File(d + (d.empty() ? "" : "/") + std::string("f") + std::to_string(i) +
               variants[rnd(variants.size())],
           static_cast<off_t>(rnd(100000)));
  }
  // Made after the nested folders and not added to dirs, so it holds exactly the 3,000 files
  // below.
  t.Dir("big");
  for (int i = 0; i < 3000; ++i)
    t.File(std::string("big/b") + std::to_string(i) + variants[rnd(variants.size())],
           static_cast<off_t>(i));
}

TEST(Scan, ParallelWalkEqualsTheSequentialDepthFirstWalk) {
  TempTree t;
  BuildOrderTree(t);
  const Flat expected = Reference(t.Root());
  ASSERT_GT(expected.exts.size(), 5u);
  for (int threads : {1, 2, 3, 8, 32, 0}) {  // 0: as many as the worker policy chooses
    const Flat got = ScanWith(t.Root(), threads);
    EXPECT_TRUE(got == expected) << threads << " threads\n"
                                 << Describe(got) << "---\n"
                                 << Describe(expected);
  }
}

// A catalogue with its own comparison (here: byte order, case significant)
// gets its groups through that comparison.
class TByteOrderCatalogue : public THDsInfo {
 public:
  int32_t CompareStrings(std::string_view S1, std::string_view S2) override {
    // compare orders bytes as unsigned values, so 0xC3 sorts after every ASCII letter.
    const int c = S1.compare(S2);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }

 protected:
  // Must agree with the override above: this class replaces the comparison, so it may not claim
  // the default order.
  bool KeepsDefaultOrder() const override { return false; }
};

TEST(Scan, OverriddenComparisonIsUsed) {
  TempTree t;
  t.File("a.\xc3\xa4", 1);  // .ä
  t.File("b.\xc3\x84", 1);  // .Ä: equal to .ä for the default comparison
  t.File("c.b", 1);
  t.File("d.B", 1);  // lower-cased to .b
  TByteOrderCatalogue ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  std::vector<std::string> exts;
  for (int32_t i = 0; i < ds.Count(); ++i) exts.push_back(ds.Items(i)->Ext);
  // Four files give three groups: .B is lowered to .b before any comparison and joins c.b, while
  // .Ä (C3 84) and .ä (C3 A4) stay apart and sort by their second byte.
  EXPECT_EQ(exts, (std::vector<std::string>{".b", ".\xc3\x84", ".\xc3\xa4"}));
}

TEST(Scan, UnsortedCatalogueKeepsGroupsInFirstMetOrder) {
  TempTree t;
  BuildOrderTree(t);
  // Without sorting, a group's place is decided by its first file in the walk, so eight threads
  // must still reproduce the sequential order of first meetings.
  const Flat expected = Reference(t.Root(), false);
  const Flat got = ScanWith(t.Root(), 8, false);
  EXPECT_TRUE(got == expected) << Describe(got) << "---\n" << Describe(expected);
}

// ---- Extension keys as the scan makes them -------------------------------
// The scan lower-cases keys itself; every ASCII letter in both cases and the
// bytes just outside the letter ranges must come out right in the groups.
// Each name's key differs from every other one even ignoring case, so every
// file gets a group of its own, named by exactly its key.
TEST(ScanKeys, EveryAsciiLetterAndTheRangeNeighbours) {
  // The neighbours catch lower-casing that sets bit 0x20 without a range check: '@' (0x40) would
  // become '`' (0x60) and '[' (0x5B) would become '{' (0x7B), turning .@[`{ into .`{`{.
  struct {
    const char* name;
    const char* key;
  } cases[] = {{"up.ABCDEFGHIJKLMNOPQRSTUVWXYZ", ".abcdefghijklmnopqrstuvwxyz"},
               {"low.zyxwvutsrqponmlkjihgfedcba", ".zyxwvutsrqponmlkjihgfedcba"},
               {"REPORT.ZIP", ".zip"},
               {"edges.@[`{", ".@[`{"},
               {"mixed.Z@A[z`a{", ".z@a[z`a{"},
               {"N.\xc3\x84\xc3\x96Q", ".\xc3\x84\xc3\x96q"},  // .ÄÖQ: only the Q is lowered
               {"AZ", ""}};
  TempTree t;
  for (const auto& c : cases) t.File(c.name, 1);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  ASSERT_EQ(ds.Count(), static_cast<int32_t>(std::size(cases)));
  for (const auto& c : cases) {
    const int32_t index = ds.IndexOf(c.key);
    ASSERT_GE(index, 0) << c.name;
    const THExtInfo* g = ds.Items(index);
    // IndexOf finds a group by comparison, which may treat different spellings as equal, so the
    // stored key is also checked byte for byte.
    EXPECT_EQ(g->Ext, c.key) << c.name;
    ASSERT_EQ(g->Count(), 1) << c.name;
    EXPECT_EQ(g->Items(0)->Name(), c.name) << "the name keeps its case";
  }
}
// ---- end of extension keys as the scan makes them -------------------------

}  // namespace
}  // namespace extscan::test

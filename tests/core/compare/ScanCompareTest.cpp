// Two scans compared per extension and, within an extension, per file: on
// two small trees that hold every state, checked as data.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "compare/ScanCompare.h"
#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"
#include "scanfile/ScanFile.h"

namespace extscan::test {
namespace {

// A row as plain values: key, files and bytes before and now, state.
using TRow = std::tuple<std::string, int64_t, int64_t, int64_t, int64_t, std::string>;

std::vector<TRow> Rows(const TScanComparison& c) {
  std::vector<TRow> rows;
  for (const TExtChange& r : c.Rows)
    rows.emplace_back(r.Ext, r.FilesBefore, r.FilesNow, r.BytesBefore, r.BytesNow,
                      std::string(ChangeStateWord(r.State)));
  return rows;
}

// A file change as plain values: kind, path below the scan's folder, bytes
// before and now.
using TFileRow = std::tuple<std::string, std::string, int64_t, int64_t>;

std::vector<TFileRow> FileRows(const std::vector<TFileChange>& changes, size_t beforeRoot,
                               size_t nowRoot) {
  std::vector<TFileRow> rows;
  for (const TFileChange& c : changes) {
    std::string path;
    if (c.Now)
      AppendPathBelow(*c.Now, nowRoot, path);
    else
      AppendPathBelow(*c.Before, beforeRoot, path);
    rows.emplace_back(std::string(FileChangeWord(c.Kind)), path, c.BytesBefore(), c.BytesNow());
  }
  return rows;
}

void Scan(THDsInfo& ds, const std::string& folder, bool keepTree = false) {
  ds.SetSorted(true);
  TScanOptions options;
  options.KeepTree = keepTree;
  ds.Scan(folder, options);
}

// Every state once, a key written in another case and one in another
// canonical form (both one group with the key before), files without an
// extension, the same name in two folders.
struct TTwoTrees {
  TempTree Before, Now;
  TTwoTrees() {
    // grown: one file more and one larger
    Before.File("a.txt", 100);
    Now.File("a.txt", 150);
    Now.File("b.txt", 50);
    // shrunk
    Before.File("big.log", 5000);
    Now.File("big.log", 1000);
    // changed: the same 10 bytes in two files instead of one
    Before.File("one.dat", 10);
    Now.File("one.dat", 4);
    Now.File("two.dat", 6);
    // same
    Before.File("x.c", 7);
    Now.File("x.c", 7);
    // gone, new
    Before.File("old.bak", 300);
    Now.File("fresh.md", 20);
    // One group each: another case, another canonical form (e + U+0301
    // before, U+00E9 now).
    Before.File("pic.\xC3\x84", 1);  // .Ä
    Now.File("pic.\xC3\xA4", 3);     // .ä
    Before.File("doc.e\xCC\x81", 2);
    Now.File("doc.\xC3\xA9", 2);
    // No extension; the same name in two folders.
    Before.File("README", 40);
    Now.File("README", 40);
    Now.Dir("sub");
    Now.File("sub/README", 1);
  }
};

TEST(ScanCompare, EveryStateOnTwoTrees) {
  TTwoTrees t;
  THDsInfo before, now;
  Scan(before, t.Before.Root());
  Scan(now, t.Now.Root());
  const TScanComparison c = CompareScans(before, now);
  // Largest change either way first; equal changes growth first, then by
  // the key's bytes.
  const std::vector<TRow> expected = {
      {".log", 1, 1, 5000, 1000, "shrunk"}, {".bak", 1, 0, 300, 0, "gone"},
      {".txt", 1, 2, 100, 200, "grown"},    {".md", 0, 1, 0, 20, "new"},
      {".\xC3\xA4", 1, 1, 1, 3, "grown"},   {"", 1, 2, 40, 41, "grown"},
      {".c", 1, 1, 7, 7, "same"},           {".dat", 1, 2, 10, 10, "changed"},
      {".\xC3\xA9", 1, 1, 2, 2, "same"},
  };
  EXPECT_EQ(Rows(c), expected);
  EXPECT_EQ(c.Total.FilesBefore, 8);
  EXPECT_EQ(c.Total.FilesNow, 11);
  EXPECT_EQ(c.Total.BytesBefore, 5460);
  EXPECT_EQ(c.Total.BytesNow, 1283);
  EXPECT_EQ(c.Total.ChangeBytes(), 1283 - 5460);
  EXPECT_EQ(c.Total.State, TChangeState::Shrunk);
  // The rows point at the groups of each side.
  for (const TExtChange& r : c.Rows) {
    EXPECT_EQ(r.Before != nullptr, r.State != TChangeState::New) << r.Ext;
    EXPECT_EQ(r.Now != nullptr, r.State != TChangeState::Gone) << r.Ext;
  }
  // The key of a group joined across case is the key now.
  EXPECT_EQ(c.Rows[4].Before->Ext, ".\xC3\x84");
}

TEST(ScanCompare, FilesAddedRemovedAndChangedByPathBelowTheFolder) {
  TTwoTrees t;
  // A file moved to another folder is removed there and added here; a name
  // that is not UTF-8 joins byte for byte.
  t.Before.Dir("old");
  t.Before.File("old/moved.txt", 5);
  t.Now.Dir("new");
  t.Now.File("new/moved.txt", 5);
  t.Before.File("bad\xFF.txt", 9);
  t.Now.File("bad\xFF.txt", 9);
  THDsInfo before, now;
  // The one side by a path with a trailing "/", the other through "..":
  // the folder names differ, the paths below them are joined.
  Scan(before, t.Before.Root() + "/");
  Scan(now, t.Now.Root() + "/sub/..");
  const TScanComparison c = CompareScans(before, now);
  const size_t br = ScanRootLength(before), nr = ScanRootLength(now);
  auto filesOf = [&](const std::string& ext) {
    for (const TExtChange& r : c.Rows)
      if (r.Ext == ext) return FileRows(CompareFiles({r.Before, br}, {r.Now, nr}), br, nr);
    ADD_FAILURE() << "no row " << ext;
    return std::vector<TFileRow>();
  };
  EXPECT_EQ(filesOf(".txt"), (std::vector<TFileRow>{
                                 {"changed", "a.txt", 100, 150},
                                 {"added", "b.txt", 0, 50},
                                 {"added", "new/moved.txt", 0, 5},
                                 {"removed", "old/moved.txt", 5, 0},
                             }));
  EXPECT_EQ(filesOf(""), (std::vector<TFileRow>{{"added", "sub/README", 0, 1}}));
  EXPECT_EQ(filesOf(".dat"), (std::vector<TFileRow>{
                                 {"changed", "one.dat", 10, 4},
                                 {"added", "two.dat", 0, 6},
                             }));
  EXPECT_EQ(filesOf(".bak"), (std::vector<TFileRow>{{"removed", "old.bak", 300, 0}}));
  EXPECT_EQ(filesOf(".md"), (std::vector<TFileRow>{{"added", "fresh.md", 0, 20}}));
  EXPECT_TRUE(filesOf(".c").empty());
  // Another case and another canonical form are other paths.
  EXPECT_EQ(filesOf(".\xC3\xA9"), (std::vector<TFileRow>{
                                      {"removed", "doc.e\xCC\x81", 2, 0},
                                      {"added", "doc.\xC3\xA9", 0, 2},
                                  }));
}

TEST(ScanCompare, EmptySidesAndIdenticalScans) {
  TTwoTrees t;
  THDsInfo empty, now, again;
  Scan(now, t.Now.Root());
  Scan(again, t.Now.Root());

  const TScanComparison fresh = CompareScans(empty, now);
  EXPECT_EQ(fresh.Rows.size(), static_cast<size_t>(now.Count()));
  for (const TExtChange& r : fresh.Rows) EXPECT_EQ(r.State, TChangeState::New) << r.Ext;
  EXPECT_EQ(fresh.Total.State, TChangeState::New);
  EXPECT_EQ(fresh.Total.BytesNow, now.GetTotalSize());

  const TScanComparison gone = CompareScans(now, empty);
  for (const TExtChange& r : gone.Rows) EXPECT_EQ(r.State, TChangeState::Gone) << r.Ext;
  EXPECT_EQ(gone.Total.State, TChangeState::Gone);

  const TScanComparison same = CompareScans(now, again);
  for (const TExtChange& r : same.Rows) {
    EXPECT_EQ(r.State, TChangeState::Same) << r.Ext;
    EXPECT_TRUE(
        CompareFiles({r.Before, ScanRootLength(now)}, {r.Now, ScanRootLength(again)}).empty())
        << r.Ext;
  }
  EXPECT_EQ(same.Total.State, TChangeState::Same);

  const TScanComparison nothing = CompareScans(empty, empty);
  EXPECT_TRUE(nothing.Rows.empty());
  EXPECT_EQ(nothing.Total.State, TChangeState::Same);
}

TEST(ScanCompare, StateRule) {
  struct TCase {
    bool before, now;
    int64_t filesBefore, filesNow, bytesBefore, bytesNow;
    TChangeState state;
  } cases[] = {
      {false, true, 0, 1, 0, 0, TChangeState::New},  // an empty file is new all the same
      {true, false, 1, 0, 0, 0, TChangeState::Gone},
      {true, true, 1, 1, 1, 2, TChangeState::Grown},
      {true, true, 5, 1, 1, 2, TChangeState::Grown},  // bytes decide, not files
      {true, true, 1, 5, 2, 1, TChangeState::Shrunk},
      {true, true, 1, 2, 3, 3, TChangeState::Changed},
      {true, true, 2, 2, 3, 3, TChangeState::Same},
      {false, false, 0, 0, 0, 0, TChangeState::Same},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ChangeStateOf(c.before, c.now, c.filesBefore, c.filesNow, c.bytesBefore, c.bytesNow),
              c.state)
        << c.filesBefore << " " << c.filesNow << " " << c.bytesBefore << " " << c.bytesNow;
}

// Catalogues made by hand: a group in the order the catalogue keeps, paths
// listed twice (as a damaged saved scan may hold them) paired in turn.
TEST(ScanCompare, PathsListedTwicePairInTurn) {
  THDsInfo before, now;
  before.Folder = "/r";
  now.Folder = "/r";
  const THScanDir* b = before.Store().AddFolder("/r");
  const THScanDir* n = now.Store().AddFolder("/r");
  auto group = [](THDsInfo& ds, const THScanDir* dir,
                  std::vector<std::pair<std::string, int64_t>> files) {
    auto g = std::make_unique<THExtInfo>();
    g->Ext = ".x";
    for (const auto& [name, size] : files) g->Add(ds.Store().NewItem(dir, name, size));
    ds.SetSorted(true);
    ds.Add(g);
  };
  group(before, b, {{"a.x", 1}, {"a.x", 2}, {"c.x", 3}});
  group(now, n, {{"a.x", 1}, {"a.x", 5}, {"a.x", 7}, {"b.x", 4}});
  const TScanComparison c = CompareScans(before, now);
  ASSERT_EQ(c.Rows.size(), 1u);
  EXPECT_EQ(Rows(c), (std::vector<TRow>{{".x", 3, 4, 6, 17, "grown"}}));
  const size_t root = ScanRootLength(now);
  EXPECT_EQ(FileRows(CompareFiles({c.Rows[0].Before, root}, {c.Rows[0].Now, root}), root, root),
            (std::vector<TFileRow>{
                {"changed", "a.x", 2, 5},
                {"added", "a.x", 0, 7},
                {"added", "b.x", 0, 4},
                {"removed", "c.x", 3, 0},
            }));
}

// A saved scan read back compares with a scan of the folder as it is now,
// whatever name the folder was given there.
TEST(ScanCompare, SavedScanAgainstTheFolder) {
  TTwoTrees t;
  THDsInfo scanned;
  Scan(scanned, t.Before.Root(), true);
  TempTree saves;
  const std::string file = saves.Path("before.json");
  ASSERT_EQ(SaveScanFile(file, scanned, OwnScanFileInfo(1000)), 0);
  THDsInfo saved;
  saved.SetSorted(true);
  ReadScanFile(file, saved);

  THDsInfo direct;
  Scan(direct, t.Before.Root());
  THDsInfo now;
  Scan(now, t.Before.Root() + "/.");
  const TScanComparison a = CompareScans(saved, now);
  const TScanComparison b = CompareScans(direct, now);
  EXPECT_EQ(Rows(a), Rows(b));
  for (const TExtChange& r : a.Rows) {
    EXPECT_EQ(r.State, TChangeState::Same) << r.Ext;
    EXPECT_TRUE(
        CompareFiles({r.Before, ScanRootLength(saved)}, {r.Now, ScanRootLength(now)}).empty())
        << r.Ext;
  }
}

}  // namespace
}  // namespace extscan::test

// The list orders over a small scanned tree (with equal sizes and equal
// counts), their settings texts, the path order of files, the share of the
// whole and the chart's bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scan/ScanFixtures.h"
#include "model/ChartBars.h"
#include "model/HCoreClasses.h"
#include "model/ListOrder.h"

namespace extscan::test {
namespace {

// Catalogue order "", .gz, .log, .profile, .txt; "" and .txt both hold 35
// bytes, "", .gz and .profile one file each.
struct TSmallCatalogue {
  TempTree t;
  THDsInfo ds;
  TSmallCatalogue() {
    t.File("a.txt", 10);
    t.File("b.TXT", 20);
    t.Dir("sub");
    t.File("sub/c.txt", 5);
    t.File("Makefile", 35);
    t.File("sub/x.tar.gz", 3000);
    t.File(".profile", 1);
    t.File("d.log", 2);
    t.File("sub/e.log", 2);
    ds.SetSorted(true);
    ds.Scan(t.Root());
    for (int32_t i = 0; i < ds.Count(); ++i) ds.Items(i)->GetTotalSize();
    ds.SetFileType(".txt", "ASCII");
    ds.SetFileType(".log", "ASCII");
    ds.SetFileType(".gz", "Binary");
  }
  std::vector<std::string> Keys(const std::vector<int32_t>& order) {
    std::vector<std::string> keys;
    for (const int32_t i : order) keys.push_back(ds.Items(i)->Ext);
    return keys;
  }
};

TEST(ListOrder, EveryOrderOfTheSmallTree) {
  TSmallCatalogue c;
  ASSERT_EQ(c.ds.Count(), 5);
  using K = TListSortKey;
  const struct {
    TListSort Sort;
    std::vector<std::string> Keys;
  } cases[] = {
      {{K::Ext, true}, {".txt", ".profile", ".log", ".gz", ""}},
      {{K::Count, true}, {".txt", ".log", "", ".gz", ".profile"}},
      {{K::Count, false}, {"", ".gz", ".profile", ".log", ".txt"}},
      // "" and .txt hold 35 bytes each: the catalogue's order in both directions.
      {{K::Size, true}, {".gz", "", ".txt", ".log", ".profile"}},
      {{K::Size, false}, {".profile", ".log", "", ".txt", ".gz"}},
      {{K::Share, true}, {".gz", "", ".txt", ".log", ".profile"}},
      {{K::Share, false}, {".profile", ".log", "", ".txt", ".gz"}},
      // The empty word, then ASCII, then Binary.
      {{K::Type, false}, {"", ".profile", ".log", ".txt", ".gz"}},
      {{K::Type, true}, {".gz", ".log", ".txt", "", ".profile"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(ListSortText(test.Sort));
    EXPECT_EQ(c.Keys(GroupOrder(c.ds, test.Sort)), test.Keys);
  }
  // The catalogue's own order needs no list at all.
  EXPECT_TRUE(GroupOrder(c.ds, {K::Ext, false}).empty());
}

TEST(ListOrder, TypeOrderUsesTheCollationAndRanksEqualWordsTogether) {
  TSmallCatalogue c;
  // A hand-edited word in another letter case compares equal to ASCII under
  // the catalogue's (case-insensitive) collation, and "binary" sorts before
  // "Ignore" whatever its case.
  c.ds.SetFileType(".profile", "ascii");
  c.ds.SetFileType("", "Ignore");
  c.ds.SetFileType(".gz", "binary");
  EXPECT_EQ(c.Keys(GroupOrder(c.ds, {TListSortKey::Type, false})),
            (std::vector<std::string>{".log", ".profile", ".txt", ".gz", ""}));
}

TEST(ListOrder, SettingsTexts) {
  using K = TListSortKey;
  const struct {
    const char* Text;
    TListSort Sort;
  } cases[] = {
      {"ext-asc", {K::Ext, false}},
      {"ext-desc", {K::Ext, true}},
      {"count-asc", {K::Count, false}},
      {"count-desc", {K::Count, true}},
      {"size-asc", {K::Size, false}},
      {"size-desc", {K::Size, true}},
      {"type-asc", {K::Type, false}},
      {"type-desc", {K::Type, true}},
      {"share-asc", {K::Share, false}},
      {"share-desc", {K::Share, true}},
      {" Size-DESC ", {K::Size, true}},
      // Missing, unknown or half a text: the catalogue's order.
      {"", {}},
      {"size", {}},
      {"size-", {}},
      {"-desc", {}},
      {"bytes-desc", {}},
      {"size-down", {}},
      {"size-desc-asc", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Text);
    EXPECT_EQ(ParseListSort(test.Text), test.Sort);
  }
  for (const K key : {K::Ext, K::Count, K::Size, K::Type, K::Share})
    for (const bool descending : {false, true})
      EXPECT_EQ(ParseListSort(ListSortText({key, descending})), (TListSort{key, descending}));
  EXPECT_EQ(ListSortText({K::Size, true}), "size-desc");
}

TEST(ListOrder, FullPathsCompareAsJoinedBytes) {
  THFileStore store;
  THScanDir* root = store.AddFolder("/a");
  THScanDir* b = store.AddSubFolder(*root, "b");
  THScanDir* high = store.AddSubFolder(*root, "\xC3\xA9");  // é
  const THFileItem* z = store.NewItem(root, "z.txt", 1);    // /a/z.txt
  const THFileItem* c = store.NewItem(b, "c.txt", 1);       // /a/b/c.txt
  const THFileItem* bb = store.NewItem(root, "b", 1);       // /a/b
  const THFileItem* e = store.NewItem(high, "x", 1);        // /a/é/x
  const THFileItem* z2 = store.NewItem(root, "z.txt", 1);
  // A folder's files do not stay together: /a/b/c.txt sorts before /a/z.txt.
  EXPECT_LT(CompareFullPaths(*c, *z), 0);
  EXPECT_GT(CompareFullPaths(*z, *c), 0);
  // A path that is a prefix of another comes first.
  EXPECT_LT(CompareFullPaths(*bb, *c), 0);
  // Bytes compare unsigned: é (0xC3) after every ASCII letter.
  EXPECT_GT(CompareFullPaths(*e, *z), 0);
  EXPECT_EQ(CompareFullPaths(*z, *z2), 0);
  EXPECT_EQ(CompareFullPaths(*z, *z), 0);
}

TEST(ListOrder, FileOrdersOfAGroup) {
  THFileStore store;
  THScanDir* root = store.AddFolder("/d");
  THScanDir* sub = store.AddSubFolder(*root, "sub");
  THExtInfo group;
  group.Add(store.NewItem(root, "m.txt", 20));  // 0
  group.Add(store.NewItem(sub, "a.txt", 5));    // 1
  group.Add(store.NewItem(root, "b.txt", 20));  // 2
  group.Add(store.NewItem(root, "z.txt", 7));   // 3
  EXPECT_TRUE(FileOrder(group, {TFileSortKey::Group, false}).empty());
  EXPECT_EQ(FileOrder(group, {TFileSortKey::Path, false}), (std::vector<int32_t>{2, 0, 1, 3}));
  EXPECT_EQ(FileOrder(group, {TFileSortKey::Path, true}), (std::vector<int32_t>{3, 1, 0, 2}));
  // Equal sizes keep the group's order in both directions.
  EXPECT_EQ(FileOrder(group, {TFileSortKey::Size, true}), (std::vector<int32_t>{0, 2, 3, 1}));
  EXPECT_EQ(FileOrder(group, {TFileSortKey::Size, false}), (std::vector<int32_t>{1, 3, 0, 2}));
}

TEST(ListOrder, ShareTenthsRoundHalfAwayFromZero) {
  const struct {
    int64_t Part, Whole, Tenths;
  } cases[] = {
      {0, 100, 0},
      {100, 100, 1000},
      {1, 3, 333},
      {2, 3, 667},
      {1, 2000, 1},  // 0.05 % rounds up to 0.1 %
      {1, 2001, 0},  // just below the half
      {-1, 2000, -1},
      {5, 0, 0},
      {5, -3, 0},
      // No overflow near the top of the range.
      {INT64_MAX, INT64_MAX, 1000},
      {INT64_MAX / 2, INT64_MAX, 500},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::to_string(test.Part) + "/" + std::to_string(test.Whole));
    EXPECT_EQ(ShareTenths(test.Part, test.Whole), test.Tenths);
  }
}

TEST(ChartBars, LargestFirstThenTheRest) {
  TSmallCatalogue c;
  auto key = [&](const TChartBar& bar) {
    return bar.Group < 0 ? std::string("rest") : c.ds.Items(bar.Group)->Ext;
  };
  std::vector<TChartBar> bars = ChartBars(c.ds, TChartMeasure::Size, 2);
  ASSERT_EQ(bars.size(), 3u);
  // "" and .txt both hold 35 bytes: "" comes first, .txt goes to the rest.
  EXPECT_EQ(key(bars[0]), ".gz");
  EXPECT_EQ(key(bars[1]), "");
  EXPECT_EQ(bars[2], (TChartBar{-1, 3, 6, 35 + 4 + 1}));

  bars = ChartBars(c.ds, TChartMeasure::Count, 2);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(key(bars[0]), ".txt");
  EXPECT_EQ(bars[0].Files, 3);
  EXPECT_EQ(bars[0].Bytes, 35);
  EXPECT_EQ(key(bars[1]), ".log");
  EXPECT_EQ(bars[2], (TChartBar{-1, 3, 3, 35 + 3000 + 1}));

  // Room for every group: no bar of the rest.
  bars = ChartBars(c.ds, TChartMeasure::Size, 20);
  ASSERT_EQ(bars.size(), 5u);
  std::vector<std::string> keys;
  for (const TChartBar& bar : bars) keys.push_back(key(bar));
  EXPECT_EQ(keys, (std::vector<std::string>{".gz", "", ".txt", ".log", ".profile"}));
  EXPECT_EQ(ChartBars(c.ds, TChartMeasure::Size, 5).size(), 5u);

  THDsInfo empty;
  EXPECT_TRUE(ChartBars(empty, TChartMeasure::Size).empty());
}

}  // namespace
}  // namespace extscan::test

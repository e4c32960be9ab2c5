/*
 * Exercises the in-memory catalogue model: file items, groups of files that share an extension
 * key, the list of those groups, and the collation and key rules that order them. Files are
 * created in a file store and added to groups, and groups are handed over to a catalogue, which
 * finds, sorts and totals them. Group and catalogue totals are cached, so what a total returns
 * depends on whether it was read before the latest change. Sorting and duplicate handling likewise
 * depend on state set on the catalogue beforehand, which makes the order of calls in these tests
 * significant.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/HCoreClasses.h"
#include "text/Collation.h"

namespace extscan::test {
namespace {

// Builds an unattached group holding the given number of files, named f0, f1 and so on, all of the
// same size. The store may stay null only while no files are asked for, because the loop calls it
// for each file.
std::unique_ptr<THExtInfo> Group(const std::string& ext, int files = 0,
                                 THFileStore* store = nullptr, int64_t size = 1) {
  auto g = std::make_unique<THExtInfo>();
  g->Ext = ext;
  for (int i = 0; i < files; ++i)
    g->Add(store->NewItem(nullptr, std::string("f").append(std::to_string(i)), size));
  return g;
}

// Reads the keys in list order, so one comparison checks both the content and the order of the
// catalogue.
std::vector<std::string> Keys(const THDsInfo& ds) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < ds.Count(); ++i) out.push_back(ds.Items(i)->Ext);
  return out;
}

TEST(FileItem, NewItemIsEmptyAndFullPathJoinsFolderAndName) {
  THFileItem empty;
  EXPECT_EQ(empty.FullPath(), "");
  EXPECT_EQ(empty.FileRec().Size, 0);
  EXPECT_EQ(empty.FileRec().Time, 0);
  EXPECT_EQ(empty.FileRec().Name, "");

  THFileStore store;
  const THScanDir* data = store.AddFolder("/data");
  const THScanDir* dataSlash = store.AddFolder("/data/");
  const THScanDir* root = store.AddFolder("/");
  // The join adds a slash only where the folder lacks a trailing one: "/data" and "/data/" both
  // give "/data/Read.ME", and the root gives "/x" rather than "//x". The folders' own paths stay
  // as they were entered.
  EXPECT_EQ(store.NewItem(data, "Read.ME", 5)->FullPath(), "/data/Read.ME");
  EXPECT_EQ(store.NewItem(dataSlash, "Read.ME", 5)->FullPath(), "/data/Read.ME");
  EXPECT_EQ(store.NewItem(root, "x", 5)->FullPath(), "/x");
  EXPECT_EQ(store.NewItem(store.AddSubFolder(*data, "sub"), "y", 1)->FullPath(), "/data/sub/y");
  EXPECT_EQ(data->Path(), "/data");
  EXPECT_EQ(dataSlash->Path(), "/data/");
  EXPECT_EQ(root->Path(), "/");

  const THFileItem* item = store.NewItem(data, "a.txt", 1280, 0, 35);
  EXPECT_EQ(item->SizeText(), FormatFileSize(1280));
  const THFileRec rec = item->FileRec();
  EXPECT_EQ(rec.Attr, 35);
  EXPECT_EQ(rec.ExcludeAttr, 0);
  EXPECT_EQ(rec.FindHandle, 0u);
}

TEST(FileItem, TimeIsPackedLocalDateAndTime) {
  setenv("TZ", "UTC", 1);
  // The C library picks up a changed TZ reliably only after tzset, so each change of the variable
  // is followed by this call.
  tzset();
  // 2021-03-04 05:06:08 UTC
  const int32_t packed = PackLocalTime(1614834368);
  // The high half holds the date: years since 1980 from bit 9, the month from bit 5 and the day
  // below, here 41, 3 and 4.
  EXPECT_EQ((packed >> 16) & 0xFFFF, ((2021 - 1980) << 9) | (3 << 5) | 4);
  // Seconds have five bits, too few for 0 to 59, so they are stored in steps of two: 8 becomes 4.
  EXPECT_EQ(packed & 0xFFFF, (5 << 11) | (6 << 5) | (8 / 2));
  EXPECT_EQ(PackLocalTime(0), 0x00210000);  // before 1980: the first representable day
  setenv("TZ", "Asia/Seoul", 1);            // +9: the same instant is 14:06 local
  tzset();
  EXPECT_EQ(PackLocalTime(1614834368) & 0xFFFF, (14 << 11) | (6 << 5) | 4);
  unsetenv("TZ");
  tzset();
}

TEST(ExtInfo, AddItemsDeleteClearAndTheSizeCache) {
  THFileStore store;
  THExtInfo g;
  EXPECT_EQ(g.TotalSizeText(), "0 Byte");  // never computed
  EXPECT_EQ(g.GetTotalSize(), 0);
  EXPECT_TRUE(g.SizeValid);
  // Reading the total of the empty group has just cached 0. Without this reset the read after the
  // three additions would still return 0 instead of 600.
  g.SizeValid = false;
  EXPECT_EQ(g.Add(store.NewItem(nullptr, "a", 100)), 0);
  EXPECT_EQ(g.Add(store.NewItem(nullptr, "b", 200)), 1);
  EXPECT_EQ(g.Add(store.NewItem(nullptr, "c", 300)), 2);
  EXPECT_EQ(g.GetTotalSize(), 600);
  g.Add(store.NewItem(nullptr, "d", 1000));
  EXPECT_EQ(g.GetTotalSize(), 600) << "the cache stays until Clear";
  // Removes "b"; the later entries move down one place, so "c" is now at 1 and "d" at 2.
  g.Delete(1);
  ASSERT_EQ(g.Count(), 3);
  EXPECT_EQ(g.Items(1)->Name(), "c");
  EXPECT_EQ(g.Items(2)->Name(), "d");
  g.Clear();
  EXPECT_EQ(g.Count(), 0);
  EXPECT_FALSE(g.SizeValid);
  EXPECT_EQ(g.TotalSize, 600) << "kept until the next GetTotalSize";
  EXPECT_EQ(g.GetTotalSize(), 0);
}

TEST(ExtInfo, TotalWrapsLikeSixtyFourBitAddition) {
  THFileStore store;
  THExtInfo g;
  g.Add(store.NewItem(nullptr, "a", INT64_MAX));
  g.Add(store.NewItem(nullptr, "b", 2));
  // INT64_MAX + 1 wraps to INT64_MIN, and the second unit brings it to INT64_MIN + 1.
  EXPECT_EQ(g.GetTotalSize(), INT64_MIN + 1);
}

TEST(Lists, IndexErrorsCarryTheIndex) {
  THFileStore store;
  THExtInfo g;
  g.Add(store.NewItem(nullptr, "a", 1));
  THDsInfo ds;
  // Covers one past the end, a negative index and an empty list. Exchanging an entry with itself
  // still checks the index, and inserting at 2 fails because the list is empty.
  for (auto call : std::vector<std::function<void()>>{
           [&] { g.Items(1); }, [&] { g.Items(-1); }, [&] { g.Delete(5); }, [&] { ds.Items(0); },
           [&] { ds.Delete(3); }, [&] { ds.Exchange(0, 0); },
           [&] { ds.InsertItem(2, "x", Group("x")); }}) {
    EXPECT_THROW(call(), EListError);
  }
  try {
    g.Items(7);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (7)");
  }
}

TEST(Catalogue, FindOnEdgesOfTheList) {
  THDsInfo ds;
  // Starts at a value no search returns, which shows that a failed search writes the index too.
  int32_t index = -5;
  EXPECT_FALSE(ds.Find(".txt", index));
  EXPECT_EQ(index, 0);
  ds.SetSorted(true);
  for (const char* k : {".c", ".h", ".txt"}) {
    // Add takes the pointer by reference and empties it when it stores the group, so it needs a
    // named variable rather than a temporary.
    auto g = Group(k);
    ds.Add(g);
  }
  EXPECT_FALSE(ds.Find(".a", index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(ds.Find(".zzz", index));
  EXPECT_EQ(index, 3);
  // A miss yields the place where the key would be inserted: ".d" belongs between ".c" at 0 and
  // ".h" at 1, hence 1.
  EXPECT_FALSE(ds.Find(".d", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(ds.Find(".TXT", index)) << "case is ignored";
  EXPECT_EQ(index, 2);
  EXPECT_EQ(ds.IndexOf(".H"), 1);
  EXPECT_EQ(ds.IndexOf(".x"), -1);
}

TEST(Catalogue, FindOnEqualEntriesFollowsTheBisection) {
  THDsInfo ds;  // unsorted list with equal keys, then declared sorted as it already is
  for (const char* k : {".a", ".b", ".b", ".b", ".b", ".c"}) {
    auto g = Group(k);
    ds.Add(g);
  }
  // Sets the field directly because SetSorted would sort the list. The search relies on the
  // entries already being in order, which they are here.
  ds.Sorted = true;
  int32_t index = -1;
  ds.Duplicates = 0;
  EXPECT_TRUE(ds.Find(".b", index));
  // With six entries the first probe is (0 + 5) / 2 = 2, already a ".b", and the search stops
  // there. Under accept it goes on to the lowest equal entry, at 1.
  EXPECT_EQ(index, 2) << "the first equal entry the bisection meets";
  ds.Duplicates = 1;
  EXPECT_TRUE(ds.Find(".b", index));
  EXPECT_EQ(index, 1) << "accept: the first of the equal entries";
}

TEST(Catalogue, AddPoliciesOnASortedList) {
  THDsInfo ds;
  ds.SetSorted(true);
  for (const char* k : {".txt", ".c", ".zip", ".h"}) {
    auto g = Group(k);
    ds.Add(g);
    EXPECT_EQ(g, nullptr) << "stored groups belong to the catalogue";
  }
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{".c", ".h", ".txt", ".zip"}));

  auto dup = Group(".TXT");
  EXPECT_EQ(ds.Add(dup), 2) << "ignore: the index of the entry already there";
  ASSERT_NE(dup, nullptr) << "the refused group stays with the caller";
  EXPECT_EQ(ds.Count(), 4);
  EXPECT_EQ(ds.Items(2)->Ext, ".txt");

  ds.Duplicates = 2;
  try {
    // The refusal by exception also leaves the group with the caller, which is why the same
    // pointer can be added again below.
    ds.Add(dup);
    FAIL() << "no error";
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "String list does not allow duplicates");
  }
  EXPECT_EQ(ds.Count(), 4);
  ds.Duplicates = 1;
  // An accepted duplicate goes in front of its equals: ".TXT" takes index 2 and ".txt" moves to 3.
  EXPECT_EQ(ds.Add(dup), 2);
  EXPECT_EQ(dup, nullptr);
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{".c", ".h", ".TXT", ".txt", ".zip"}));
}

TEST(Catalogue, UnsortedAddAppendsAndIndexOfIsLinear) {
  THDsInfo ds;
  for (const char* k : {".z", ".a", ".A", ".m"}) {
    auto g = Group(k);
    ds.Add(g);
    EXPECT_EQ(g, nullptr);
  }
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{".z", ".a", ".A", ".m"}));
  // The comparison ignores case, so ".a" at 1 is found before the exact match at 2.
  EXPECT_EQ(ds.IndexOf(".A"), 1) << "the first equal entry in list order";
  EXPECT_EQ(ds.IndexOf(".q"), -1);
}

TEST(Catalogue, SetSortedSortsOnceAndSortsAreIgnoredWhileSorted) {
  THFileStore store;
  THDsInfo ds;
  for (auto [k, n] :
       std::vector<std::pair<const char*, int>>{{".m", 2}, {".b", 5}, {".z", 5}, {".a", 1}}) {
    auto g = Group(k, n, &store);
    ds.Add(g);
  }
  ds.SortByFileCount();
  // The largest count comes first: 5, 5, 2, 1.
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{".b", ".z", ".m", ".a"}));
  ds.SetSorted(true);
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{".a", ".b", ".m", ".z"}));
  ds.SortByFileCount();
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{".a", ".b", ".m", ".z"})) << "ignored while sorted";
  ds.SetSorted(true);
  ds.SetSorted(false);
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{".a", ".b", ".m", ".z"}))
      << "switching off keeps order";
  EXPECT_FALSE(ds.Sorted);
}

TEST(Catalogue, QuickSortOrdersManyKeys) {
  THDsInfo ds;
  std::vector<std::string> keys;
  // 7919 and 1000 share no factor, so the 300 keys are distinct and arrive scrambled: .0, .919,
  // .838 and so on.
  for (int i = 0; i < 300; ++i)
    keys.push_back(std::string(".").append(std::to_string((i * 7919) % 1000)));
  for (const auto& k : keys) {
    auto g = Group(k);
    ds.Add(g);
  }
  ds.Sort();
  for (int32_t i = 1; i < ds.Count(); ++i)
    EXPECT_LE(ds.CompareStrings(ds.Items(i - 1)->Ext, ds.Items(i)->Ext), 0) << i;
  EXPECT_EQ(ds.Count(), 300);
}

TEST(Catalogue, TotalsFileTypeAndClear) {
  THDsInfo ds;
  EXPECT_EQ(ds.FileCount(), 0);
  EXPECT_EQ(ds.GetTotalSize(), 0);
  // Drops the 0 cached by the read above; otherwise the total of 50 expected below would not be
  // computed.
  ds.SizeValid = false;
  ds.SetSorted(true);
  THFileStore& store = ds.Store();
  for (auto [k, n] : std::vector<std::pair<const char*, int>>{{".txt", 3}, {".c", 2}}) {
    auto g = Group(k, n, &store, 10);
    ds.Add(g);
  }
  EXPECT_EQ(ds.FileCount(), 5);
  EXPECT_EQ(ds.GetTotalSize(), 50);
  // Unlike Find, which ignores case, this lookup misses ".txt" when given ".TXT", and an unknown
  // key is passed over without an error.
  ds.SetFileType(".TXT", "ASCII");
  EXPECT_EQ(ds.Items(1)->FileType, "") << "SetFileType matches bytes exactly";
  ds.SetFileType(".txt", "ASCII");
  EXPECT_EQ(ds.Items(1)->FileType, "ASCII");
  ds.SetFileType(".none", "Binary");  // ignored
  ds.Clear();
  EXPECT_EQ(ds.Count(), 0);
  EXPECT_FALSE(ds.SizeValid);
  EXPECT_EQ(ds.GetTotalSize(), 0);
}

TEST(Collation, CaseInsensitiveLinguisticOrder) {
  const extscan::Collator c("", false);
  EXPECT_EQ(c.Compare(".TXT", ".txt"), 0);
  EXPECT_EQ(c.Compare(".Ä", ".ä"), 0);
  EXPECT_NE(c.Compare(".a", ".ä"), 0) << "accents still count";
  EXPECT_LT(c.Compare("", ".a"), 0) << "the empty key comes first";
  EXPECT_LT(c.Compare(".a", ".B"), 0) << "not byte order";
  EXPECT_NE(c.Compare(".\xff", ".\xfe"), 0) << "distinct invalid bytes stay distinct";
  // Keys that compare equal must also have equal sort keys, or the two ways of ordering would
  // disagree.
  EXPECT_EQ(c.SortKey(".TXT"), c.SortKey(".txt"));
  // The second argument makes case count.
  const extscan::Collator cs("", true);
  EXPECT_NE(cs.Compare(".TXT", ".txt"), 0);
}

TEST(Collation, PosixLocalesMapToTheRootCollation) {
  struct {
    const char* lcAll;
    const char* expected;
  } cases[] = {
      {"C", ""}, {"C.UTF-8", ""}, {"POSIX", ""}, {"ko_KR.UTF-8", "ko_KR"}, {"de_DE@euro", "de_DE"}};
  for (const auto& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    EXPECT_EQ(extscan::CollationLocaleFromEnvironment(), c.expected) << c.lcAll;
  }
  setenv("LC_ALL", "C.UTF-8", 1);
  // Under "C" the comparison must still ignore case.
  const extscan::Collator c(extscan::CollationLocaleFromEnvironment(), false);
  EXPECT_EQ(c.Compare(".Txt", ".tXT"), 0);
}

TEST(ExtensionKey, LastDotAndAsciiLowerCase) {
  struct {
    const char* name;
    const char* key;
  } cases[] = {{"Report.TXT", ".txt"}, {"archive.tar.gz", ".gz"}, {".profile", ".profile"},
               {"name.", "."},         {"Makefile", ""},          {"ÄBC.ÄÖ", ".ÄÖ"},
               {"x.ÄB", ".Äb"},        {"a.b\tC", ".b\tc"}};
  // The key keeps its dot, a leading dot counts as the last one, and a name without a dot gives an
  // empty key. Only A to Z are lowered: "x.ÄB" gives ".Äb".
  for (const auto& c : cases) EXPECT_EQ(ExtensionKey(c.name), c.key) << c.name;
}

// ---- The catalogue's cached total ----------------------------------------
// Once read, the total is cached: a group added later does not change it
// until Clear drops the cache.
TEST(CatalogueTotal, StaysCachedUntilClear) {
  THDsInfo ds;
  ds.SetSorted(true);
  auto a = Group(".a", 1, &ds.Store(), 10);
  ds.Add(a);
  EXPECT_EQ(ds.GetTotalSize(), 10);
  auto b = Group(".b", 2, &ds.Store(), 100);
  // A fresh sum would be 10 + 2 * 100 = 210, but the earlier read fixed the total at 10.
  ds.Add(b);
  EXPECT_EQ(ds.GetTotalSize(), 10) << "a group added after the total was read is not in it";
  ds.Clear();
  EXPECT_EQ(ds.TotalSize, 10) << "Clear keeps the old value until the next read";
  // Added before the total is read again, so the new sum includes this group: 1 * 7.
  auto c = Group(".c", 1, &ds.Store(), 7);
  ds.Add(c);
  EXPECT_EQ(ds.GetTotalSize(), 7) << "after Clear the total is computed afresh";
}
// ---- end of the catalogue's cached total ---------------------------------

}  // namespace
}  // namespace extscan::test

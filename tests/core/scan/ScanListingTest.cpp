// What the scan files from a folder listing: entries whose stat is refused,
// and the extension key of every listed name.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Unprivileged.h"
#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

// A folder that may be read but not searched (r-- for the user): its names
// are listed, their stat fails. The files are filed from the listing with
// size 0; a subfolder of it cannot be opened and is skipped.
TEST(ScanListing, FolderThatCanBeListedButNotSearchedFilesItsNamesWithSizeZero) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);  // the unprivileged user may enter the tree
  t.Dir("listonly");
  t.File("listonly/a.txt", 100);
  t.File("listonly/B.DAT", 5);
  t.Dir("listonly/sub");
  t.File("listonly/sub/deep.x", 1);
  t.File("seen.txt", 7);
  ASSERT_EQ(chmod(t.Path("listonly").c_str(), 0444), 0);

  std::string error;
  const auto got = RunUnprivileged([&] { return Describe(ScanWith(t.Root(), 4)); }, error);
  ASSERT_TRUE(got) << error;
  std::vector<std::string> txt = {t.Path("listonly/a.txt") + "=0", t.Path("seen.txt") + "=7"};
  // The two .txt files are in listing order; put the expected lines in that order.
  if (got->find(t.Path("seen.txt")) < got->find(t.Path("listonly/a.txt")))
    std::swap(txt[0], txt[1]);
  EXPECT_EQ(*got,
            "[.dat] " + t.Path("listonly/B.DAT") + "=0\n[.txt] " + txt[0] + " " + txt[1] + "\n");
}

// The walk makes each key with ExtensionKey, the function the reference walk
// uses: names where a hand-made key could go wrong.
TEST(ScanListing, EveryKeyIsTheExtensionKeyOfTheListedName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Report.TXT", ".txt"},
      {"archive.tar.GZ", ".gz"},
      {".profile", ".profile"},
      {"name.", "."},
      {"Makefile", ""},
      {"a.b.C.d", ".d"},
      {"x.\xc3\x84Z", ".\xc3\x84z"},  // non-ASCII letters keep their case, ASCII ones do not
      {"y.[@`{Z", ".[@`{z"},          // the neighbours of A-Z and a-z stay as they are
      {"dot.\xff\xfe", ".\xff\xfe"},
      {"..", "."},
      {"..hidden", ".hidden"},
  };
  std::string buffer = "left over";
  for (const auto& [name, key] : cases) {
    EXPECT_EQ(ExtensionKey(name), key) << name;
    EXPECT_EQ(ExtensionKey(name, buffer), key) << name;
  }

  TempTree t;
  for (const auto& [name, key] : cases)
    if (name != "..") t.File(name, 1);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());
  int files = 0;
  for (int32_t g = 0; g < ds.Count(); ++g) {
    for (int32_t i = 0; i < ds.Items(g)->Count(); ++i) {
      const THFileItem* item = ds.Items(g)->Items(i);
      EXPECT_EQ(ds.CompareStrings(ds.Items(g)->Ext, ExtensionKey(item->Name())), 0)
          << item->FullPath();
      ++files;
    }
  }
  EXPECT_EQ(files, static_cast<int>(cases.size()) - 1);
}

}  // namespace
}  // namespace extscan::test

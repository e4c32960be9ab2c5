// The order proof on a tree of distinct extensions: a catalogue of more groups
// than the parallel grouping sorts on one thread, with keys that compare
// equal but differ in their bytes, must be identical, group by group and file
// by file, to the one the plain sequential walk files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

// Well above the number of keys below which the grouping sorts on one thread.
constexpr int kDistinctFiles = 24000;

// Mostly one extension per file (".e12345"); every third number also comes in
// a second spelling that compares equal but differs in bytes (".ä12" / ".Ä12",
// a precomposed and a decomposed "é"), met in either order; a few keys hold
// bytes that are not UTF-8. Files are spread over nested folders, one of them
// big enough to have its stats shared out.
void BuildDistinctTree(const TempTree& t) {
  TFixtureRandom rnd(4242);
  const std::vector<std::string> dirs = MakeNestedFolders(t, 40, "d", rnd);
  t.Dir("big");
  const std::vector<std::pair<std::string, std::string>> spellings = {
      {".\xc3\xa4", ".\xc3\x84"},   // .ä / .Ä
      {".\xc3\xa9", ".e\xcc\x81"},  // precomposed and decomposed é
      {".\xce\xa3", ".\xcf\x83"},   // Σ / σ
  };
  for (int i = 0; i < kDistinctFiles; ++i) {
    const std::string number = std::to_string(i / 6);  // files 6k and 6k + 3 share it
    std::string ext;
    if (i % 3 == 0) {
      const auto& [a, b] = spellings[(i / 6) % spellings.size()];
      ext = (rnd(2) ? a : b) + number;
    } else if (i % 97 == 0) {
      ext = ".x\xff" + number;
    } else {
      ext = ".e" + std::to_string(i);
    }
    const std::string& d = i % 4 == 0 ? std::string("big") : dirs[rnd(dirs.size())];
    t.File(d + (d.empty() ? "" : "/") + std::string("f") + std::to_string(i) + ext,
           static_cast<off_t>(rnd(5000)));
  }
}

TEST(ScanOrder, DistinctExtensionsGiveTheCatalogueOfTheSequentialWalk) {
  TempTree t;
  BuildDistinctTree(t);
  const Flat expected = Reference(t.Root());
  ASSERT_GT(expected.exts.size(), 10000u);
  ASSERT_LT(expected.exts.size(), static_cast<size_t>(kDistinctFiles)) << "no keys compared equal";
  for (int threads : {1, 3, 8, 32}) {
    const Flat got = ScanWith(t.Root(), threads);
    ASSERT_EQ(got.exts.size(), expected.exts.size()) << threads << " threads";
    EXPECT_TRUE(got == expected) << threads << " threads";
  }
}

}  // namespace

namespace {

// One walker that meets more keys than 16-bit key ids hold (the walk then
// keeps 32-bit ids for its later folders) files the same catalogue as several
// walkers that each stay below.
TEST(ScanOrder, AWalkerWithMoreThan65535KeysFilesTheSameCatalogue) {
  TempTree t;
  constexpr int kFolders = 66;  // 66,000 keys
  for (int d = 0; d < kFolders; ++d) {
    std::string folder = "d";
    folder += std::to_string(d);
    t.Dir(folder);
    for (int i = 0; i < 1000; ++i) {
      std::string name = folder;
      name += "/f.k";
      name += std::to_string(d * 1000 + i);
      t.File(name, static_cast<off_t>(i % 7));
    }
  }
  const Flat one = ScanWith(t.Root(), 1);
  ASSERT_EQ(one.exts.size(), static_cast<size_t>(kFolders * 1000));
  for (size_t g = 0; g < one.exts.size(); ++g) {
    ASSERT_EQ(one.files[g].size(), 1u) << one.exts[g];
    const std::string& path = one.files[g][0].first;
    ASSERT_EQ(ExtensionKey(path.substr(path.rfind('/') + 1)), one.exts[g]);
  }
  EXPECT_TRUE(ScanWith(t.Root(), 8) == one);
}

}  // namespace
}  // namespace extscan::test

// Keys that differ in bytes that are not UTF-8 never collate equal to other
// keys: not to each other, and not to valid text holding the private-use
// characters such bytes are compared as.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"
#include "text/Collation.h"
#include "text/NameEscape.h"

namespace {

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// Keys around the private-use characters U+10FF00 + byte that stand for an
// invalid byte in the comparison, with letter case and accents on both sides.
const std::vector<std::string> kKeys = {
    "",
    ".",
    ".a",
    ".\x80",                              // invalid byte 80
    ".\xf4\x8f\xbe\x80",                  // U+10FF80, valid
    ".\x80\x80",                          // two invalid bytes
    ".\x80\xf4\x8f\xbe\x80",              // invalid, then valid
    ".\xf4\x8f\xbe\x80\x80",              // valid, then invalid
    ".\xf4\x8f\xbe\x80\xf4\x8f\xbe\x80",  // valid twice
    ".\xff",
    ".\xf4\x8f\xbf\xbf",  // U+10FFFF, where FF would be
    ".\xfe",
    ".A\x80",
    ".a\x80",
    ".\xc3\x84\x80",  // Ä and an invalid byte
    ".\xc3\xa4\x80",  // ä and an invalid byte
    ".\xc3\xa4",
    ".b",
};

// Pairs of the keys above that are equal under the collation's own rules
// (case ignored): the same letters, the same invalid bytes in the same places.
bool ExpectedEqual(const std::string& a, const std::string& b) {
  if (a == b) return true;
  auto pair = [&](const char* x, const char* y) {
    return (a == x && b == y) || (a == y && b == x);
  };
  return pair(".A\x80", ".a\x80") || pair(".\xc3\x84\x80", ".\xc3\xa4\x80");
}

TEST(CollationOfInvalidBytes, OnlyKeysEqualUnderTheRulesCompareEqual) {
  for (const bool caseSensitive : {false, true}) {
    const extscan::Collator c("", caseSensitive);
    for (const std::string& a : kKeys)
      for (const std::string& b : kKeys) {
        const bool equal = caseSensitive ? a == b : ExpectedEqual(a, b);
        EXPECT_EQ(c.Compare(a, b) == 0, equal)
            << extscan::EscapedName(a) << " vs " << extscan::EscapedName(b);
      }
  }
}

// The sort keys (the parallel scan's grouping) order and equate exactly as
// Compare (the catalogue's Find) does, and hold no zero byte.
TEST(CollationOfInvalidBytes, SortKeysAgreeWithCompare) {
  for (const bool caseSensitive : {false, true}) {
    const extscan::Collator c("", caseSensitive);
    std::vector<std::string> sortKeys;
    for (const std::string& k : kKeys) {
      sortKeys.push_back(c.SortKey(k));
      EXPECT_EQ(sortKeys.back().find('\0'), std::string::npos);
    }
    for (size_t i = 0; i < kKeys.size(); ++i)
      for (size_t j = 0; j < kKeys.size(); ++j)
        EXPECT_EQ(Sign(sortKeys[i].compare(sortKeys[j])), c.Compare(kKeys[i], kKeys[j]))
            << extscan::EscapedName(kKeys[i]) << " vs " << extscan::EscapedName(kKeys[j]);
  }
}

TEST(CollationOfInvalidBytes, FindAndAddKeepTheKeysApart) {
  THDsInfo ds;
  ds.SetSorted(true);
  for (const std::string& key : {std::string(".\x80"), std::string(".\xf4\x8f\xbe\x80")}) {
    EXPECT_LT(ds.IndexOf(key), 0) << extscan::EscapedName(key);
    auto g = std::make_unique<THExtInfo>();
    g->Ext = key;
    ds.Add(g);
  }
  ASSERT_EQ(ds.Count(), 2);
  EXPECT_EQ(ds.Items(ds.IndexOf(".\x80"))->Ext, ".\x80");
  EXPECT_EQ(ds.Items(ds.IndexOf(".\xf4\x8f\xbe\x80"))->Ext, ".\xf4\x8f\xbe\x80");
}

// A scanned tree holding both names: a fresh sorted catalogue takes its
// groups from one sort of the sort keys, a catalogue that already holds a
// group files key by key through Find; both keep the two keys apart, and so
// does the plain reference walk.
TEST(CollationOfInvalidBytes, ScanKeepsTheKeysApartOnBothPaths) {
  extscan::test::TempTree t;
  t.File("a.\x80", 1);
  t.File("b.\xf4\x8f\xbe\x80", 2);
  t.File("c.\x80", 4);
  const std::vector<std::string> keys = {".\x80", ".\xf4\x8f\xbe\x80"};

  auto check = [&](THDsInfo& ds, const char* path) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const int32_t index = ds.IndexOf(keys[k]);
      ASSERT_GE(index, 0) << path;
      const THExtInfo* g = ds.Items(index);
      EXPECT_EQ(g->Ext, keys[k]) << path;
      EXPECT_EQ(g->Count(), k == 0 ? 2 : 1) << path;
    }
  };
  THDsInfo oneSort;
  oneSort.SetSorted(true);
  oneSort.Scan(t.Root());
  EXPECT_EQ(oneSort.Count(), 2);
  check(oneSort, "one sort");

  THDsInfo keyByKey;
  keyByKey.SetSorted(true);
  auto held = std::make_unique<THExtInfo>();
  held->Ext = ".zz";
  keyByKey.Add(held);
  keyByKey.Scan(t.Root());
  EXPECT_EQ(keyByKey.Count(), 3);
  check(keyByKey, "key by key");

  THDsInfo reference;
  reference.SetSorted(true);
  extscan::test::ReferenceScanFolder(reference, t.Root());
  EXPECT_EQ(reference.Count(), 2);
  check(reference, "reference");
}

}  // namespace

// Names whose extensions differ in a way the collation alone would not see
// (a control or format character, full-width letters, DEL) get groups of
// their own on every road a scan takes (the one sort into an empty
// catalogue, key by key into one that holds groups, the plain reference
// walk), and the library and the filter export then work on the right
// groups. Extensions that differ only in letter case or canonical form still
// share one group.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "core/scan/ScanFixtures.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "rules/ExtLibrary.h"
#include "rules/FilterExport.h"
#include "text/NameEscape.h"

namespace extscan::test {
namespace {

// A file name and the group it belongs to (by number: names of one number
// share a group).
struct TNamed {
  const char* Name;
  int Group;
};

const TNamed kNames[] = {
    {"a.txt", 0},
    {"A2.TXT", 0},
    {"b.t\x01xt", 1},
    {"c.\xef\xbd\x94\xef\xbd\x98\xef\xbd\x94", 2},  // full-width txt
    {"C2.\xef\xbc\xb4\xef\xbc\xb8\xef\xbc\xb4", 2},  // full-width TXT
    {"d.txt\xc2\xad", 3},                          // soft hyphen
    {"e.txt\xe2\x80\x8b", 4},                      // zero-width space
    {"f.txt\x7f", 5},
    {"del.\x7f", 6},
    {"dot.", 7},
    {"g.\xc3\x84\xc3\x96", 8},  // ÄÖ
    {"h.\xc3\xa4\xc3\xb6", 8},  // äö
    {"i.\xc3\xa9", 9},           // é precomposed
    {"j.e\xcc\x81", 9},          // é decomposed
    {"k.\xc3\x89", 9},           // É
    {"l.ss", 10},
    {"m.\xc3\x9f", 10},  // ß, SS in capitals
    {"v.STRASSE", 11},
    {"w.stra\xc3\x9f" "e", 11},
    {"n.\xef\xac\x81", 12},  // the ligature fi
    {"o.fi", 13},
    {"p.\xd0\x94\xd0\x9e\xd0\x9a", 14},  // ДОК
    {"q.\xd0\xb4\xd0\xbe\xd0\xba", 14},  // док
    {"r.\xff", 15},
    {"s.\xfe", 16},
    {"t.A\xff", 17},
    {"u.a\xff", 17},
    {"Makefile", 18},
};
constexpr int kGroups = 19;

// The groups of a catalogue as sets of file names, and the catalogue's keys
// in order, checked against the table.
void CheckGroups(THDsInfo& ds, const char* road) {
  SCOPED_TRACE(road);
  std::set<std::set<std::string>> got;
  for (int32_t g = 0; g < ds.Count(); ++g) {
    std::set<std::string> names;
    const THExtInfo* group = ds.Items(g);
    for (int32_t f = 0; f < group->Count(); ++f) {
      const std::string name(group->Items(f)->Name());
      names.insert(name);
      EXPECT_EQ(ds.CompareStrings(ExtensionKey(name), group->Ext), 0)
          << EscapedName(name) << " is in " << EscapedName(group->Ext);
    }
    got.insert(names);
  }
  std::vector<std::set<std::string>> want(kGroups);
  for (const TNamed& n : kNames) want[static_cast<size_t>(n.Group)].insert(n.Name);
  EXPECT_EQ(got, std::set<std::set<std::string>>(want.begin(), want.end()));
  // Strictly ascending: Find can reach every group.
  for (int32_t g = 1; g < ds.Count(); ++g)
    EXPECT_LT(ds.CompareStrings(ds.Items(g - 1)->Ext, ds.Items(g)->Ext), 0)
        << EscapedName(ds.Items(g - 1)->Ext) << " before " << EscapedName(ds.Items(g)->Ext);
  for (const TNamed& n : kNames) {
    const int32_t index = ds.IndexOf(ExtensionKey(n.Name));
    ASSERT_GE(index, 0) << EscapedName(n.Name);
  }
}

// A group's key is the key of whichever file the walk met first: the check
// above does not ask which one.
TEST(ScanGroups, ExtensionsThatDifferBeyondCaseAndCanonicalFormStayApartOnEveryRoad) {
  TempTree t;
  for (const TNamed& n : kNames) t.File(n.Name, 1);

  THDsInfo oneSort;
  oneSort.SetSorted(true);
  oneSort.Scan(t.Root());
  EXPECT_EQ(oneSort.Count(), kGroups);
  CheckGroups(oneSort, "one sort");

  THDsInfo reference;
  reference.SetSorted(true);
  ReferenceScanFolder(reference, t.Root());
  EXPECT_EQ(reference.Count(), kGroups);
  CheckGroups(reference, "reference");
  EXPECT_EQ(Flatten(oneSort), Flatten(reference));

  // Key by key, into a catalogue that already holds a group of the table
  // (".TXT", named otherwise than the scan would name it) and one of its own.
  THDsInfo keyByKey;
  keyByKey.SetSorted(true);
  for (const char* held : {".TXT", ".zz"}) {
    auto g = std::make_unique<THExtInfo>();
    g->Ext = held;
    keyByKey.Add(g);
  }
  keyByKey.Scan(t.Root());
  EXPECT_EQ(keyByKey.Count(), kGroups + 1);
  const int32_t txt = keyByKey.IndexOf(".txt");
  ASSERT_GE(txt, 0);
  EXPECT_EQ(keyByKey.Items(txt)->Ext, ".TXT");
  EXPECT_EQ(keyByKey.Items(txt)->Count(), 2);
  keyByKey.Delete(keyByKey.IndexOf(".zz"));
  CheckGroups(keyByKey, "key by key");
}

class ScanGroupsLibrary : public ::testing::Test {
 protected:
  TTempFolder temp_{"extscan-groups"};
  std::string Path(const std::string& name) const { return (temp_.Path() / name).string(); }
  void Write(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

std::string WordOf(THDsInfo& ds, const std::string& key) {
  const int32_t index = ds.IndexOf(key);
  return index < 0 ? "(no group)" : ds.Items(index)->FileType;
}

// The library's words land on the groups of their keys only, and the filter
// file lists each group's own extension.
TEST_F(ScanGroupsLibrary, LibraryAndFilterExportWorkOnTheRightGroups) {
  TempTree t;
  for (const TNamed& n : kNames) t.File(n.Name, 1);
  THDsInfo ds;
  ds.SetSorted(true);
  ds.Scan(t.Root());

  const std::string settings = Path("settings.ini");
  Write(settings,
        "[EXTLIB]\r\n"
        ".txt=ASCII\r\n"
        ".\xc3\x84\xc3\x96=Binary\r\n"  // ÄÖ, whichever the group's own key
        ".E\xcc\x81=Ignore\r\n"          // É decomposed, for the é group
        ".\xd0\xb4\xd0\xbe\xd0\xba=ASCII\r\n"  // док
        ".ss=Binary\r\n"
        ".fi=Ignore\r\n");
  TIniFile ini(settings);
  LoadExtLibrary(ds, ini);

  EXPECT_EQ(WordOf(ds, ".txt"), "ASCII");
  for (const char* other : {".t\x01xt", ".\xef\xbd\x94\xef\xbd\x98\xef\xbd\x94", ".txt\xc2\xad",
                            ".txt\xe2\x80\x8b", ".txt\x7f", ".\x7f", "."})
    EXPECT_EQ(WordOf(ds, other), "") << EscapedName(other) << " is not .txt";
  EXPECT_EQ(WordOf(ds, ".\xc3\xa4\xc3\xb6"), "Binary");
  EXPECT_EQ(WordOf(ds, ".\xc3\xa9"), "Ignore");
  EXPECT_EQ(WordOf(ds, ".\xd0\x94\xd0\x9e\xd0\x9a"), "ASCII");
  EXPECT_EQ(WordOf(ds, ".\xc3\x9f"), "Binary") << "sharp s is ss";
  EXPECT_EQ(WordOf(ds, ".fi"), "Ignore");
  EXPECT_EQ(WordOf(ds, ".\xef\xac\x81"), "") << "the ligature is not fi";

  const TFilterLists lists = BuildFilterLists(ds);
  EXPECT_NE(lists.Ascii.find("*.txt;"), std::string::npos) << lists.Ascii;
  EXPECT_EQ(lists.Ascii.find("\xef\xbd\x94"), std::string::npos) << lists.Ascii;
  EXPECT_EQ(std::count(lists.Ascii.begin(), lists.Ascii.end(), ';'), 2) << lists.Ascii;
  const std::string doc = ds.Items(ds.IndexOf(".\xd0\xb4\xd0\xbe\xd0\xba"))->Ext;
  EXPECT_NE(lists.Ascii.find("*" + doc + ";"), std::string::npos);
  EXPECT_NE(lists.Ignore.find("*.fi;"), std::string::npos) << lists.Ignore;
  EXPECT_EQ(lists.Ignore.find("\xef\xac\x81"), std::string::npos) << lists.Ignore;
  EXPECT_EQ(std::count(lists.Ignore.begin(), lists.Ignore.end(), ';'), 2) << lists.Ignore;
}

// A word set on a group whose key differs in case or form from the stored
// key replaces that key's word instead of adding a second key the next load
// might not find first.
TEST_F(ScanGroupsLibrary, StoreAndSaveWriteUnderTheStoredKeyOfTheGroup) {
  const std::string settings = Path("settings.ini");
  const std::string before =
      "[EXTLIB]\r\n"
      ".\xc3\x84\xc3\x96=Binary\r\n"  // ÄÖ
      ".E\xcc\x81=Binary\r\n"          // É decomposed
      ".txt=Binary\r\n";
  Write(settings, before);
  TIniFile ini(settings);
  EXPECT_TRUE(StoreLibraryWord(ini, ".\xc3\xa4\xc3\xb6", "ASCII"));  // äö
  EXPECT_EQ(Read(settings),
            "[EXTLIB]\r\n"
            ".\xc3\x84\xc3\x96=ASCII\r\n"
            ".E\xcc\x81=Binary\r\n"
            ".txt=Binary\r\n");
  EXPECT_TRUE(StoreLibraryWord(ini, ".\xef\xbd\x94\xef\xbd\x98\xef\xbd\x94", "Ignore"));
  EXPECT_NE(Read(settings).find(".txt=Binary\r\n"), std::string::npos)
      << "full-width txt is another key";

  Write(settings, before);
  THDsInfo ds;
  ds.SetSorted(true);
  for (const auto& [ext, word] : std::vector<std::pair<std::string, std::string>>{
           {".\xc3\xa4\xc3\xb6", "Ignore"}, {".\xc3\xa9", "ASCII"}, {".TXT", "ASCII"}}) {
    auto g = std::make_unique<THExtInfo>();
    g->Ext = ext;
    g->FileType = word;
    ds.Add(g);
  }
  EXPECT_TRUE(SaveExtLibrary(ds, ini).empty());
  EXPECT_EQ(Read(settings),
            "[EXTLIB]\r\n"
            ".\xc3\x84\xc3\x96=Ignore\r\n"
            ".E\xcc\x81=ASCII\r\n"
            ".txt=ASCII\r\n");
  for (int32_t i = 0; i < ds.Count(); ++i) ds.Items(i)->FileType.clear();
  LoadExtLibrary(ds, ini);
  EXPECT_EQ(WordOf(ds, ".\xc3\xa4\xc3\xb6"), "Ignore");
  EXPECT_EQ(WordOf(ds, ".\xc3\xa9"), "ASCII");
}

// Many stores in a row (the classification with the auto-save) read the
// library's keys once and keep track of the keys they add.
TEST_F(ScanGroupsLibrary, StoresInARowShareOneReadingOfTheKeys) {
  const std::string settings = Path("settings.ini");
  Write(settings, "[EXTLIB]\r\n.\xc3\x84\xc3\x96=Binary\r\n");
  TIniFile ini(settings);
  ini.GatherWrites();
  TLibraryGroups groups;
  EXPECT_TRUE(StoreLibraryWord(ini, ".\xc3\xa4\xc3\xb6", "ASCII", &groups));  // äö: under ÄÖ
  EXPECT_TRUE(StoreLibraryWord(ini, ".\xc3\xa9", "Ignore", &groups));            // é: new
  EXPECT_TRUE(StoreLibraryWord(ini, ".txt", "ASCII", &groups));
  EXPECT_TRUE(StoreLibraryWord(ini, ".E\xcc\x81", "Binary", &groups));  // É: under é
  EXPECT_TRUE(StoreLibraryWord(ini, ".TXT", "Binary", &groups));
  ini.Flush();
  EXPECT_EQ(Read(settings),
            "[EXTLIB]\r\n"
            ".\xc3\x84\xc3\x96=ASCII\r\n"
            ".\xc3\xa9=Binary\r\n"
            ".TXT=Binary\r\n");  // a write names the key as it is given
}

// The key a lookup of the extension finds comes before other keys of its
// group, whatever their order in the file.
TEST(ScanGroupsMatch, TheExtensionsOwnKeyComesFirst) {
  THDsInfo ds;
  ds.SetSorted(true);
  auto g = std::make_unique<THExtInfo>();
  g->Ext = ".\xc3\xa4\xc3\xb6";
  ds.Add(g);
  const TLibraryMatch match =
      MatchLibrary(ds, {{".\xc3\x84\xc3\x96", "Binary"}, {".\xc3\xa4\xc3\xb6", "ASCII"}});
  ASSERT_EQ(match.Words.size(), 1u);
  EXPECT_EQ(match.Words[0].Word, "ASCII");
}

}  // namespace
}  // namespace extscan::test

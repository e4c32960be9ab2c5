// The rules behind the classification commands: the toggle cycle, the
// extension library (match, load, store, save) and the filter export, on
// small catalogues and INI files with odd lines, checked byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "rules/ExtLibrary.h"
#include "rules/FileTypes.h"
#include "rules/FilterExport.h"

namespace fs = std::filesystem;

namespace extscan::test {
namespace {

// A catalogue holding the given (Ext, FileType) entries in this order.
std::unique_ptr<THDsInfo> Catalogue(
    const std::vector<std::pair<std::string, std::string>>& entries) {
  auto ds = std::make_unique<THDsInfo>();
  for (const auto& [ext, word] : entries) {
    auto group = std::make_unique<THExtInfo>();
    group->Ext = ext;
    group->FileType = word;
    ds->Add(group);
  }
  return ds;
}

std::vector<std::string> Words(const THDsInfo& ds) {
  std::vector<std::string> words;
  for (int32_t i = 0; i < ds.Count(); ++i) words.push_back(ds.Items(i)->FileType);
  return words;
}

class LibraryFiles : public ::testing::Test {
 protected:
  extscan::test::TTempFolder temp_{"extscan-class"};
  const fs::path dir_ = temp_.Path();
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

TEST(FileTypes, ToggleCycleAndUnknownWords) {
  struct Case {
    std::string current;
    std::optional<std::string> next;
  } cases[] = {
      {"ASCII", "Binary"}, {"Binary", "Ignore"},
      {"Ignore", ""},      {"", "ASCII"},
      {"ascii", {}},       {"BINARY", {}},
      {"Text", {}},        {"ASCII ", {}},
      {" ", {}},           {std::string("ASCII\0", 6), {}},
  };
  for (const Case& c : cases) {
    const auto next = NextFileType(c.current);
    ASSERT_EQ(next.has_value(), c.next.has_value()) << "'" << c.current << "'";
    if (next) {
      EXPECT_EQ(*next, *c.next) << c.current;
    }
  }
  // Four steps bring a word back to itself.
  std::string word;
  for (int i = 0; i < 4; ++i) word = std::string(*NextFileType(word));
  EXPECT_EQ(word, "");
  EXPECT_TRUE(IsFilterFileType("Ignore"));
  EXPECT_FALSE(IsFilterFileType(""));
  EXPECT_FALSE(IsFilterFileType("ignore"));
}

TEST(ExtLibrary, MatchFindsKeysWithoutCaseAndSkipsEmptyValuesAndTheEmptyExtension) {
  auto ds = Catalogue({{"", ""}, {".c", ""}, {".log", "ASCII"}, {".txt", ""}, {".zip", ""}});
  const std::vector<std::pair<std::string, std::string>> section = {
      {".TXT", "Binary"},  // found for .txt
      {".txt", "ASCII"},   // a later spelling of the same key is never reached
      {".log", ""},        // empty: .log keeps its word
      {"", "Ignore"},      // the empty extension is never loaded
      {".zip", "Text"},    // any word is applied as read
      {".exe", "Binary"},  // not in the catalogue
  };
  const std::vector<TLibraryWord> words = MatchLibrary(*ds, section).Words;
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].Index, 3);
  EXPECT_EQ(words[0].Word, "Binary");
  EXPECT_EQ(words[1].Index, 4);
  EXPECT_EQ(words[1].Word, "Text");
}

TEST_F(LibraryFiles, LoadReadsTheLibraryAndChangesOnlyEntriesWithAStoredWord) {
  const std::string ini = Path("extscan.ini");
  Write(ini,
        "\xEF\xBB\xBF[GENERAL]\r\nLASTFIND=/data\r\n"
        "; a comment\r\n"
        "  [ extlib ]  \r\n"
        "  .Txt = ascii  \r\n"
        "=Binary\r\n"
        "junk line\r\n"
        ".log=\r\n"
        ".gz=Binary\n"
        "[OTHER]\r\n.c=Ignore\r\n");
  const std::string before = Read(ini);
  auto ds = Catalogue({{"", "Set"}, {".c", "Mine"}, {".gz", ""}, {".log", "Ignore"}, {".txt", ""}});
  TIniFile settings(ini);
  const std::vector<TLibraryWord> applied = LoadExtLibrary(*ds, settings).Words;
  EXPECT_EQ(Words(*ds), (std::vector<std::string>{"Set", "Mine", "Binary", "Ignore", "ascii"}));
  EXPECT_EQ(applied.size(), 2u);
  EXPECT_EQ(Read(ini), before) << "loading writes nothing";
  // Twice gives the same as once; a missing file changes nothing.
  LoadExtLibrary(*ds, settings);
  EXPECT_EQ(Words(*ds), (std::vector<std::string>{"Set", "Mine", "Binary", "Ignore", "ascii"}));
  TIniFile missing(Path("none.ini"));
  EXPECT_TRUE(LoadExtLibrary(*ds, missing).Words.empty());
  EXPECT_FALSE(fs::exists(Path("none.ini")));
}

TEST_F(LibraryFiles, StoreWritesOneKeyAndNeverTheEmptyExtension) {
  const std::string ini = Path("extscan.ini");
  Write(ini, "[GENERAL]\r\nAUTOLOADLIB=1\r\n[EXTLIB]\r\n.txt=Binary\r\n");
  TIniFile settings(ini);
  EXPECT_FALSE(StoreLibraryWord(settings, "", "ASCII"));
  EXPECT_EQ(Read(ini), "[GENERAL]\r\nAUTOLOADLIB=1\r\n[EXTLIB]\r\n.txt=Binary\r\n");
  EXPECT_TRUE(StoreLibraryWord(settings, ".txt", ""));  // Exclusion keeps the key, empty
  EXPECT_TRUE(StoreLibraryWord(settings, ".log", "ASCII"));
  EXPECT_EQ(Read(ini), "[GENERAL]\r\nAUTOLOADLIB=1\r\n[EXTLIB]\r\n.txt=\r\n.log=ASCII\r\n");
}

TEST_F(LibraryFiles, SaveWritesEveryClassifiedEntryAndKeepsOtherWords) {
  const std::string ini = Path("extscan.ini");
  Write(ini, "[EXTLIB]\r\n.exe=Binary\r\n.txt=Binary\r\n[GENERAL]\r\nLASTFIND=/x\r\n");
  auto ds = Catalogue({{"", "ASCII"}, {".exe", ""}, {".log", "Ignore"}, {".txt", "ASCII"}});
  TIniFile settings(ini);
  SaveExtLibrary(*ds, settings);
  EXPECT_EQ(Read(ini),
            "[EXTLIB]\r\n.exe=Binary\r\n.txt=ASCII\r\n.log=Ignore\r\n[GENERAL]\r\nLASTFIND=/x\r\n");

  // Nothing classified: the file is not even created.
  auto empty = Catalogue({{".a", ""}});
  TIniFile none(Path("none.ini"));
  SaveExtLibrary(*empty, none);
  EXPECT_FALSE(fs::exists(Path("none.ini")));
}

TEST_F(LibraryFiles, SaveThatCannotWriteThrowsAndLeavesTheFile) {
  const std::string ini = Path("extscan.ini");
  Write(ini, "[EXTLIB]\r\n.exe=Binary\r\n");
  fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read);
  auto ds = Catalogue({{".exe", "Ignore"}, {".txt", "ASCII"}});
  TIniFile settings(ini);
  EXPECT_THROW(SaveExtLibrary(*ds, settings), EIniWriteError);
  EXPECT_EQ(Read(ini), "[EXTLIB]\r\n.exe=Binary\r\n");
}

// File names on Linux may hold any byte but "/" and NUL, so an extension may
// hold what an INI key line or a pattern list cannot.
TEST(ExtLibrary, WhichExtensionsTheLibraryAndTheFilterCanHold) {
  struct Case {
    std::string ext;
    bool libraryKey;
    bool filterPattern;
  } cases[] = {
      {".txt", true, true},      {".tar gz", true, true},    // a blank inside is fine
      {".\xC3\xA9", true, true}, {".\xFF\xFE", true, true},  // not UTF-8: still bytes a line holds
      {".a#b", true, true},      {".a[b]", true, true},
      {".", true, true},         {".a;b", true, false},  // one key, but two patterns in the list
      {";a", false, false},                              // would read back as a comment line
      {".a=b", false, false},    {"=", false, false},
      {".ab ", false, false},    {".ab\t", false, false},
      {" .ab", false, false},    {".a\nb", false, false},
      {".a\rb", false, false},   {".ab\r\n", false, false},
      {"", false, false},  // files without an extension are never stored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLibraryKey(c.ext), c.libraryKey) << testing::PrintToString(c.ext);
    EXPECT_EQ(IsFilterPattern(c.ext), c.filterPattern) << testing::PrintToString(c.ext);
  }
}

// Names that cannot be keys are skipped and reported; every other key is
// written as before, and saving again changes nothing (no line is added a
// second time for one key).
TEST_F(LibraryFiles, SaveSkipsExtensionsThatAreNoKeyAndWritesTheRest) {
  const std::string ini = Path("extscan.ini");
  const std::string before = "[GENERAL]\r\nLASTFIND=/x\r\n[EXTLIB]\r\n.ab=Binary\r\n; note\r\n";
  Write(ini, before);
  auto ds = Catalogue({{".a;b", "Ignore"},
                       {".a=b", "Ignore"},
                       {".a\nb", "ASCII"},
                       {".ab", "ASCII"},
                       {".ab ", "Ignore"},
                       {".c=", ""},  // no word: neither written nor skipped
                       {".txt", "Binary"}});
  TIniFile settings(ini);
  const std::string after =
      "[GENERAL]\r\nLASTFIND=/x\r\n[EXTLIB]\r\n.ab=ASCII\r\n; note\r\n.a;b=Ignore\r\n"
      ".txt=Binary\r\n";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(SaveExtLibrary(*ds, settings), (std::vector<std::string>{".a=b", ".a\nb", ".ab "}));
    EXPECT_EQ(Read(ini), after);
  }

  // Storing one word: such an extension writes nothing and says so.
  EXPECT_FALSE(StoreLibraryWord(settings, ".a=b", "ASCII"));
  EXPECT_FALSE(StoreLibraryWord(settings, ".ab ", ""));
  EXPECT_FALSE(StoreLibraryWord(settings, ".a\rb", "ASCII"));
  EXPECT_TRUE(StoreLibraryWord(settings, ".a;b", ""));
  EXPECT_EQ(Read(ini),
            "[GENERAL]\r\nLASTFIND=/x\r\n[EXTLIB]\r\n.ab=ASCII\r\n; note\r\n.a;b=\r\n"
            ".txt=Binary\r\n");

  // Only such extensions: nothing to write, the file is not even created.
  auto odd = Catalogue({{".a=b", "ASCII"}});
  TIniFile none(Path("none.ini"));
  EXPECT_EQ(SaveExtLibrary(*odd, none), std::vector<std::string>{".a=b"});
  EXPECT_FALSE(fs::exists(Path("none.ini")));
}

// A library written by hand or by an older version may hold lines that
// trim or cut to another extension's key; such extensions are never looked
// up, so ".ab " never takes the word of ".ab".
TEST_F(LibraryFiles, LoadSkipsExtensionsThatAreNoKey) {
  const std::string ini = Path("extscan.ini");
  Write(ini, "[EXTLIB]\r\n.a=b=Ignore\r\n.ab = ASCII\r\n.a;b=Binary\r\n.a=Text\r\n");
  auto ds = Catalogue(
      {{".a", ""}, {".a;b", ""}, {".a=b", "Mine"}, {".a\nb", ""}, {".ab", ""}, {".ab ", ""}});
  TIniFile settings(ini);
  const TLibraryMatch loaded = LoadExtLibrary(*ds, settings);
  EXPECT_EQ(Words(*ds), (std::vector<std::string>{"b=Ignore", "Binary", "Mine", "", "ASCII", ""}));
  EXPECT_EQ(loaded.Skipped, (std::vector<std::string>{".a=b", ".a\nb", ".ab "}));
  ASSERT_EQ(loaded.Words.size(), 3u);
  EXPECT_EQ(loaded.Words[2].Index, 4);
}

TEST(FilterExport, ListsFollowTheCatalogueAndNameUndefinedWords) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string ascii, binary, ignore;
    std::vector<std::string> undefined;  // "Ext=Word"
    std::vector<std::string> skipped;
  } cases[] = {
      {"nothing classified", {{"", ""}, {".a", ""}}, "", "", "", {}, {}},
      {"empty catalogue", {}, "", "", "", {}, {}},
      {"three words",
       {{".exe", "Binary"}, {".log", "ASCII"}, {".tmp", ""}, {".txt", "ASCII"}},
       "*.log;*.txt;",
       "*.exe;",
       "",
       {},
       {}},
      {"undefined words are named and left out",
       {{".bak", "Ignore"}, {".c", "ascii"}, {".h", "Text"}, {".o", "Binary"}},
       "",
       "*.o;",
       "*.bak;",
       {".c=ascii", ".h=Text"},
       {}},
      {"the empty extension is never exported", {{"", "ASCII"}, {"", "odd"}}, "", "", "", {}, {}},
      {"extensions that cannot be a pattern are left out and named",
       {{".a;b", "ASCII"},
        {".a=b", "Binary"},
        {".a\nb", "Ignore"},
        {".ab", "ASCII"},
        {".ab ", "ASCII"},
        {".b;", "odd"},  // an undefined word is named as such, not as skipped
        {".c;", ""},
        {".log", "Ignore"}},
       "*.ab;",
       "",
       "*.log;",
       {".b;=odd"},
       {".a;b", ".a=b", ".a\nb", ".ab "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ds = Catalogue(c.entries);
    const TFilterLists lists = BuildFilterLists(*ds);
    EXPECT_EQ(lists.Ascii, c.ascii);
    EXPECT_EQ(lists.Binary, c.binary);
    EXPECT_EQ(lists.Ignore, c.ignore);
    std::vector<std::string> undefined;
    for (const auto& u : lists.Undefined) undefined.push_back(u.Ext + "=" + u.Word);
    EXPECT_EQ(undefined, c.undefined);
    EXPECT_EQ(lists.Skipped, c.skipped);
  }
}

TEST_F(LibraryFiles, FilterFileIsWrittenInKeyOrderAndKeepsEverythingElse) {
  TFilterLists lists;
  lists.Ascii = "*.ini;*.log;*.txt;";
  lists.Binary = "*.dll;*.exe;";

  const std::string fresh = Path("filter");  // no extension is added
  TIniFile file(fresh);
  WriteFilterFile(file, lists);
  EXPECT_EQ(Read(fresh),
            "[FILEEXT]\r\nASCII=*.ini;*.log;*.txt;\r\nBinary=*.dll;*.exe;\r\nIgnore=\r\n");

  const std::string existing = Path("extscan.ini");
  Write(existing,
        "[GENERAL]\r\nLASTFIND=/"
        "d\r\n[fileext]\r\nignore=*.old;\r\nOther=1\r\n\r\n[EXTLIB]\r\n.a=ASCII\r\n");
  TIniFile settings(existing);
  WriteFilterFile(settings, lists);
  EXPECT_EQ(
      Read(existing),
      "[GENERAL]\r\nLASTFIND=/d\r\n[fileext]\r\nIgnore=\r\nOther=1\r\nASCII=*.ini;*.log;*.txt;\r\n"
      "Binary=*.dll;*.exe;\r\n\r\n[EXTLIB]\r\n.a=ASCII\r\n");
}

}  // namespace
}  // namespace extscan::test

// The exclusion settings in the settings file (the numbered keys of
// [EXCLUDE] and GENERAL/EXCLUDECACHES), what the file cannot hold, and the
// pattern "Exclude This Folder" makes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "exclude/ExcludePattern.h"
#include "ini/IniFile.h"
#include "model/FileStore.h"
#include "rules/ExcludeSettings.h"

namespace extscan::test {
namespace {

// Checks exclusion settings at two levels: through a real ini file in a temporary folder, and
// through helper functions called without one. The fixture tests put raw bytes on disk or start
// with no file, pass settings through one TIniFile, then compare both the parsed settings and the
// file's bytes, so a mistake shared by reader and writer still shows. The later tests cover which
// patterns can be stored, how a folder's path becomes a pattern that matches it alone, and how
// that path is derived from the scan's folder tree.
class ExcludeSettingsFile : public ::testing::Test {
 protected:
  std::string Path() const { return (folder_.Path() / "extscan.ini").string(); }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // TIniFile opens the path.
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  TTempFolder folder_{"extscan-exclude-settings"};
};

TEST_F(ExcludeSettingsFile, RoundTripKeepsOrderAndEveryOtherLine) {
  const std::string before =
      "; kept\r\n[GENERAL]\r\nLASTFIND=/data\r\n\r\n[EXTLIB]\r\n.txt=ASCII\r\n";
  Write(before);
  TIniFile ini(Path());
  EXPECT_EQ(ReadExcludeSettings(ini), TExcludeSettings{});  // an older file: nothing
  EXPECT_EQ(Read(), before);                                 // and reading wrote nothing

  // The last pattern holds both brackets and "=", so its line "5=[[:digit:]]x=y" must split at the
  // first "=" and not pass for a section header.
  const TExcludeSettings set{{"node_modules", "*.o", "/build/", "a\\*b", "[[:digit:]]x=y"}, true};
  WriteExcludeSettings(ini, set);
  EXPECT_EQ(ReadExcludeSettings(ini), set);
  const std::string text = Read();
  // With position 0, rfind can match only at the start, making this a prefix test. The prefix ends
  // after "LASTFIND=/data", which leaves room for a key added to [GENERAL].
  EXPECT_EQ(text.rfind(before.substr(0, before.find("\r\n\r\n")), 0), 0u) << text;
  EXPECT_NE(text.find("[EXTLIB]\r\n.txt=ASCII\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[EXCLUDE]\r\n1=node_modules\r\n2=*.o\r\n3=/build/\r\n4=a\\*b\r\n"
                      "5=[[:digit:]]x=y\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("EXCLUDECACHES=1\r\n"), std::string::npos) << text;

  // A shorter list reads back as itself; the keys beyond it are emptied.
  WriteExcludeSettings(ini, {{"only"}, false});
  EXPECT_EQ(ReadExcludeSettings(ini), (TExcludeSettings{{"only"}, false}));
  EXPECT_NE(Read().find("1=only\r\n2=\r\n3=\r\n4=\r\n5=\r\n"), std::string::npos) << Read();
  // The key exists by now, so false is written as 0; leaving the old 1 would turn the setting back
  // on.
  EXPECT_NE(Read().find("EXCLUDECACHES=0\r\n"), std::string::npos);
  WriteExcludeSettings(ini, {});
  EXPECT_EQ(ReadExcludeSettings(ini), TExcludeSettings{});
}

TEST_F(ExcludeSettingsFile, SavingPatternsAddsNoCacheLineNobodyAskedFor) {
  TIniFile ini(Path());
  WriteExcludeSettings(ini, {{"x"}, false});
  EXPECT_EQ(Read().find("EXCLUDECACHES"), std::string::npos) << Read();
}

TEST_F(ExcludeSettingsFile, HandEditedKeysReadByNumber) {
  // Section names match in any case, and order follows the number, so 10 comes last and "01"
  // counts as 1. "+3" and "name" are not numbers, the empty 4 is skipped, and blanks around " 5 =
  // five " are dropped.
  Write("[exclude]\r\n10=ten\r\n2=two\r\nname=not a number\r\n01=one\r\n+3=signed\r\n"
        "4=\r\n 5 = five \r\n[general]\r\nexcludecaches=yes\r\n");
  TIniFile ini(Path());
  const TExcludeSettings read = ReadExcludeSettings(ini);
  EXPECT_EQ(read.Patterns, (std::vector<std::string>{"one", "two", "five", "ten"}));
  EXPECT_FALSE(read.Caches);  // not an integer: the default
  // Written back as 1 to 4; the other spellings of numbers no longer count.
  WriteExcludeSettings(ini, {{"a", "b"}, false});
  EXPECT_EQ(ReadExcludeSettings(ini).Patterns, (std::vector<std::string>{"a", "b"}));
}

TEST(ExcludeSettings, WhatTheSettingsFileCannotHold) {
  EXPECT_EQ(PatternStoreFault("node_modules"), TStoreFault::None);
  EXPECT_EQ(PatternStoreFault("a b"), TStoreFault::None);
  EXPECT_EQ(PatternStoreFault("x=y;#z"), TStoreFault::None);
  // Reading trims blanks around a value, so a pattern with one at either end would come back
  // changed.
  EXPECT_EQ(PatternStoreFault(" lead"), TStoreFault::Blank);
  EXPECT_EQ(PatternStoreFault("trail\t"), TStoreFault::Blank);
  EXPECT_EQ(PatternStoreFault("a\nb"), TStoreFault::LineBreak);
  EXPECT_EQ(PatternStoreFault("a\rb"), TStoreFault::LineBreak);
  // 2047 bytes is the longest pattern accepted.
  EXPECT_EQ(PatternStoreFault(std::string(2047, 'x')), TStoreFault::None);
  EXPECT_EQ(PatternStoreFault(std::string(2048, 'x')), TStoreFault::TooLong);
}

TEST(ExcludeSettings, AnchoredFolderPatternMatchesExactlyThatFolder) {
  // The specials "*", "?", "[" and the backslash gain a backslash. "!" and "#" need none behind
  // the leading slash, and bytes that are not UTF-8 pass unchanged.
  const struct {
    std::string Relative;
    std::string Pattern;
  } cases[] = {
      {"src/gen", "/src/gen/"},
      {"a*b/[x]?", "/a\\*b/\\[x]\\?/"},
      {"back\\slash", "/back\\\\slash/"},
      {"!bang/#hash", "/!bang/#hash/"},
      {"bad\xff\xfe", "/bad\xff\xfe/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnchoredFolderPattern(c.Relative), c.Pattern);
    TExcludePattern p;
    ASSERT_EQ(p.Compile(c.Pattern), TPatternFault::None) << c.Pattern;
    EXPECT_TRUE(p.Anchored() && p.FolderOnly());
    EXPECT_TRUE(p.Matches(c.Relative)) << c.Pattern;
    // One level further down the same path must not match, which shows the leading slash anchors
    // it.
    EXPECT_FALSE(p.Matches("other/" + c.Relative)) << c.Pattern;
  }
}

TEST(ExcludeSettings, FolderBelowTheChosenOne) {
  THFileStore store;
  const THScanDir* root = store.AddFolder("/data");
  const THScanDir* gen = store.AddSubFolder(*store.AddSubFolder(*root, "src"), "gen");
  std::string rel;
  EXPECT_TRUE(FolderBelowRoot("/data", *gen, rel));
  EXPECT_EQ(rel, "src/gen");
  // A trailing slash on the chosen folder changes nothing.
  EXPECT_TRUE(FolderBelowRoot("/data/", *gen, rel));
  EXPECT_EQ(rel, "src/gen");
  EXPECT_FALSE(FolderBelowRoot("/data", *root, rel));  // the chosen folder itself
  EXPECT_FALSE(FolderBelowRoot("/other", *gen, rel));
  const THScanDir* top = store.AddFolder("/");
  // "/" already ends in its separator, so "etc" must keep its first letter.
  EXPECT_TRUE(FolderBelowRoot("/", *store.AddSubFolder(*top, "etc"), rel));
  EXPECT_EQ(rel, "etc");
}

}  // namespace
}  // namespace extscan::test

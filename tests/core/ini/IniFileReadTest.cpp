// TIniFile reads: which lines are found, how values are cut and parsed,
// and that a read sees the file as it is and changes nothing.
#include <sys/stat.h>

#include "core/ini/IniFileFixture.h"
#include "ini/IniText.h"

namespace extscan::test {
namespace {

using extscan::TIniFile;

TEST_F(IniFileTest, ReadString) {
  Put("odd.ini", kOddIni);
  Put("bom.ini", kBomIni);
  Put("lf.ini", kLfIni);
  struct Case {
    const char* file;
    const char* section;
    const char* key;
    const char* expected;  // the default is "<def>"
  } cases[] = {
      {"odd.ini", "General", "Name", "Alpha Beta"},
      {"odd.ini", "GENERAL", "name", "Alpha Beta"},
      {"odd.ini", "general", "NAME", "Alpha Beta"},
      {"odd.ini", " General ", " Name ", "Alpha Beta"},
      {"odd.ini", "General", "Path", "C:\\x=y"},
      {"odd.ini", "General", "Tabbed", "value"},
      {"odd.ini", "General", "Empty", ""},  // present but empty: not the default
      {"odd.ini", "General", "dup", "first"},
      {"odd.ini", "General", "; Commented", "<def>"},
      {"odd.ini", "General", "Commented", "<def>"},
      {"odd.ini", "General", "# Hashed", "<def>"},
      {"odd.ini", "General", "Hashed", "<def>"},
      {"odd.ini", "General", "junk line without equals", "<def>"},
      {"odd.ini", "General", "AfterJunk", "still general"},  // "[unclosed" is no header
      {"odd.ini", "unclosed", "AfterJunk", "<def>"},
      {"odd.ini", "General", "orphan", "<def>"},  // before the first header: no section
      {"odd.ini", "", "orphan", "<def>"},
      {"odd.ini", "second section", "KEY", "lf only"},
      {"odd.ini", "Second Section", "last", "no newline"},
      {"odd.ini", "Second Section", "Name", "<def>"},
      {"odd.ini", "noted", "K", "1"},  // text after the "]"
      {"odd.ini", "Missing", "Name", "<def>"},
      {"odd.ini", "General", "Missing", "<def>"},
      {"bom.ini", "first", "a", "1"},
      {"lf.ini", "A", "x", "1"},
      {"lf.ini", "a", "Y", "2"},
      {"lf.ini", "B", "z", "3"},
      {"absent.ini", "A", "x", "<def>"},
  };
  for (const auto& c : cases) {
    TIniFile ini(Path(c.file));
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.expected)
        << c.file << " [" << c.section << "] " << c.key;
  }
}

TEST_F(IniFileTest, LongValueIsCutAt2047BytesOnACharacterBoundary) {
  struct Case {
    size_t asciiBefore;
    std::string tail;
    size_t expectedSize;
  } cases[] = {
      {3000, "", 2047},
      {2047, "", 2047},
      {2046, "", 2046},
      {2046, "\xC3\xA9", 2046},      // 2-byte sequence across the cut
      {2045, "\xC3\xA9", 2047},      // ends exactly at the cut
      {2045, "\xE2\x82\xAC", 2045},  // 3-byte sequence across the cut
      {2044, "\xE2\x82\xAC", 2047},
      {2044, "\xF0\x9F\x98\x80", 2044},  // 4-byte sequence across the cut
      {2043, "\xF0\x9F\x98\x80z", 2047},
  };
  for (const auto& c : cases) {
    std::string value = std::string(c.asciiBefore, 'a') + c.tail + std::string(10, 'b');
    if (c.tail.empty()) value = std::string(c.asciiBefore, 'a');
    Put("long.ini", "[S]\r\nk=" + value + "\r\n");
    std::string got = TIniFile(Path("long.ini")).ReadString("S", "k", "");
    EXPECT_EQ(got, value.substr(0, c.expectedSize))
        << c.asciiBefore << " + " << c.tail.size() << " bytes";
  }

  // Bytes 0x80-0xBF that no lead byte just before the cut starts are no
  // character split by the cut: the value keeps its 2047 bytes.
  struct Raw {
    const char* what;
    std::string value;
    size_t expectedSize;
  } raws[] = {
      {"100 letters, then 2000 continuation bytes",
       std::string(100, 'a') + std::string(2000, '\x80'), 2047},
      {"3000 continuation bytes", std::string(3000, '\xA9'), 2047},
      {"a 2-byte lead before a run of continuation bytes",
       std::string(2044, 'a') + "\xC3" + std::string(10, '\xA9'), 2047},
      {"a 4-byte character split after a run",
       std::string(1000, '\x80') + std::string(1044, 'a') + "\xF0\x9F\x98\x80", 2044},
      {"a lead byte at the end that nothing continues", std::string(2046, 'a') + "\xC3" + "zz",
       2047},
  };
  for (const Raw& r : raws) {
    Put("long.ini", "[S]\r\nk=" + r.value + "\r\n");
    EXPECT_EQ(TIniFile(Path("long.ini")).ReadString("S", "k", ""),
              r.value.substr(0, r.expectedSize))
        << r.what;
  }
}

TEST_F(IniFileTest, ReadIntegerAndBool) {
  struct Case {
    const char* raw;               // as it stands after "k=" in the file
    std::optional<int64_t> value;  // nullopt: not an integer, the default comes back
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"5", 5},
      {"-3", -3},
      {"+4", 4},
      {"$1F", 31},
      {"$1f", 31},
      {"0x10", 16},
      {"0X10", 16},
      {" 7 ", 7},
      {"\t-0\t", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"$FFFFFFFFFFFFFFFF", -1},
      {"", std::nullopt},
      {"yes", std::nullopt},
      {"true", std::nullopt},
      {"1x", std::nullopt},
      {"1 2", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$G", std::nullopt},
      {"-$5", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"$10000000000000000", std::nullopt},
  };
  for (const auto& c : cases) {
    Put("n.ini", std::string("[S]\r\nk=") + c.raw + "\r\n");
    TIniFile ini(Path("n.ini"));
    SCOPED_TRACE(std::string("k=") + c.raw);
    EXPECT_EQ(ini.ReadInteger("S", "k", 99), c.value.value_or(99));
    EXPECT_EQ(ini.ReadBool("S", "k", true), c.value ? *c.value != 0 : true);
    EXPECT_EQ(ini.ReadBool("S", "k", false), c.value ? *c.value != 0 : false);
  }
  TIniFile absent(Path("absent.ini"));
  EXPECT_EQ(absent.ReadInteger("S", "k", -7), -7);
  EXPECT_TRUE(absent.ReadBool("S", "k", true));
}

TEST_F(IniFileTest, ReadSectionKeysInFileOrder) {
  Put("odd.ini", kOddIni);
  TIniFile ini(Path("odd.ini"));
  EXPECT_EQ(ini.ReadSectionKeys("general"),
            (std::vector<std::string>{"Name", "Path", "Tabbed", "Empty", "Dup", "AfterJunk"}));
  EXPECT_EQ(ini.ReadSectionKeys("Second Section"), (std::vector<std::string>{"key", "Last"}));
  EXPECT_TRUE(ini.ReadSectionKeys("Missing").empty());
  EXPECT_TRUE(TIniFile(Path("absent.ini")).ReadSectionKeys("General").empty());
}

// Nothing is cached between calls, and reading never writes anything.
TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsAndChangesNothing) {
  Put("a.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(Path("a.ini").c_str(), 0444), 0);
  struct stat before {};
  ASSERT_EQ(::stat(Path("a.ini").c_str(), &before), 0);
  auto snapshot = Snapshot();

  TIniFile ini(Path("a.ini"));
  TIniFile absent(Path("absent.ini"));
  EXPECT_EQ(ini.ReadInteger("S", "k", 0), 1);
  EXPECT_EQ(absent.ReadString("S", "k", "d"), "d");
  EXPECT_TRUE(absent.ReadSectionKeys("S").empty());
  EXPECT_EQ(Snapshot(), snapshot);  // absent.ini not created, no temp files
  struct stat after {};
  ASSERT_EQ(::stat(Path("a.ini").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  // A hand edit between two calls is seen by the next one.
  ASSERT_EQ(::chmod(Path("a.ini").c_str(), 0644), 0);
  Put("a.ini", "[S]\r\nk=2\r\n");
  EXPECT_EQ(ini.ReadInteger("S", "k", 0), 2);
  ini.WriteString("S", "k", "3");
  Put("a.ini", "[S]\nk=4\n");
  EXPECT_EQ(ini.ReadInteger("S", "k", 0), 4);
}

}  // namespace
}  // namespace extscan::test

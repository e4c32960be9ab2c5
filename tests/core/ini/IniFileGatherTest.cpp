// Gathered writes (GatherWrites): the first write reaches the file, the later
// ones wait in memory until Flush(), which stores the bytes that writes one
// after the other store; reads see them; a change on disk in between is
// kept; a failed store leaves the file as the first write left it.
#include <sys/stat.h>

#include "core/ini/IniFileFixture.h"

namespace extscan::test {
namespace {

using extscan::EIniWriteError;
using extscan::TIniFile;
using KV = std::vector<std::pair<std::string, std::string>>;

// Writes over the odd sample: replaced keys in other letter cases, added
// keys, a new section, a key written twice, an empty value.
const std::vector<std::pair<std::string, KV>> kWrites = {
    {"general", {{"NAME", "Gamma"}, {"new", "1"}}},
    {"Second Section", {{"added", "x"}, {"LAST", "v"}}},
    {"EXTLIB", {{".txt", "ASCII"}, {".log", ""}}},
    {"General", {{"New", "2"}, {"dup", ""}}},
    {"extlib", {{".TXT", "Binary"}}},
};

TEST_F(IniFileTest, GatheredWritesStoreTheBytesOfWritesOneAfterTheOther) {
  for (const std::string& before : {std::string(kOddIni), std::string(kLfIni), std::string()}) {
    SCOPED_TRACE(testing::PrintToString(before.substr(0, 20)));
    Put("one.ini", before);
    Put("gathered.ini", before);
    TIniFile one(Path("one.ini"));
    TIniFile gathered(Path("gathered.ini"));
    gathered.GatherWrites();
    bool first = true;
    std::string afterFirst;
    for (const auto& [section, values] : kWrites) {
      for (const auto& [key, value] : values) {
        one.WriteString(section, key, value);
        gathered.WriteString(section, key, value);
        if (first) {
          // The first write is in the file at once, and nothing waits.
          afterFirst = Get("one.ini").value_or("<missing>");
          EXPECT_EQ(Get("gathered.ini"), afterFirst);
          EXPECT_FALSE(gathered.HasPendingWrites());
          first = false;
        } else {
          EXPECT_TRUE(gathered.HasPendingWrites());
        }
        // Reads see the waiting writes.
        EXPECT_EQ(gathered.ReadString(section, key, "<def>"), value);
        EXPECT_EQ(gathered.ReadSectionValues(section), one.ReadSectionValues(section));
      }
    }
    gathered.WriteStrings("Batch", {{"p", "1"}, {"P", "2"}});
    one.WriteStrings("Batch", {{"p", "1"}, {"P", "2"}});
    EXPECT_EQ(Get("gathered.ini"), afterFirst);  // the rest waits
    gathered.Flush();
    EXPECT_FALSE(gathered.HasPendingWrites());
    EXPECT_EQ(Get("gathered.ini"), Get("one.ini"));
    // Writes after a flush wait again, and Sync stores them too.
    gathered.WriteString("general", "late", "1");
    one.WriteString("general", "late", "1");
    EXPECT_NE(Get("gathered.ini"), Get("one.ini"));
    gathered.Sync();
    EXPECT_EQ(Get("gathered.ini"), Get("one.ini"));
  }
  EXPECT_EQ(Snapshot().size(), 2u);  // no temp files
}

// A change made by someone else between two writes is kept, as each write
// reading the file afresh would keep it.
TEST_F(IniFileTest, GatheredWritesKeepAChangeMadeOnDiskInBetween) {
  Put("g.ini", "[S]\r\na=1\r\n");
  TIniFile ini(Path("g.ini"));
  ini.GatherWrites();
  ini.WriteString("S", "a", "2");
  Put("g.ini", "[S]\r\na=2\r\n; edited by hand\r\n[T]\r\nt=1\r\n");
  ini.WriteString("S", "b", "3");
  ini.WriteString("T", "t", "4");
  ini.Flush();
  EXPECT_EQ(Get("g.ini"), "[S]\r\na=2\r\n; edited by hand\r\nb=3\r\n[T]\r\nt=4\r\n");
  // The next writes build on what was stored.
  ini.WriteString("S", "c", "5");
  ini.Flush();
  EXPECT_EQ(Get("g.ini"), "[S]\r\na=2\r\n; edited by hand\r\nb=3\r\nc=5\r\n[T]\r\nt=4\r\n");
}

// A file that cannot be written fails at the first write, as without
// gathering; one that turns read-only after it fails at Flush(), which
// leaves the file as the first write left it and drops the waiting writes.
TEST_F(IniFileTest, GatheredWritesFailLikeWritesOneAfterTheOther) {
  Put("ro.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(Path("ro.ini").c_str(), 0444), 0);
  {
    TIniFile ini(Path("ro.ini"));
    ini.GatherWrites();
    try {
      ini.WriteString("S", "k", "2");
      ADD_FAILURE() << "no exception";
    } catch (const EIniWriteError& e) {
      EXPECT_EQ(e.Error(), EACCES);
    }
    EXPECT_FALSE(ini.HasPendingWrites());
  }

  Put("w.ini", "[S]\r\nk=1\r\n");
  TIniFile ini(Path("w.ini"));
  ini.GatherWrites();
  ini.WriteString("S", "k", "2");
  ASSERT_EQ(::chmod(Path("w.ini").c_str(), 0444), 0);
  ini.WriteString("S", "j", "3");
  // Refused writes are refused at once, waiting or not.
  EXPECT_THROW(ini.WriteString("S", "a=b", "1"), extscan::EIniKeyError);
  EXPECT_THROW(ini.WriteString("S]", "a", "1"), extscan::EIniKeyError);
  EXPECT_THROW(ini.WriteString("S", "a", "1\n"), extscan::EIniLineBreakError);
  EXPECT_EQ(ini.ReadString("S", "a", "<def>"), "<def>");
  try {
    ini.Flush();
    ADD_FAILURE() << "no exception";
  } catch (const EIniWriteError& e) {
    EXPECT_STREQ(e.what(), ("Unable to write to " + Path("w.ini")).c_str());
    EXPECT_EQ(e.Error(), EACCES);
  }
  EXPECT_EQ(Get("w.ini"), "[S]\r\nk=2\r\n");
  EXPECT_FALSE(ini.HasPendingWrites());
  EXPECT_EQ(ini.ReadString("S", "j", "<def>"), "<def>");  // dropped
  EXPECT_NO_THROW(ini.Sync());  // the first write's flush
  // Writable again: the next write is a first write again, on the file as it is.
  ASSERT_EQ(::chmod(Path("w.ini").c_str(), 0644), 0);
  ini.WriteString("S", "m", "4");
  EXPECT_EQ(Get("w.ini"), "[S]\r\nk=2\r\nm=4\r\n");
  EXPECT_EQ(Snapshot().size(), 2u);  // no temp files
}

// An accessor that goes with writes still waiting stores them.
TEST_F(IniFileTest, GatheredWritesAreStoredWhenTheAccessorGoes) {
  {
    TIniFile ini(Path("d.ini"));
    ini.GatherWrites();
    ini.WriteString("S", "a", "1");
    ini.WriteString("S", "b", "2");
  }
  EXPECT_EQ(Get("d.ini"), "[S]\r\na=1\r\nb=2\r\n");
}

}  // namespace
}  // namespace extscan::test

// Whole-section reads and several-key writes: ReadSectionValues gives what
// key-by-key reads give, WriteStrings writes the bytes that writes one after
// the other write, and deferred flushing changes nothing but the timing.
#include <unistd.h>

#include <random>

#include "core/ini/IniFileFixture.h"
#include "ini/IniIndex.h"

namespace extscan::test {
namespace {

using extscan::EIniWriteError;
using extscan::TIniFile;
using KV = std::vector<std::pair<std::string, std::string>>;

const std::string kLibIni = std::string("\xEF\xBB\xBF[Lib] ; the library\r\n") +
                            "  .txt  =  ASCII  \r\n"
                            "\r\n"
                            "; .bak=Ignore\r\n"
                            "  # .old=Binary\r\n"
                            ".TXT=Binary\r\n"
                            "\t.dll\t=\tBinary\t\n"
                            "junk without equals\r\n"
                            "[unclosed\r\n"
                            ".exe=\r\n"
                            "=nameless\r\n"
                            ".long=" +
                            std::string(3000, 'x') +
                            "\r\n"
                            ".eq=a=b\r\n"
                            "\r\n"
                            "[Other]\r\n"
                            "k=1\r\n"
                            "  [ LIB ]  \r\n"
                            ".txt=Second\r\n"
                            ".new=unreachable\r\n"
                            "[Empty]\r\n"
                            "\r\n"
                            "[Last]\r\n"
                            "only=no newline";

TEST_F(IniFileTest, ReadSectionValuesGivesWhatReadStringGives) {
  Put("lib.ini", kLibIni);
  Put("orphan.ini", "orphan=1\r\n[A]\r\nx=1\r\n");
  const KV lib = {{".txt", "ASCII"},
                  {".dll", "Binary"},
                  {".exe", ""},
                  {"", "nameless"},
                  {".long", std::string(2047, 'x')},
                  {".eq", "a=b"}};
  struct Case {
    const char* file;
    const char* section;
    KV expected;
  } cases[] = {
      {"lib.ini", "Lib", lib},  // BOM, text after "]", first of a repeated section
      {"lib.ini", " lib ", lib},   {"lib.ini", "Other", {{"k", "1"}}},
      {"lib.ini", "Empty", {}},    {"lib.ini", "Last", {{"only", "no newline"}}},
      {"lib.ini", "unclosed", {}}, {"lib.ini", "Missing", {}},
      {"orphan.ini", "", {}},  // lines before the first header belong to no section
      {"absent.ini", "Lib", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " [" + c.section + "]");
    TIniFile ini(Path(c.file));
    const KV got = ini.ReadSectionValues(c.section);
    EXPECT_EQ(got, c.expected);
    std::vector<std::string> keys;
    for (const auto& [key, value] : got) {
      EXPECT_EQ(ini.ReadString(c.section, key, "<def>"), value) << key;
      keys.push_back(key);
    }
    EXPECT_EQ(ini.ReadSectionKeys(c.section), keys);
  }
}

// A section of `keys` keys and a batch of `writes` writes into it: existing
// keys in another letter case, new keys, keys repeated within the batch.
std::pair<std::string, KV> BigSection(int keys, int writes) {
  std::string text = "[Head]\r\nx=1\r\n[EXTLIB]\r\n";
  for (int i = 0; i < keys; ++i) text += ".e" + std::to_string(i) + "=ASCII\r\n";
  text += "\r\n[Tail]\r\ny=2\r\n";
  std::mt19937 rng(7);
  KV batch;
  for (int i = 0; i < writes; ++i) {
    int n = static_cast<int>(rng() % static_cast<unsigned>(keys * 3 / 2));
    std::string key = (rng() % 2 ? ".E" : ".e") + std::to_string(n);
    batch.emplace_back(key, i % 3 == 0 ? "" : "Binary" + std::to_string(i));
  }
  return {text, batch};
}

TEST_F(IniFileTest, WriteStringsWritesWhatWritesOneAfterTheOtherWrite) {
  const auto [big, bigBatch] = BigSection(500, 300);
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nullopt: no file
    std::string section;
    KV values;
  } cases[] = {
      {"replaced, added, repeated in the batch",
       kOddIni,
       "general",
       {{"name", "Gamma"}, {"NEW", "1"}, {"dup", "x"}, {"Name", "Delta"}, {"new", "2"}, {"e", ""}}},
      {"keys with blanks at their ends",
       kOddIni,
       "general",
       {{"name", "Gamma"}, {" Spaced ", "v"}, {"Tabbed\t", "w"}}},
      {"added, then the last line without ending replaced",
       kOddIni,
       "Second Section",
       {{"New", "1"}, {"last", "v"}}},
      {"replaced last line, then added", kOddIni, "Second Section", {{"last", "v"}, {"New", "1"}}},
      {"header with text after it", kOddIni, "NOTED", {{"m", "3"}, {"K", "2"}}},
      {"section added", kOddIni, "New", {{"a", "1"}, {"A", "2"}, {"b", ""}}},
      {"keys that do not read back as themselves",
       kOddIni,
       "General",
       {{"a=b", "1"}, {";c", "2"}, {"[x]", "3"}, {"a", "4"}, {"a=b", "5"}, {"Name", "6"}}},
      {"such keys in a new section",
       kOddIni,
       "Fresh",
       {{"a=b", "1"}, {"a", "2"}, {"#h", "3"}, {"a", "4"}}},
      {"a section name that does not read back", kOddIni, "Odd]Name", {{"k", "1"}, {"k", "2"}}},
      {"empty file", std::string(), "S", {{"k", "1"}, {"K", "2"}}},
      {"only a BOM", std::string("\xEF\xBB\xBF"), "S", {{"k", "1"}}},
      {"header without line ending", std::string("[S]"), "S", {{"k", "1"}, {"j", "2"}}},
      {"no file", std::nullopt, "S", {{"k", "1"}, {"j", "2"}, {"K", "3"}}},
      {"500-key section, 300 writes", big, "extlib", bigBatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(Path("batch.ini"), ec);
    fs::remove(Path("one.ini"), ec);
    if (c.before) {
      Put("batch.ini", *c.before);
      Put("one.ini", *c.before);
    }
    // The text edits: one batch gives what one edit after the other gives,
    // also for keys that do not read back as themselves.
    const std::string text = c.before.value_or("");
    std::string sequential = text;
    for (const auto& [key, value] : c.values)
      sequential = extscan::ini::WithKey(sequential, c.section, key, value);
    EXPECT_EQ(extscan::ini::WithKeys(text, c.section, c.values), sequential);

    // The file: TIniFile writes such a batch, or refuses it whole when its
    // section or one of its keys would not read back.
    bool keysReadBack = extscan::IniSectionReadsBack(c.section);
    for (const auto& entry : c.values)
      keysReadBack = keysReadBack && extscan::IniKeyReadsBack(entry.first);
    TIniFile batch(Path("batch.ini"));
    TIniFile one(Path("one.ini"));
    one.SetDeferSync(true);
    if (!keysReadBack) {
      EXPECT_THROW(batch.WriteStrings(c.section, c.values), extscan::EIniKeyError);
      EXPECT_EQ(Get("batch.ini"), c.before);
      continue;
    }
    batch.WriteStrings(c.section, c.values);
    for (const auto& [key, value] : c.values) one.WriteString(c.section, key, value);
    EXPECT_EQ(Get("batch.ini"), Get("one.ini"));
    EXPECT_EQ(Get("batch.ini"), sequential);
  }
}

// With deferred flushing every write is still complete and visible at once;
// Sync() then flushes, and reports a flush that cannot be made.
TEST_F(IniFileTest, DeferredSyncKeepsEveryWriteComplete) {
  fs::create_directory(dir_ / "sub");
  Put("sub/d.ini", "[S]\r\nk=0\r\n");
  ASSERT_EQ(::link(Path("sub/d.ini").c_str(), Path("sub/hard.ini").c_str()), 0);
  for (const char* name : {"sub/d.ini", "sub/new.ini"}) {
    SCOPED_TRACE(name);
    TIniFile ini(Path(name));
    ini.Sync();  // nothing written yet: nothing to flush, also for a missing file
    ini.SetDeferSync(true);
    for (int i = 1; i <= 3; ++i) {
      ini.WriteString("S", "k", std::to_string(i));
      EXPECT_EQ(TIniFile(Path(name)).ReadInteger("S", "k", -1), i);
    }
    ini.WriteStrings("S", {{"j", "x"}});
    EXPECT_EQ(Get(name), "[S]\r\nk=3\r\nj=x\r\n");
    EXPECT_NO_THROW(ini.Sync());
  }
  EXPECT_EQ(Get("sub/hard.ini"), Get("sub/d.ini"));  // written in place, link kept
  EXPECT_EQ(Snapshot().size(), 4u);                  // no temp files

  TIniFile gone(Path("sub/d.ini"));
  gone.SetDeferSync(true);
  gone.WriteString("S", "k", "4");
  fs::remove_all(dir_ / "sub");
  try {
    gone.Sync();
    ADD_FAILURE() << "no exception";
  } catch (const EIniWriteError& e) {
    EXPECT_STREQ(e.what(), ("Unable to write to " + Path("sub/d.ini")).c_str());
  }
}

}  // namespace
}  // namespace extscan::test

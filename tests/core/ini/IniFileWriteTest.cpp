// TIniFile writes: the edits a write makes to the text and what it leaves
// byte for byte, the file's mode, owner and links, and the sections, keys
// and values a write refuses because they would not read back.
#include <sys/stat.h>
#include <unistd.h>

#include "core/ini/IniFileFixture.h"
#include "ini/IniText.h"

namespace extscan::test {
namespace {

using extscan::EIniWriteError;
using extscan::TIniFile;

TEST_F(IniFileTest, WriteEditsOnlyWhatItMust) {
  using KV = std::vector<std::pair<std::string, std::string>>;
  std::string odd = kOddIni;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = odd;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nullopt: the file does not exist
    std::string section;
    KV writes;
    bool batch;  // one WriteStrings call instead of one WriteString per key
    std::string after;
  } cases[] = {
      {"in place, every other line kept",
       odd,
       "GENERAL",
       {{"name", "Gamma"}},
       false,
       replaced("Name = Alpha Beta \r\n", "name=Gamma\r\n")},
      {"first of two duplicates",
       odd,
       "General",
       {{"dup", "x"}},
       false,
       replaced("Dup=first\r\n", "dup=x\r\n")},
      {"in place, last line without ending",
       odd,
       "second section",
       {{"LAST", "v"}},
       false,
       replaced("Last=no newline", "LAST=v\r\n")},
      {"added before the blank line ahead of the next header",
       odd,
       "General",
       {{"New", "1"}},
       false,
       replaced("AfterJunk=still general\r\n", "AfterJunk=still general\r\nNew=1\r\n")},
      {"added after a final line without ending",
       odd,
       "Second Section",
       {{"New", "1"}},
       false,
       odd + "\r\nNew=1\r\n"},
      {"section appended after a final line without ending",
       odd,
       "Added",
       {{"k", "v"}},
       false,
       odd + "\r\n[Added]\r\nk=v\r\n"},
      {"section appended",
       std::string("[A]\r\nx=1\r\n"),
       "B",
       {{"k", "v"}},
       false,
       "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"missing file created",
       std::nullopt,
       "SECTION",
       {{"KEY", "VALUE"}},
       false,
       "[SECTION]\r\nKEY=VALUE\r\n"},
      {"empty file", std::string(""), "S", {{"k", "v"}}, false, "[S]\r\nk=v\r\n"},
      {"empty value kept as KEY=",
       std::string("[A]\r\nx=1\r\n"),
       "A",
       {{"x", ""}},
       false,
       "[A]\r\nx=\r\n"},
      {"empty value added", std::string("[A]\r\n"), "A", {{"y", ""}}, false, "[A]\r\ny=\r\n"},
      {"LF-only lines stay LF",
       std::string(kLfIni),
       "a",
       {{"X", "9"}, {"w", "0"}},
       false,
       "[A]\nX=9\r\ny = 2\nw=0\r\n\n[B]\nz=3\n"},
      {"header only, then blank lines",
       std::string("[A]\r\n\r\n\r\n[B]\r\n"),
       "A",
       {{"k", "v"}},
       false,
       "[A]\r\nk=v\r\n\r\n\r\n[B]\r\n"},
      {"trailing blank lines at the end of the file",
       std::string("[A]\r\nx=1\r\n\r\n \t\r\n"),
       "A",
       {{"y", "2"}},
       false,
       "[A]\r\nx=1\r\ny=2\r\n\r\n \t\r\n"},
      {"comment at the end of a section counts as content",
       std::string("[A]\r\nx=1\r\n; B follows\r\n\r\n[B]\r\n"),
       "A",
       {{"y", "2"}},
       false,
       "[A]\r\nx=1\r\n; B follows\r\ny=2\r\n\r\n[B]\r\n"},
      {"first of two sections with one name",
       std::string("[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n"),
       "A",
       {{"y", "3"}},
       false,
       "[A]\r\nx=1\r\ny=3\r\n[B]\r\n[a]\r\ny=2\r\n"},
      {"BOM kept",
       std::string(kBomIni),
       "First",
       {{"B", "2"}},
       false,
       "\xEF\xBB\xBF[First]\r\nA=1\r\nB=2\r\n"},
      {"only a BOM",
       std::string(kBomIni, 3),
       "S",
       {{"k", "v"}},
       false,
       "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
      {"no quoting or escaping",
       std::string("[A]\r\n"),
       "A",
       {{"k", "\"a=b\" ;c"}},
       false,
       "[A]\r\nk=\"a=b\" ;c\r\n"},
      {"batch, key by key in order",
       std::string("[A]\r\nb=1\r\n\r\n[Z]\r\n"),
       "A",
       {{"a", "x"}, {"b", "2"}, {"c", "3"}, {"A", "y"}},
       true,
       "[A]\r\nb=2\r\nA=y\r\nc=3\r\n\r\n[Z]\r\n"},
      {"batch into a new section",
       std::string("[A]\r\n"),
       "N",
       {{"p", "1"}, {"q", "2"}},
       true,
       "[A]\r\n[N]\r\np=1\r\nq=2\r\n"},
      {"batch creates the file",
       std::nullopt,
       "N",
       {{"p", "1"}, {"q", "2"}},
       true,
       "[N]\r\np=1\r\nq=2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(Path("w.ini"), ec);
    if (c.before) Put("w.ini", *c.before);
    TIniFile ini(Path("w.ini"));
    if (c.batch) {
      ini.WriteStrings(c.section, c.writes);
    } else {
      for (const auto& [k, v] : c.writes) ini.WriteString(c.section, k, v);
    }
    EXPECT_EQ(Get("w.ini").value_or("<missing>"), c.after);
    for (const auto& [k, v] : c.writes)
      if (!c.batch) {
        EXPECT_EQ(ini.ReadString(c.section, k, "<def>"), v) << k;
      }
  }
  EXPECT_EQ(Snapshot().size(), 1u);  // no temp files left behind
}

TEST_F(IniFileTest, WriteBoolAndEmptyBatch) {
  TIniFile ini(Path("b.ini"));
  ini.WriteStrings("S", {});
  EXPECT_FALSE(Get("b.ini"));  // nothing to write: the file is not even created
  ini.WriteBool("S", "on", true);
  ini.WriteBool("S", "off", false);
  EXPECT_EQ(Get("b.ini"), "[S]\r\non=1\r\noff=0\r\n");
  EXPECT_TRUE(ini.ReadBool("S", "on", false));
  EXPECT_FALSE(ini.ReadBool("S", "off", true));
}

TEST_F(IniFileTest, WriteKeepsModeAndOwnerAndNewFilesFollowTheUmask) {
  Put("p.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(Path("p.ini").c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(Path("p.ini").c_str(), 1234, 5678), 0);
  }
  TIniFile(Path("p.ini")).WriteString("S", "k", "2");
  struct stat st {};
  ASSERT_EQ(::stat(Path("p.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  EXPECT_EQ(Get("p.ini"), "[S]\r\nk=2\r\n");

  mode_t old = ::umask(027);
  TIniFile(Path("new.ini")).WriteString("S", "k", "1");
  ::umask(old);
  ASSERT_EQ(::stat(Path("new.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // 0666 & ~027, not mkstemp's 0600
}

TEST_F(IniFileTest, WriteFollowsSymlinksAndKeepsThem) {
  fs::create_directory(dir_ / "real");
  Put("real/target.ini", "[S]\n; note\nk=1\n");
  fs::create_symlink("real/target.ini",
                     dir_ / "link2");  // relative, resolved against the link's folder
  fs::create_symlink(dir_ / "link2", dir_ / "link1");  // absolute, a chain of two
  fs::create_symlink("real/later.ini", dir_ / "dangling");

  TIniFile(Path("link1")).WriteString("S", "k", "2");
  TIniFile(Path("dangling")).WriteString("S", "k", "3");

  EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{
                            {"dangling", "-> real/later.ini"},
                            {"link1", "-> " + Path("link2")},
                            {"link2", "-> real/target.ini"},
                            {"real", "<dir>"},
                            {"real/later.ini", "[S]\r\nk=3\r\n"},
                            {"real/target.ini", "[S]\n; note\nk=2\r\n"},
                        }));
  EXPECT_EQ(TIniFile(Path("link1")).ReadInteger("S", "k", 0), 2);
}

// Text after the "]" of a header, often a comment, is not part of the name;
// the header line stays as it is when its section is written.
TEST_F(IniFileTest, SectionLineWithTextAfterTheBracket) {
  const std::string before = "[GENERAL] ; note\r\nLASTFIND=/a\r\n[EXTLIB]x\r\n.txt=ASCII\r\n";
  Put("t.ini", before);
  TIniFile ini(Path("t.ini"));
  EXPECT_EQ(ini.ReadString("GENERAL", "LASTFIND", "<def>"), "/a");
  EXPECT_EQ(ini.ReadString("extlib", ".txt", "<def>"), "ASCII");
  EXPECT_EQ(ini.ReadSectionKeys("GENERAL"), (std::vector<std::string>{"LASTFIND"}));
  ini.WriteString("GENERAL", "LASTFIND", "/b");
  ini.WriteString("GENERAL", "AUTOLOADLIB", "1");
  ini.WriteStrings("EXTLIB", {{".txt", "Binary"}, {".log", "ASCII"}});
  EXPECT_EQ(Get("t.ini"),
            "[GENERAL] ; "
            "note\r\nLASTFIND=/b\r\nAUTOLOADLIB=1\r\n[EXTLIB]x\r\n.txt=Binary\r\n.log=ASCII\r\n");
}

// A CR or LF would split the written line in two, the second half becoming a
// line of its own. Such a write fails with its own error and touches nothing.
TEST_F(IniFileTest, LineBreakInSectionKeyOrValueIsRefused) {
  Put("s.ini", "[S]\r\nk=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "k", "/home/a\nb"}, {"S", "k", "a\rb"}, {"S", "k", "ends\r\n"}, {"S", "k\n", "v"},
      {"S", "\rk", "v"},        {"S\nT", "k", "v"}, {"\r", "k", "v"},       {"N", "k", "\n"},
  };
  const auto before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.section) + "/" + c.key + "=" + c.value));
    for (const char* file : {"s.ini", "absent.ini"}) {
      TIniFile ini(Path(file));
      const std::string message = "Unable to write to " + Path(file) +
                                  ": a line break cannot be stored in a section name, key or value";
      try {
        ini.WriteString(c.section, c.key, c.value);
        ADD_FAILURE() << "no exception";
      } catch (const extscan::EIniLineBreakError& e) {
        EXPECT_EQ(e.what(), message);
      }
      // One bad entry anywhere in a batch: nothing of it is written.
      EXPECT_THROW(ini.WriteStrings(c.section, {{"ok", "1"}, {c.key, c.value}, {"ok2", "2"}}),
                   extscan::EIniLineBreakError);
      EXPECT_THROW(ini.WriteString(c.section, c.key, c.value),
                   EIniWriteError);  // also a write error
    }
  }
  EXPECT_EQ(Snapshot(), before);
}

// A key that a written line would not read back as is refused before the
// file is touched: otherwise a later read finds another key ("a=b" reads as
// "a") or none, and every write adds one more line for it.
TEST_F(IniFileTest, KeyThatWouldNotReadBackIsRefused) {
  struct Case {
    std::string key;
    bool readsBack;
  } cases[] = {
      {"k", true},   {".txt", true}, {"a b", true},   {"a;b", true}, {"a#b", true}, {"a[b]", true},
      {"", true},    {"\xFF", true}, {"a=b", false},  {"=", false},  {"a=", false}, {" k", false},
      {"k ", false}, {"\tk", false}, {"k\t", false},  {";k", false}, {"#k", false}, {"[k]", false},
      {"[k", false}, {"k\n", false}, {"a\rb", false},
  };
  const std::string before = "[S]\r\nk=1\r\na=2\r\n";
  Put("s.ini", before);
  const std::string message =
      "Unable to write to " + Path("s.ini") +
      ": a section name holding \"]\", a key holding \"=\" or beginning with \";\", \"#\" or \"[\", "
      "or either with a blank at either end cannot be stored";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    EXPECT_EQ(extscan::IniKeyReadsBack(c.key), c.readsBack);
    if (c.readsBack || extscan::ini::HasLineBreak(c.key)) continue;
    TIniFile ini(Path("s.ini"));
    try {
      ini.WriteString("S", c.key, "v");
      ADD_FAILURE() << "no exception";
    } catch (const extscan::EIniKeyError& e) {
      EXPECT_EQ(e.what(), message);
    }
    // One such key anywhere in a batch: nothing of it is written.
    EXPECT_THROW(ini.WriteStrings("S", {{"x", "1"}, {c.key, "2"}}), extscan::EIniKeyError);
    EXPECT_THROW(ini.WriteString("N", c.key, ""), EIniWriteError);
    EXPECT_EQ(Get("s.ini"), before);
  }
  EXPECT_EQ(Snapshot().size(), 1u);
}

// A section name that a written header would not read back as is refused
// like such a key: "[a]b]" reads as section "a", so every write of "a]b"
// would append one more header and its key, and no read would find them.
TEST_F(IniFileTest, SectionNameThatWouldNotReadBackIsRefused) {
  struct Case {
    std::string section;
    bool readsBack;
  } cases[] = {
      {"S", true},     {"EXTLIB", true}, {"a b", true},   {"a[b", true},   {"[a", true},
      {";s", true},    {"#s", true},     {"a=b", true},   {"", true},      {"\xFF\xFE", true},
      {"a]b", false},  {"]", false},     {"a]", false},   {"[a]", false},  {" S", false},
      {"S ", false},   {"\tS", false},   {"S\t", false},  {" ", false},    {"s\n", false},
  };
  const std::string before = "[S]\r\nk=1\r\n[a]\r\nk=2\r\n";
  const std::string message =
      "Unable to write to " + Path("s.ini") +
      ": a section name holding \"]\", a key holding \"=\" or beginning with \";\", \"#\" or \"[\", "
      "or either with a blank at either end cannot be stored";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.section));
    EXPECT_EQ(extscan::IniSectionReadsBack(c.section), c.readsBack);
    Put("s.ini", before);
    TIniFile ini(Path("s.ini"));
    if (c.readsBack) {
      // Written twice, the section is added once and its key reads back.
      ini.WriteString(c.section, "n", "1");
      ini.WriteString(c.section, "n", "2");
      const std::string added = c.section == "S" ? "" : "[" + c.section + "]\r\nn=2\r\n";
      EXPECT_EQ(Get("s.ini"), c.section == "S" ? "[S]\r\nk=1\r\nn=2\r\n[a]\r\nk=2\r\n"
                                               : before + added);
      EXPECT_EQ(ini.ReadString(c.section, "n", "<def>"), "2");
      const std::vector<std::string> keys =
          c.section == "S" ? std::vector<std::string>{"k", "n"} : std::vector<std::string>{"n"};
      EXPECT_EQ(ini.ReadSectionKeys(c.section), keys);
      continue;
    }
    if (extscan::ini::HasLineBreak(c.section)) continue;  // the line break's own error
    try {
      ini.WriteString(c.section, "k", "v");
      ADD_FAILURE() << "no exception";
    } catch (const extscan::EIniKeyError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_THROW(ini.WriteStrings(c.section, {{"k", "1"}, {"j", "2"}}), extscan::EIniKeyError);
    EXPECT_THROW(TIniFile(Path("absent.ini")).WriteString(c.section, "k", ""),
                 extscan::EIniKeyError);
    EXPECT_EQ(Get("s.ini"), before);
  }
  EXPECT_EQ(Snapshot().size(), 1u);  // no file created, no temp file left
}

// Which values read back as written: the rest is trimmed or cut on reading.
TEST_F(IniFileTest, ValuesThatReadBackAsWritten) {
  struct Case {
    std::string value;
    bool readsBack;
  } cases[] = {
      {"", true},
      {"/home/a b", true},
      {"a=b;c", true},
      {std::string(2047, 'x'), true},
      {std::string(2048, 'x'), false},
      {"/data/x ", false},
      {" /data/x", false},
      {"/data/x\t", false},
      {"/a\nb", false},
      {"/a\rb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.value.substr(0, 20)) + " " +
                 std::to_string(c.value.size()));
    EXPECT_EQ(extscan::IniValueReadsBack(c.value), c.readsBack);
    if (extscan::ini::HasLineBreak(c.value)) continue;
    TIniFile ini(Path("v.ini"));
    ini.WriteString("S", "k", c.value);
    EXPECT_EQ(ini.ReadString("S", "k", "") == c.value, c.readsBack);
  }
}

}  // namespace
}  // namespace extscan::test

/*
 * Checks how TIniFile reads and edits INI files by putting exact bytes on disk, calling it and
 * comparing what comes back or what the file then holds. The fixture gives a test its own folder;
 * Put and Get move raw bytes past TIniFile, so line endings and byte order marks are compared as
 * they are. Snapshot turns the folder into a map, and comparing two of them shows whether a read
 * or a refused write left a trace. Tests that change process-wide state (umask, current folder,
 * file size limit) put it back before their final checks, because later tests share the process.
 */
#include "IniFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using extscan::EIniWriteError;
using extscan::TIniFile;

namespace {

// A fresh folder per test, removed afterwards.
class IniFileTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test runs without its folder.
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X, so it needs a writable buffer, and the string
    // holds the real path only after the call.
    std::string tmpl = (fs::temp_directory_path() / "extscan-ini-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // Clean-up reports its errors to ec and drops them, so a folder that cannot be removed does
    // not fail the test. Permissions come first because entries of a folder set to 0555 cannot be
    // unlinked by an ordinary user.
    std::error_code ec;
    // Give write permission back so the tree can be removed.
    for (auto it = fs::recursive_directory_iterator(dir_, ec); it != fs::recursive_directory_iterator(); ++it)
      if (fs::is_directory(it->symlink_status(ec))) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Names are relative to the test's folder and may hold subfolders, as in "real/target.ini". An
  // absolute name would replace the folder, as operator/ does for paths.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Truncates an existing file and keeps its inode and mode. The temporary stream is closed at the
  // end of the statement, so the bytes are in the file when Put returns. Binary mode keeps \r\n
  // and \n as given.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  // Returns nullopt for a file that cannot be opened and "" for an empty one, which lets a test
  // tell "not created" from "created empty". Inserting an empty buffer sets the failbit of ss, but
  // str() still gives "".
  std::optional<std::string> Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Every entry below the folder with its content (or link target), so a
  // failed write can be shown to have changed nothing and left no temp file.
  std::map<std::string, std::string> Snapshot() const {
    // The map is keyed by path relative to the folder. Types come from symlink_status, which does
    // not follow links, so dangling links and link loops are recorded by their target text instead
    // of raising an error. Modes, owners and times are not part of it; tests that care about those
    // call stat themselves.
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(dir_); it != fs::recursive_directory_iterator(); ++it) {
      std::string rel = it->path().lexically_relative(dir_).string();
      fs::file_status st = it->symlink_status();
      if (fs::is_symlink(st))
        out[rel] = "-> " + fs::read_symlink(it->path()).string();
      else if (fs::is_regular_file(st))
        out[rel] = *Get(rel);
      else
        out[rel] = "<dir>";
    }
    return out;
  }

  // Uses only non-fatal checks, so a caller looping over several paths goes on to the next one
  // after a mismatch.
  void ExpectWriteRefused(const std::string& path) const;

  fs::path dir_;
};

// Odd lines of every kind, mixed line endings, no final line break.
const char kOddIni[] =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "\r\n"
    "[General]\r\n"
    "Name = Alpha Beta \r\n"
    "Path=C:\\x=y\r\n"
    "\tTabbed\t=\tvalue\t\r\n"
    "Empty=\r\n"
    "Dup=first\r\n"
    "DUP=second\r\n"
    "; Commented=no\r\n"
    "  # Hashed=no\r\n"
    "junk line without equals\r\n"
    "[unclosed\r\n"
    "AfterJunk=still general\r\n"
    "\r\n"
    "  [ Second Section ]  \r\n"
    "key=lf only\n"
    "Last=no newline";

// Starts with the three bytes of the UTF-8 byte order mark. The last hex escape ends at '['
// because that is no hex digit; a letter from a to f there would be swallowed into it.
const char kBomIni[] = "\xEF\xBB\xBF[First]\r\nA=1\r\n";
const char kLfIni[] = "[A]\nx=1\ny = 2\n\n[B]\nz=3\n";

// Reads through a table of lookups that pass "<def>" as default, a text none of the files contain,
// so a found value and a fallback cannot be confused. The rows show that names match without
// regard to case or outer blanks, that the first '=' splits the line (Path gives C:\x=y) and that
// the first of two equal keys wins.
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

// A value longer than 2047 bytes is cut there, or earlier if the cut would split a UTF-8 sequence.
// With 2045 letters and a 3-byte character, the character would end at byte 2048, so it is dropped
// whole and 2045 bytes remain.
TEST_F(IniFileTest, LongValueIsCutAt2047BytesOnACharacterBoundary) {
  struct Case {
    size_t asciiBefore;
    std::string tail;
    size_t expectedSize;
  } cases[] = {
      {3000, "", 2047},
      {2047, "", 2047},
      {2046, "", 2046},
      {2046, "\xC3\xA9", 2046},          // 2-byte sequence across the cut
      {2045, "\xC3\xA9", 2047},          // ends exactly at the cut
      {2045, "\xE2\x82\xAC", 2045},      // 3-byte sequence across the cut
      {2044, "\xE2\x82\xAC", 2047},
      {2044, "\xF0\x9F\x98\x80", 2044},  // 4-byte sequence across the cut
      {2043, "\xF0\x9F\x98\x80z", 2047},
  };
  for (const auto& c : cases) {
    // The ten letters after the tail push the value past the limit, so the multi-byte character is
    // not simply the end of the value: 2045 + 2 + 10 gives 2057 bytes, of which 2047 come back.
    std::string value = std::string(c.asciiBefore, 'a') + c.tail + std::string(10, 'b');
    // Rows without a tail get no extra letters, so that 2046 and 2047 test values that fit and
    // must come back uncut.
    if (c.tail.empty()) value = std::string(c.asciiBefore, 'a');
    Put("long.ini", "[S]\r\nk=" + value + "\r\n");
    std::string got = TIniFile(Path("long.ini")).ReadString("S", "k", "");
    EXPECT_EQ(got, value.substr(0, c.expectedSize)) << c.asciiBefore << " + " << c.tail.size() << " bytes";
  }
}

// ReadInteger takes decimal with an optional sign, and hex after $ or 0x without one in front of
// the $. Hex may fill all 64 bits and is read as two's complement, so $FFFFFFFFFFFFFFFF is -1,
// while decimal 9223372036854775808, one above INT64_MAX, counts as no integer and gives the
// default.
TEST_F(IniFileTest, ReadIntegerAndBool) {
  struct Case {
    const char* raw;  // as it stands after "k=" in the file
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
    // ReadBool is true for a non-zero integer, so -3 is true and -0 is false. Asking with both
    // defaults separates a parsed value from a fallback: "yes" must return whichever default was
    // passed.
    EXPECT_EQ(ini.ReadBool("S", "k", true), c.value ? *c.value != 0 : true);
    EXPECT_EQ(ini.ReadBool("S", "k", false), c.value ? *c.value != 0 : false);
  }
  TIniFile absent(Path("absent.ini"));
  EXPECT_EQ(absent.ReadInteger("S", "k", -7), -7);
  EXPECT_TRUE(absent.ReadBool("S", "k", true));
}

// A repeated key is listed once, in its first spelling (Dup, not DUP), and a key with an empty
// value is listed too. Comments, lines without '=' and the line before the first header do not
// appear.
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
  // Taken after the chmod and before the first read, so a difference later can come only from the
  // reads.
  auto snapshot = Snapshot();

  TIniFile ini(Path("a.ini"));
  TIniFile absent(Path("absent.ini"));
  EXPECT_EQ(ini.ReadInteger("S", "k", 0), 1);
  EXPECT_EQ(absent.ReadString("S", "k", "d"), "d");
  EXPECT_TRUE(absent.ReadSectionKeys("S").empty());
  EXPECT_EQ(Snapshot(), snapshot);  // absent.ini not created, no temp files
  struct stat after {};
  ASSERT_EQ(::stat(Path("a.ini").c_str(), &after), 0);
  // Same inode and same modification time to the nanosecond: the file was neither replaced nor
  // rewritten, even with identical bytes, which the snapshot alone could not show.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  // A hand edit between two calls is seen by the next one.
  ASSERT_EQ(::chmod(Path("a.ini").c_str(), 0644), 0);
  Put("a.ini", "[S]\r\nk=2\r\n");
  EXPECT_EQ(ini.ReadInteger("S", "k", 0), 2);
  // The object's own write followed by an outside edit: the next read must give 4 from the disk,
  // not the 3 it has just written.
  ini.WriteString("S", "k", "3");
  Put("a.ini", "[S]\nk=4\n");
  EXPECT_EQ(ini.ReadInteger("S", "k", 0), 4);
}

// Compares the whole file after each write, so a changed byte in an untouched line fails the row.
// Lines that are written end in \r\n even in an LF-only file, the others keep their ending. A new
// key goes after the last non-blank line of the first matching section, and a comment counts as
// non-blank.
TEST_F(IniFileTest, WriteEditsOnlyWhatItMust) {
  using KV = std::vector<std::pair<std::string, std::string>>;
  std::string odd = kOddIni;
  // Builds the expected text by changing one piece of the odd file, which keeps the rest of the
  // expectation identical to the input. It changes the first match only, so from must be long
  // enough to be unique up to that point.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = odd;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // In the row "batch, key by key in order", a=x is added after b=1, b is then changed in place to
  // 2, c=3 goes after a, and A=y finds a and rewrites that line under its new spelling. The result
  // is b=2, A=y, c=3.
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nullopt: the file does not exist
    std::string section;
    KV writes;
    bool batch;  // one WriteStrings call instead of one WriteString per key
    std::string after;
  } cases[] = {
      {"in place, every other line kept", odd, "GENERAL", {{"name", "Gamma"}}, false,
       replaced("Name = Alpha Beta \r\n", "name=Gamma\r\n")},
      {"first of two duplicates", odd, "General", {{"dup", "x"}}, false, replaced("Dup=first\r\n", "dup=x\r\n")},
      {"in place, last line without ending", odd, "second section", {{"LAST", "v"}}, false,
       replaced("Last=no newline", "LAST=v\r\n")},
      {"added before the blank line ahead of the next header", odd, "General", {{"New", "1"}}, false,
       replaced("AfterJunk=still general\r\n", "AfterJunk=still general\r\nNew=1\r\n")},
      {"added after a final line without ending", odd, "Second Section", {{"New", "1"}}, false,
       odd + "\r\nNew=1\r\n"},
      {"section appended after a final line without ending", odd, "Added", {{"k", "v"}}, false,
       odd + "\r\n[Added]\r\nk=v\r\n"},
      {"section appended", std::string("[A]\r\nx=1\r\n"), "B", {{"k", "v"}}, false, "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"missing file created", std::nullopt, "SECTION", {{"KEY", "VALUE"}}, false, "[SECTION]\r\nKEY=VALUE\r\n"},
      {"empty file", std::string(""), "S", {{"k", "v"}}, false, "[S]\r\nk=v\r\n"},
      {"empty value kept as KEY=", std::string("[A]\r\nx=1\r\n"), "A", {{"x", ""}}, false, "[A]\r\nx=\r\n"},
      {"empty value added", std::string("[A]\r\n"), "A", {{"y", ""}}, false, "[A]\r\ny=\r\n"},
      {"LF-only lines stay LF", std::string(kLfIni), "a", {{"X", "9"}, {"w", "0"}}, false,
       "[A]\nX=9\r\ny = 2\nw=0\r\n\n[B]\nz=3\n"},
      {"header only, then blank lines", std::string("[A]\r\n\r\n\r\n[B]\r\n"), "A", {{"k", "v"}}, false,
       "[A]\r\nk=v\r\n\r\n\r\n[B]\r\n"},
      {"trailing blank lines at the end of the file", std::string("[A]\r\nx=1\r\n\r\n \t\r\n"), "A", {{"y", "2"}},
       false, "[A]\r\nx=1\r\ny=2\r\n\r\n \t\r\n"},
      {"comment at the end of a section counts as content", std::string("[A]\r\nx=1\r\n; B follows\r\n\r\n[B]\r\n"),
       "A", {{"y", "2"}}, false, "[A]\r\nx=1\r\n; B follows\r\ny=2\r\n\r\n[B]\r\n"},
      {"first of two sections with one name", std::string("[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n"), "A",
       {{"y", "3"}}, false, "[A]\r\nx=1\r\ny=3\r\n[B]\r\n[a]\r\ny=2\r\n"},
      {"BOM kept", std::string(kBomIni), "First", {{"B", "2"}}, false, "\xEF\xBB\xBF[First]\r\nA=1\r\nB=2\r\n"},
      {"only a BOM", std::string(kBomIni, 3), "S", {{"k", "v"}}, false, "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
      {"no quoting or escaping", std::string("[A]\r\n"), "A", {{"k", "\"a=b\" ;c"}}, false,
       "[A]\r\nk=\"a=b\" ;c\r\n"},
      {"batch, key by key in order", std::string("[A]\r\nb=1\r\n\r\n[Z]\r\n"), "A",
       {{"a", "x"}, {"b", "2"}, {"c", "3"}, {"A", "y"}}, true, "[A]\r\nb=2\r\nA=y\r\nc=3\r\n\r\n[Z]\r\n"},
      {"batch into a new section", std::string("[A]\r\n"), "N", {{"p", "1"}, {"q", "2"}}, true,
       "[A]\r\n[N]\r\np=1\r\nq=2\r\n"},
      {"batch creates the file", std::nullopt, "N", {{"p", "1"}, {"q", "2"}}, true, "[N]\r\np=1\r\nq=2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The rows share one file name, so the file of the previous row has to go first; otherwise the
    // rows with no file beforehand would start from old content. A file that does not exist is no
    // error here.
    fs::remove(Path("w.ini"), ec);
    if (c.before) Put("w.ini", *c.before);
    TIniFile ini(Path("w.ini"));
    if (c.batch) {
      ini.WriteStrings(c.section, c.writes);
    } else {
      // One complete write per key, each of which has to build on the file the previous one left.
      for (const auto& [k, v] : c.writes) ini.WriteString(c.section, k, v);
    }
    EXPECT_EQ(Get("w.ini").value_or("<missing>"), c.after);
    // Reads back what was written, and an empty value must come back as "" rather than the
    // default. Batches are left out because a later pair may overwrite an earlier one: after {"a",
    // "x"} and {"A", "y"}, reading a gives y.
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
  // The default is the opposite of the stored value, so a read that fell back to it would fail.
  EXPECT_TRUE(ini.ReadBool("S", "on", false));
  EXPECT_FALSE(ini.ReadBool("S", "off", true));
}

TEST_F(IniFileTest, WriteKeepsModeAndOwnerAndNewFilesFollowTheUmask) {
  Put("p.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(Path("p.ini").c_str(), 0640), 0);
  // Only root may give a file to another user, so the owner checks depend on it; the mode checks
  // run for everyone. The numeric ids need no matching accounts.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(Path("p.ini").c_str(), 1234, 5678), 0);
  }
  TIniFile(Path("p.ini")).WriteString("S", "k", "2");
  struct stat st {};
  ASSERT_EQ(::stat(Path("p.ini").c_str(), &st), 0);
  // The mask removes the file type bits from st_mode and leaves the permission, setuid, setgid and
  // sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  EXPECT_EQ(Get("p.ini"), "[S]\r\nk=2\r\n");

  // The umask belongs to the whole process, so it is changed only around this one write and put
  // back before the first check that could end the test.
  mode_t old = ::umask(027);
  TIniFile(Path("new.ini")).WriteString("S", "k", "1");
  ::umask(old);
  ASSERT_EQ(::stat(Path("new.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // 0666 & ~027, not mkstemp's 0600
}

TEST_F(IniFileTest, WriteFollowsSymlinksAndKeepsThem) {
  fs::create_directory(dir_ / "real");
  Put("real/target.ini", "[S]\n; note\nk=1\n");
  fs::create_symlink("real/target.ini", dir_ / "link2");  // relative, resolved against the link's folder
  fs::create_symlink(dir_ / "link2", dir_ / "link1");     // absolute, a chain of two
  // Points to a file that does not exist yet in a folder that does. Writing through it must create
  // real/later.ini, not turn the link into a regular file.
  fs::create_symlink("real/later.ini", dir_ / "dangling");

  TIniFile(Path("link1")).WriteString("S", "k", "2");
  TIniFile(Path("dangling")).WriteString("S", "k", "3");

  // The links are compared by their target text, so a link replaced by a file would show up. In
  // target.ini only the edited line gets \r\n; the comment and header keep \n.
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

// Both write calls on this path must fail with the exact message and leave
// the folder exactly as it was, with no temp file.
void IniFileTest::ExpectWriteRefused(const std::string& path) const {
  SCOPED_TRACE(path);
  const auto before = Snapshot();
  TIniFile ini(path);
  try {
    // k already exists in the files that hold a section, so this is an edit in place; the batch
    // further down also adds n, which covers the path that inserts a line.
    ini.WriteString("S", "k", "2");
    ADD_FAILURE() << "no exception";
  } catch (const EIniWriteError& e) {
    EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
  }
  EXPECT_THROW(ini.WriteStrings("S", {{"k", "2"}, {"n", "3"}}), EIniWriteError);
  EXPECT_EQ(Snapshot(), before);
}

// Mixes \n and \r\n, has a blank line and ends without a line break, so a write that evened out
// line endings would not go unnoticed.
const char kKeepMe[] = "; keep me\n[S]\r\nk=1\r\n\r\nodd line";

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesEverythingAsItWas) {
  Put("ro.ini", kKeepMe);
  ASSERT_EQ(::chmod(Path("ro.ini").c_str(), 0444), 0);
  fs::create_symlink("ro.ini", dir_ / "ro-link");
  Put("plain", "a regular file");
  fs::create_directory(dir_ / "folder.ini");
  // Each link points to the other, so resolving either one never reaches a file.
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");

  for (const char* name : {
           "ro.ini",         // mode 0444: read-only, also for root
           "ro-link",        // read-only file behind a link: the link's path is reported
           "plain/x.ini",    // the parent is a regular file
           "missing/x.ini",  // the parent does not exist
           "folder.ini",     // not a regular file
           "loop-a",         // link loop
       })
    ExpectWriteRefused(Path(name));
  EXPECT_EQ(Get("ro.ini"), kKeepMe);
  // The snapshots compared in ExpectWriteRefused hold no modes, so it is checked here that the
  // refused writes did not make the file writable.
  struct stat st {};
  ASSERT_EQ(::stat(Path("ro.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(IniFileTest, FolderWithoutWritePermissionRefusesWrites) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may create files in a 0555 folder";
  fs::create_directory(dir_ / "locked");
  Put("locked/l.ini", kKeepMe);
  // The folder is locked only after its file is in place, since an ordinary user could not create
  // the file afterwards. TearDown adds the permission again.
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  ExpectWriteRefused(Path("locked/l.ini"));
  ExpectWriteRefused(Path("locked/new.ini"));
}

TEST_F(IniFileTest, FailureMessageShowsARelativePathMadeAbsolute) {
  Put("plain", "x");
  // The relative path is resolved against the current folder, which is shared by the whole
  // process, so it is saved here and restored before the check. If nothing is thrown, message
  // stays empty and the comparison fails.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  std::string message;
  try {
    TIniFile("plain/rel.ini").WriteString("S", "k", "v");
  } catch (const EIniWriteError& e) {
    message = e.what();
  }
  fs::current_path(cwd);
  // canonical resolves links in the temp folder's own path, because the current folder is reported
  // with links resolved and the two texts would otherwise differ on such a system.
  EXPECT_EQ(message, "Unable to write to " + fs::canonical(dir_).string() + "/plain/rel.ini");
}

// A write that fails half-way (here: the file size limit standing in for a
// full disk) removes its temp file and leaves the old file untouched.
TEST_F(IniFileTest, WriteFailingMidwayKeepsTheOldFile) {
  const std::string content = "[S]\r\nk=1\r\n";
  Put("full.ini", content);
  const auto before = Snapshot();

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit stays, so even an ordinary user can raise the
  // soft one back afterwards.
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  // By default SIGXFSZ ends the process, which would take the test program down instead of making
  // the write fail.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // write() then fails with EFBIG
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    // 10000 bytes of value against a limit of 4096: the new content cannot fit, while the old file
    // is far below the limit.
    TIniFile(Path("full.ini")).WriteString("S", "k", std::string(10000, 'x'));
  } catch (const EIniWriteError&) {
    threw = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Restored after the limit, so there is no moment with the small limit and the default action
  // together. The checks wait until both are back, since the limit also applies to test output
  // sent to a file.
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace

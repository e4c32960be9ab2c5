// A scan written out and read back is the same catalogue: every group with its
// files in the same order, sizes, times and attributes, the unreadable folders
// and the folders left out; written again, the file is the same byte for byte.
#include <sys/stat.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "common/Unprivileged.h"
#include "core/scan/MountNamespace.h"
#include "core/scanfile/ScanFileFixtures.h"
#include "exclude/ExcludeRules.h"

namespace extscan::test {
namespace {

TEST(ScanFileRoundTrip, AwkwardNamesComeBackByteForByte) {
  TempTree t;
  MakeAwkwardTree(t);
  THDsInfo scanned;
  ScanInto(scanned, t.Root());
  const std::string file = Exported(scanned, t.Root());

  THDsInfo read;
  const TScanFileInfo info = ReadInto(read, file);
  EXPECT_EQ(Listing(read), Listing(scanned));
  EXPECT_EQ(read.Folder, t.Root());
  EXPECT_EQ(info.ProgName, "extscan");
  EXPECT_EQ(info.Timestamp, 1000);
  EXPECT_EQ(info.Root, t.Root());
  // Written again from what was read: the same bytes.
  EXPECT_EQ(Exported(read, t.Root()), file);
  // Read without the facts for writing, the catalogue is the same.
  THDsInfo lean;
  ReadInto(lean, file, false);
  EXPECT_EQ(Listing(lean), Listing(scanned));
}

// What the file says of each entry: raw bytes that are not UTF-8, escaped
// control characters, the links, the entries that are not regular files.
TEST(ScanFileRoundTrip, EntriesCarryTheFieldsOfTheFormat) {
  TempTree t;
  MakeAwkwardTree(t);
  THDsInfo scanned;
  ScanInto(scanned, t.Root());
  const std::string file = Exported(scanned, t.Root());
  EXPECT_EQ(file.rfind("[1,2,{\"progname\":\"extscan\",\"progver\":\"", 0), 0u) << file.substr(0, 80);
  EXPECT_NE(file.find("\"name\":\"bad\xff\xfe.b\xfe\""), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"ctl\\u0001\\u001f\\u007f.txt\""), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"new\\nline.txt\""), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"quote\\\"back\\\\slash.q\""), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"\xed\x95\x9c\xea\xb8\x80.dat\",\"asize\":2048"), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"pipe\",\"notreg\":true"), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"link.lnk\",\"asize\":9,"), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"empty\""), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(t.Path("sub/a.txt").c_str(), &st), 0);
  const std::string linked = ",\"ino\":" + std::to_string(st.st_ino) + ",\"hlnkc\":true,\"nlink\":2";
  const std::string used = st.st_blocks ? ",\"dsize\":" + std::to_string(st.st_blocks * 512) : "";
  EXPECT_NE(file.find("\"name\":\"a.txt\",\"asize\":3" + used + linked), std::string::npos);
  EXPECT_NE(file.find("\"name\":\"hard.txt\",\"asize\":3"), std::string::npos);
  EXPECT_EQ(file.back(), '\n');
}

TEST(ScanFileRoundTrip, GzipFilesAreReadByTheirFirstBytes) {
  TempTree t;
  MakeAwkwardTree(t);
  THDsInfo scanned;
  ScanInto(scanned, t.Root());
  const std::string file = Exported(scanned, t.Root());
  // Two gzip members, as `cat a.gz b.gz` makes: one stream to the reader.
  const std::string path = t.Path("scan.data");
  const size_t half = file.size() / 2;
  for (const std::string& part : {file.substr(0, half), file.substr(half)}) {
    gzFile gz = gzopen(path.c_str(), "ab");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, part.data(), static_cast<unsigned>(part.size())),
              static_cast<int>(part.size()));
    ASSERT_EQ(gzclose(gz), Z_OK);
  }
  THDsInfo read;
  read.SetSorted(true);
  ReadScanFile(path, read);
  EXPECT_EQ(Listing(read), Listing(scanned));
  // Cut short, the compressed file is refused as truncated.
  const std::string gz = ReadWhole(path);
  THDsInfo cut;
  try {
    ReadInto(cut, gz.substr(0, gz.size() / 3));
    ADD_FAILURE() << "a cut gzip file was read";
  } catch (const EScanFileError& e) {
    EXPECT_NE(std::string(e.what()).find("truncated"), std::string::npos) << e.what();
  }
}

// What patterns left out is written as ncdu writes it ("excluded":"pattern")
// and read back as left out, not as files.
// What a scan keeps for writing is what it was asked for: a plain scan keeps
// no folders and cannot be written (rather than as an empty folder); the
// folders alone write every entry without the facts; the facts add them.
// Patterns beside each, so that the walk's extra part of a folder is made
// with and without the tree.
TEST(ScanFileRoundTrip, WhatTheScanKeptDecidesWhatIsWritten) {
  TempTree t;
  MakeAwkwardTree(t);
  t.File("sub/x.o", 8);
  TExcludeRules rules;
  ASSERT_TRUE(rules.Compile({"*.o"}).empty());
  const struct {
    const char* Name;
    bool Tree, Facts, Patterns;
  } cases[] = {
      {"plain", false, false, false},   {"plain, patterns", false, false, true},
      {"tree", true, false, false},     {"tree, patterns", true, false, true},
      {"facts", false, true, false},    {"facts, patterns", false, true, true},
  };
  THDsInfo all;
  all.SetSorted(true);
  all.Scan(t.Root());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    THDsInfo scanned;
    scanned.SetSorted(true);
    TScanOptions o;
    o.KeepTree = c.Tree;
    o.KeepEntryFacts = c.Facts;
    if (c.Patterns) o.Exclude = &rules;
    scanned.Scan(t.Root(), o);
    EXPECT_EQ(scanned.Exclusions().Files, c.Patterns ? 1u : 0u);
    const std::string path = t.Path("written.json");
    if (!c.Tree && !c.Facts) {
      EXPECT_TRUE(scanned.Tree().Folders.empty());
      EXPECT_EQ(SaveScanFile(path, scanned, OwnScanFileInfo(1)), EINVAL);
      EXPECT_FALSE(std::filesystem::exists(path));
      if (!c.Patterns) {
        EXPECT_EQ(Listing(scanned), Listing(all));
      }
      continue;
    }
    ASSERT_EQ(SaveScanFile(path, scanned, OwnScanFileInfo(1)), 0);
    const std::string file = ReadWhole(path);
    std::filesystem::remove(path);
    EXPECT_EQ(file.find("\"dsize\"") != std::string::npos, c.Facts);
    EXPECT_EQ(file.find("\"nlink\"") != std::string::npos, c.Facts);
    EXPECT_EQ(file.find("{\"name\":\"x.o\",\"excluded\":\"pattern\"}") != std::string::npos,
              c.Patterns);
    THDsInfo read;
    ReadInto(read, file);
    EXPECT_EQ(Listing(read), Listing(scanned));
    if (!c.Patterns) {
      EXPECT_EQ(Listing(read), Listing(all));
    }
  }
}

TEST(ScanFileRoundTrip, EntriesLeftOutByPatternsAreMarkedAndReadBackAsLeftOut) {
  TempTree t;
  MakeAwkwardTree(t);
  t.Dir("sub/node_modules");
  t.File("sub/node_modules/dep.js", 4);
  t.File("sub/x.o", 8);
  TExcludeRules rules;
  ASSERT_TRUE(rules.Compile({"node_modules", "*.o"}).empty());
  THDsInfo scanned;
  TScanOptions o;
  o.Exclude = &rules;
  ScanInto(scanned, t.Root(), o);
  ASSERT_EQ(scanned.Exclusions().Folders, 1u);
  ASSERT_EQ(scanned.Exclusions().Files, 1u);
  const std::string file = Exported(scanned, t.Root());
  EXPECT_NE(file.find("[{\"name\":\"node_modules\",\"excluded\":\"pattern\"}]"), std::string::npos);
  EXPECT_NE(file.find("{\"name\":\"x.o\",\"excluded\":\"pattern\"}"), std::string::npos);
  EXPECT_EQ(file.find("dep.js"), std::string::npos);
  THDsInfo read;
  ReadInto(read, file);
  EXPECT_EQ(Listing(read), Listing(scanned));
  EXPECT_EQ(read.Exclusions().Folders, 1u);
  EXPECT_EQ(read.Exclusions().Files, 1u);
  EXPECT_EQ(Exported(read, t.Root()), file);
}

// Patterns given to the read leave out what a scan with them leaves out.
TEST(ScanFileRoundTrip, PatternsOfTheReadLeaveOutWhatTheScanWould) {
  TempTree t;
  MakeAwkwardTree(t);
  THDsInfo whole;
  ScanInto(whole, t.Root());
  const std::string file = Exported(whole, t.Root());
  TExcludeRules rules;
  ASSERT_TRUE(rules.Compile({"*.txt", "/sub/deeper", "empty/", "pipe"}).empty());
  THDsInfo scanned;
  TScanOptions o;
  o.Exclude = &rules;
  ScanInto(scanned, t.Root(), o);
  THDsInfo read;
  read.SetSorted(true);
  TReadScanOptions r;
  r.Exclude = &rules;
  r.KeepEntryFacts = true;
  ReadScanBytes(file.data(), file.size(), read, r);
  EXPECT_EQ(Listing(read), Listing(scanned));
  EXPECT_EQ(read.Exclusions().Folders, scanned.Exclusions().Folders);
  EXPECT_EQ(read.Exclusions().Files, scanned.Exclusions().Files);
  EXPECT_EQ(read.Exclusions().Hits, scanned.Exclusions().Hits);
  EXPECT_EQ(read.Exclusions().Patterns, scanned.Exclusions().Patterns);
  EXPECT_EQ(Exported(read, t.Root()), Exported(scanned, t.Root()));
}

TEST(ScanFileRoundTrip, UnreadableFoldersAreNotedAndKeptAsUnreadable) {
  TempTree t;
  ASSERT_EQ(chmod(t.Root().c_str(), 0755), 0);  // the unprivileged user may enter the tree
  t.Dir("open");
  t.File("open/seen.txt", 3);
  t.Dir("shut");
  t.File("shut/hidden.txt", 1);
  ASSERT_EQ(chmod(t.Path("shut").c_str(), 0), 0);
  // Listed but not searched: the names are there, their sizes are not.
  t.Dir("listonly");
  t.File("listonly/named.txt", 5);
  ASSERT_EQ(chmod(t.Path("listonly").c_str(), 0444), 0);
  std::string error;
  // The unprivileged scan's listing, then its file.
  const auto got = RunUnprivileged(
      [&] {
        THDsInfo ds;
        ScanInto(ds, t.Root());
        TTempFolder scratch("extscan-unreadable");
        return Listing(ds) + '\0' + Exported(ds, scratch.Path().string());
      },
      error);
  ASSERT_TRUE(got) << error;
  const std::string listing = got->substr(0, got->find('\0'));
  const std::string file = got->substr(got->find('\0') + 1);
  EXPECT_NE(file.find("\"name\":\"shut\",\"read_error\":true"), std::string::npos) << file;
  EXPECT_NE(file.find("\"name\":\"named.txt\",\"read_error\":true"), std::string::npos) << file;
  THDsInfo read;
  ReadInto(read, file);
  EXPECT_EQ(Listing(read), listing);
  ASSERT_EQ(read.UnreadableCount(), 2u);
  for (const TUnreadableFolder& f : read.UnreadableFolders()) {
    EXPECT_EQ(f.Error, TUnreadableFolder::kReadErrorNoted);
    EXPECT_EQ(f.SizesUnknown, f.Path == t.Path("listonly")) << f.Path;
    EXPECT_TRUE(f.Path == t.Path("listonly") || f.Path == t.Path("shut")) << f.Path;
  }
  EXPECT_EQ(Exported(read, t.Root()), file);
}

// A mount below the folder: with OneFileSystem it is listed but not entered
// ("excluded":"otherfs"), without it it is walked and its device written.
TEST(ScanFileRoundTrip, OtherFileSystemsAreMarkedAndComeBackTheSame) {
  RunInMountNamespace([](const std::string& root) -> std::string {
    for (const std::string& e : {MakeFile(root + "/top.x"), MakeDir(root + "/m"),
                                 MountTmpfs(root + "/m"), MakeFile(root + "/m/inner.x")})
      if (!e.empty()) return e;
    for (const bool one : {true, false}) {
      THDsInfo scanned;
      TScanOptions o;
      o.OneFileSystem = one;
      ScanInto(scanned, root, o);
      char scratch[] = "/tmp/extscan-mountfile-XXXXXX";
      if (!mkdtemp(scratch)) return Failed("mkdtemp");
      const std::string file = Exported(scanned, scratch);
      rmdir(scratch);
      struct stat st;
      if (stat((root + "/m").c_str(), &st) != 0) return Failed("stat");
      const size_t at = file.find("\"name\":\"m\"");
      if (at == std::string::npos) return "no folder m in " + file;
      const std::string object = file.substr(at, file.find('}', at) - at);
      if (object.find(",\"dev\":" + std::to_string(st.st_dev)) == std::string::npos)
        return "no device in " + object;
      if ((object.find("\"excluded\":\"otherfs\"") != std::string::npos) != one)
        return "excluded wrong in " + object;
      THDsInfo read;
      ReadInto(read, file);
      if (Listing(read) != Listing(scanned))
        return "read:\n" + Listing(read) + "scanned:\n" + Listing(scanned);
      if (Exported(read, root) != file) return "written again differently";
    }
    return "";
  });
}

}  // namespace
}  // namespace extscan::test

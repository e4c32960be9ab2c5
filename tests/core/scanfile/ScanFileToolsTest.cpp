// Saved scans shared with ncdu and gdu as Debian packages them: their exports
// of a tree read into the catalogue a scan of it makes, and ours read by them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/scanfile/ScanFileFixtures.h"
#include "text/Utf8.h"

namespace extscan::test {
namespace {

// The lines of a listing, sorted (gdu writes a folder's entries in an order
// of its own).
std::string Sorted(const std::string& listing) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

bool IsValidUtf8(const std::string& s) {
  char32_t code;
  for (size_t i = 0, n; i < s.size(); i += n)
    if ((n = DecodeUtf8(s, i, code)) == 0) return false;
  return true;
}

// The awkward tree, scanned, and a folder for the files the programs write.
class ScanFileTools : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeAwkwardTree(t);
    ScanInto(scanned, t.Root());
  }
  // Our export of the scan, in the output folder.
  std::string SaveOurs() {
    const std::string ours = out.Path().string() + "/ours.json";
    EXPECT_EQ(SaveScanFile(ours, scanned, OwnScanFileInfo(1)), 0);
    return ours;
  }
  TempTree t;
  THDsInfo scanned;
  TTempFolder out{"extscan-tools"};
};

TEST_F(ScanFileTools, NcduExportReadsAsOurScan) {
  if (!HaveProgram("ncdu")) GTEST_SKIP() << "ncdu is not installed";
  const std::string file = out.Path().string() + "/ncdu.json";
  // -e: with the times and modes, which the catalogue holds too.
  ASSERT_EQ(RunShell("ncdu -e -o " + Quoted(file) + " " + Quoted(t.Root()) + " 2>&1"), 0);
  THDsInfo read;
  read.SetSorted(true);
  const TScanFileInfo info = ReadScanFile(file, read);
  EXPECT_EQ(info.ProgName, "ncdu");
  EXPECT_EQ(Listing(read), Listing(scanned));
}

TEST_F(ScanFileTools, NcduReadsOursAndWritesTheSameNamesAndSizes) {
  if (!HaveProgram("ncdu")) GTEST_SKIP() << "ncdu is not installed";
  const std::string ours = SaveOurs();
  ASSERT_FALSE(HasFailure());
  std::string again;
  ASSERT_EQ(RunShell("ncdu -f " + Quoted(ours) + " -o - 2>/dev/null", &again), 0);
  THDsInfo read;
  ReadInto(read, again);
  EXPECT_EQ(Listing(read, TListed::PathsAndSizes), Listing(scanned, TListed::PathsAndSizes));
  // Disk usage, links and kinds come through ncdu too.
  for (const char* field : {"\"dsize\":", "\"hlnkc\":true,\"nlink\":2", "\"notreg\":true"})
    EXPECT_NE(again.find(field), std::string::npos) << field << " not in\n" << again;
}

TEST_F(ScanFileTools, GduReadsOurs) {
  if (!HaveProgram("gdu")) GTEST_SKIP() << "gdu is not installed";
  const std::string ours = SaveOurs();
  ASSERT_FALSE(HasFailure());
  std::string shown;
  ASSERT_EQ(RunShell("gdu -n -p -c -f " + Quoted(ours) + " 2>&1", &shown), 0) << shown;
  // One line per entry of the root, the folders with a "/".
  for (const char* name : {"/sub", "/empty", "plain.txt", "Upper.TXT"})
    EXPECT_NE(shown.find(name), std::string::npos) << name << " not in\n" << shown;
}

// gdu writes names that are not UTF-8 with U+FFFD in place of their bytes:
// those are left out of the comparison, everything else is the same.
TEST_F(ScanFileTools, GduExportReadsAsOurScan) {
  if (!HaveProgram("gdu")) GTEST_SKIP() << "gdu is not installed";
  const std::string file = out.Path().string() + "/gdu.json";
  ASSERT_EQ(RunShell("gdu -n -p -o " + Quoted(file) + " " + Quoted(t.Root()) + " >/dev/null 2>&1"), 0);
  THDsInfo read;
  read.SetSorted(true);
  const TScanFileInfo info = ReadScanFile(file, read);
  EXPECT_EQ(info.ProgName, "gdu");
  auto without = [](const std::string& listing, bool replaced) {
    std::string kept;
    std::istringstream in(listing);
    for (std::string l; std::getline(in, l);) {
      const bool odd = replaced ? l.find("\xef\xbf\xbd") != std::string::npos : !IsValidUtf8(l);
      if (!odd && l[0] != '[') kept += l + "\n";
    }
    return Sorted(kept);
  };
  EXPECT_EQ(without(Listing(read, TListed::PathsAndSizes), true),
            without(Listing(scanned, TListed::PathsAndSizes), false));
}

}  // namespace
}  // namespace extscan::test

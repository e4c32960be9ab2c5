// The rows of the two reports, the size-text cut, the sheet spill and where
// report files go, against a writer that records what it is given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/HCoreClasses.h"
#include "report/Reports.h"

namespace extscan::test {
namespace {

using TSheet = std::vector<std::vector<std::string>>;

// Number cells are recorded as "#" and the number, texts as they are.
class TRecordingWriter : public IWorkbookWriter {
 public:
  int64_t RowsPerSheet() const override { return Limit; }
  void Create(const std::string& path) override { Path = path; }
  // Starts the sheet that later WriteRow calls append to. Sheets and Setups grow together, so
  // Setups[i] is the layout asked for sheet i.
  void AddSheet(const TSheetSetup& setup) override {
    Sheets.emplace_back();
    Setups.push_back(setup);
  }
  // Needs an AddSheet call first, since Sheets.back() has no meaning while Sheets is empty.
  void WriteRow(std::span<const TCell> cells) override {
    // The check comes before the count, so a refused row is neither counted nor recorded: with
    // ThrowAtRow = 2 two rows are kept and the third call throws.
    if (ThrowAtRow >= 0 && Rows == ThrowAtRow) throw EWorkbookError("disk full");
    ++Rows;
    std::vector<std::string> row;
    // The cast drops any fraction, so 2.0 is recorded as "#2". The "#" lets a test tell a number
    // cell from a text cell with the same digits.
    for (const TCell& cell : cells)
      row.push_back(cell.Kind == TCell::TKind::Number
                        ? std::string("#").append(std::to_string(static_cast<int64_t>(cell.Number)))
                        : cell.Text);
    Sheets.back().push_back(row);
  }
  void Close() override { Closed = true; }

  // The limit counts the header row. The spill test lowers it to 1, 2 or 3 so that a handful of
  // files overflows a sheet.
  int64_t Limit = 1048576;
  // Index of the row to fail at, counted from 0 with header rows included and running on across
  // sheets; a negative value turns the failure off.
  int ThrowAtRow = -1;
  int Rows = 0;
  bool Closed = false;
  std::string Path;
  std::vector<TSheet> Sheets;
  std::vector<TSheetSetup> Setups;
};

// /data holds a.txt (1,536 bytes), b.txt (100 bytes) and c.log (0 bytes);
// .txt is "ASCII", .log unclassified. Totals computed as after a run.
class TExampleCatalogue {
 public:
  TExampleCatalogue() {
    // Groups are added as .txt, then .log, but the expected reports number .log 1 and .txt 2,
    // which relies on this sorted order.
    Catalogue.SetSorted(true);
    const THScanDir* data = Catalogue.Store().AddFolder("/data");
    Add(".txt", {Catalogue.Store().NewItem(data, "a.txt", 1536),
                 Catalogue.Store().NewItem(data, "b.txt", 100)});
    Add(".log", {Catalogue.Store().NewItem(data, "c.log", 0)});
    Catalogue.SetFileType(".txt", "ASCII");
  }
  // Takes items already made by Catalogue.Store().NewItem and puts them into a new group under the
  // given extension.
  void Add(const std::string& ext, const std::vector<THFileItem*>& items) {
    auto group = std::make_unique<THExtInfo>();
    group->Ext = ext;
    for (THFileItem* item : items) group->Add(item);
    // The result is dropped on purpose: the call makes the group cache its total, the state the
    // class promises for its groups.
    group->GetTotalSize();
    Catalogue.Add(group);
  }
  THDsInfo Catalogue;
};

// Compared cell by cell with the first row of a sheet, so wording, spelling and column order must
// match what the report writes.
const std::vector<std::string> kAllHeader = {
    "No",        "File Extention", "File Count", "All File Size",
    "File Type", "File Fullpath",  "File Size"};
const std::vector<std::string> kExtHeader = {
    "No", "File Extention", "File Count", "All File Size", "All File Size Unit", "File Type"};

// The leading number belongs to the group, not the row, so both .txt rows carry #2. Their total is
// 1536 + 100 = 1636 bytes, and 1636 / 1024 rounds to 1.6 KB.
TEST(Reports, AllFilesReportRepeatsTheGroupFiguresOnEveryFileRow) {
  TExampleCatalogue example;
  TRecordingWriter writer;
  TReportProgress progress;
  ASSERT_TRUE(WriteReport(example.Catalogue, TReportKind::AllFiles, writer, {&progress, nullptr}));
  const TSheet expected = {
      kAllHeader,
      {"#1", ".log", "#1", "0 Byte", "", "/data/c.log", "0 Byte"},
      {"#2", ".txt", "#2", "1.6 KB", "ASCII", "/data/a.txt", "1.5 KB"},
      {"#2", ".txt", "#2", "1.6 KB", "ASCII", "/data/b.txt", "100 Byte"},
  };
  ASSERT_EQ(writer.Sheets.size(), 1u);
  EXPECT_EQ(writer.Sheets[0], expected);
  // Progress and ReportRowCount count data rows: 3 here, while the writer received 4 rows with the
  // header.
  EXPECT_EQ(progress.RowsWritten.load(), 3);
  EXPECT_EQ(ReportRowCount(example.Catalogue, TReportKind::AllFiles), 3);
  EXPECT_FALSE(writer.Closed);  // closing is the caller's
  ASSERT_EQ(writer.Setups.size(), 1u);
  EXPECT_EQ(writer.Setups[0].FrozenRows, 1);
  EXPECT_EQ(writer.Setups[0].ColumnWidths.size(), 7u);
}

// The total "1.6 KB" becomes two text cells, "1.6" and "KB"; the number part has no "#" because it
// is written as text. This is why the header has six columns, with one for the unit.
TEST(Reports, PerExtensionReportCutsTheTotalIntoNumberAndUnit) {
  TExampleCatalogue example;
  TRecordingWriter writer;
  ASSERT_TRUE(WriteReport(example.Catalogue, TReportKind::PerExtension, writer));
  const TSheet expected = {
      kExtHeader,
      {"#1", ".log", "#1", "0", "Byte", ""},
      {"#2", ".txt", "#2", "1.6", "KB", "ASCII"},
  };
  ASSERT_EQ(writer.Sheets.size(), 1u);
  EXPECT_EQ(writer.Sheets[0], expected);
  EXPECT_EQ(ReportRowCount(example.Catalogue, TReportKind::PerExtension), 2);
  EXPECT_EQ(writer.Setups[0].ColumnWidths.size(), 6u);
}

// The .bin group has no cached total, so the report must add up 3 MB + 1 MB itself. The .txt group
// cached 1536 bytes before its second file came, so it must still show 1.5 KB and not the 5632
// bytes it now holds.
TEST(Reports, TotalsNeverAskedForAreComputedAndStaleOnesKept) {
  THDsInfo catalogue;
  const THScanDir* data = catalogue.Store().AddFolder("/data");
  auto fresh = std::make_unique<THExtInfo>();  // GetTotalSize never called
  fresh->Ext = ".bin";
  fresh->Add(catalogue.Store().NewItem(data, "a.bin", 3 << 20));
  fresh->Add(catalogue.Store().NewItem(data, "b.bin", 1 << 20));
  auto cached = std::make_unique<THExtInfo>();  // asked for, then one more file
  cached->Ext = ".txt";
  cached->Add(catalogue.Store().NewItem(data, "a.txt", 1536));
  cached->GetTotalSize();
  cached->Add(catalogue.Store().NewItem(data, "b.txt", 4096));
  catalogue.Add(fresh);
  catalogue.Add(cached);

  TRecordingWriter all, ext;
  ASSERT_TRUE(WriteReport(catalogue, TReportKind::AllFiles, all));
  ASSERT_TRUE(WriteReport(catalogue, TReportKind::PerExtension, ext));
  // The indexes are sheet, row, column: row 0 is the header and column 3 the group's total. Rows 1
  // and 2 are the two .bin files, row 3 the first .txt file.
  EXPECT_EQ(all.Sheets[0][1][3], "4.0 MB");
  EXPECT_EQ(all.Sheets[0][2][3], "4.0 MB");
  EXPECT_EQ(all.Sheets[0][3][3], "1.5 KB");  // the cached total, as the list shows it
  EXPECT_EQ(ext.Sheets[0][1], (std::vector<std::string>{"#1", ".bin", "#2", "4.0", "MB", ""}));
  EXPECT_EQ(ext.Sheets[0][2], (std::vector<std::string>{"#2", ".txt", "#2", "1.5", "KB", ""}));
  // The report reads; the caches stay as they were.
  EXPECT_FALSE(catalogue.Items(0)->SizeValid);
  // A report that refreshed the cache would leave 1536 + 4096 = 5632 here.
  EXPECT_EQ(catalogue.Items(1)->TotalSize, 1536);
}

// The new group takes number 1 and moves .log from 1 to 2, which the last check confirms.
TEST(Reports, FilesWithoutExtensionGiveAnEmptyExtensionCell) {
  TExampleCatalogue example;
  const THScanDir* data = example.Catalogue.Store().AddFolder("/data");
  example.Add("", {example.Catalogue.Store().NewItem(data, "Makefile", 2048)});
  TRecordingWriter all, ext;
  WriteReport(example.Catalogue, TReportKind::AllFiles, all);
  WriteReport(example.Catalogue, TReportKind::PerExtension, ext);
  // The empty key sorts first.
  EXPECT_EQ(all.Sheets[0][1],
            (std::vector<std::string>{"#1", "", "#1", "2.0 KB", "", "/data/Makefile", "2.0 KB"}));
  EXPECT_EQ(ext.Sheets[0][1], (std::vector<std::string>{"#1", "", "#1", "2.0", "KB", ""}));
  EXPECT_EQ(all.Sheets[0][2][0], "#2");
}

// Leading blanks are skipped, the first run of other characters is the first part, the next run
// the second, and whatever follows is dropped. Blanks and control characters side by side make a
// single cut. The no-break space literal is split in two because a hex escape would otherwise
// swallow the digits after it.
TEST(Reports, TheSizeTextIsCutAtRunsOfBlanksAndControlCharacters) {
  struct TCase {
    std::string Text, First, Second;
  } cases[] = {
      {"1,234.5 MB", "1,234.5", "MB"},
      {"0 Byte", "0", "Byte"},
      {"12,345 Byte", "12,345", "Byte"},
      {"1 234.5 MB", "1", "234.5"},  // a blank thousands separator: the unit is dropped
      {"  \t1.0\x01\x02 KB  ", "1.0", "KB"},
      {"1.0\r\nKB\tx", "1.0", "KB"},
      {"MB", "MB", ""},
      {"", "", ""},
      {" \x1f ", "", ""},
      {"1\xC2\xA0"
       "234.5 MB",
       "1\xC2\xA0"
       "234.5",
       "MB"},  // a no-break space is no blank
  };
  for (const TCase& c : cases) {
    const auto [first, second] = CutSizeText(c.Text);
    EXPECT_EQ(first, c.First) << c.Text;
    EXPECT_EQ(second, c.Second) << c.Text;
  }
}

TEST(Reports, ABlankThousandsSeparatorMovesTheNumberIntoTheUnitColumn) {
  const TNumberFormat saved = CurrentNumberFormat();
  // The thousands separator becomes a blank and the decimal sign stays a point. 2469 shifted by 39
  // bits is 1234.5 times 2^40, so the size text is "1 234.5 TB"; cut at its blanks it gives "1"
  // and "234.5", and TB is lost.
  SetCurrentNumberFormat({" ", "."});
  TExampleCatalogue example;
  const THScanDir* data = example.Catalogue.Store().AddFolder("/data");
  // 1,234.5 TB: only TB reaches four digits.
  example.Add(".iso", {example.Catalogue.Store().NewItem(data, "big.iso", int64_t{2469} << 39)});
  TRecordingWriter writer;
  WriteReport(example.Catalogue, TReportKind::PerExtension, writer);
  // The number format is shared state, so it is put back as soon as the report is written, ahead
  // of the check.
  SetCurrentNumberFormat(saved);
  EXPECT_EQ(writer.Sheets[0][1], (std::vector<std::string>{"#1", ".iso", "#1", "1", "234.5", ""}));
}

// With a limit of 3 a sheet takes the header and two files, so five files fill sheets of 3, 3 and
// 2 rows. With a limit of 1 the header alone would use up the sheet, yet one file still goes on
// each, giving three sheets of 2 rows.
TEST(Reports, AFullSheetContinuesOnANewSheetWithTheHeaderRow) {
  struct TCase {
    int Files;
    int64_t Limit;  // rows per sheet, header included
    std::vector<size_t> SheetRows;
  } cases[] = {
      {5, 3, {3, 3, 2}}, {4, 3, {3, 3}},  // exactly full: no empty sheet after it
      {2, 3, {3}},       {3, 2, {2, 2, 2}},
      {3, 1, {2, 2, 2}},  // a sheet holds at least one data row
  };
  for (const TCase& c : cases) {
    THDsInfo catalogue;
    catalogue.SetSorted(true);
    const THScanDir* dir = catalogue.Store().AddFolder("/d");
    auto group = std::make_unique<THExtInfo>();
    group->Ext = ".bin";
    // The loop index is both the file's number and its size in bytes, so the full path alone shows
    // whether the order was kept.
    for (int i = 0; i < c.Files; ++i)
      group->Add(catalogue.Store().NewItem(
          dir, std::string("f").append(std::to_string(i)).append(".bin"), i));
    catalogue.Add(group);
    TRecordingWriter writer;
    writer.Limit = c.Limit;
    ASSERT_TRUE(WriteReport(catalogue, TReportKind::AllFiles, writer));
    std::vector<size_t> rows;
    // Runs on across the sheets, so a file lost or written twice at a sheet break makes the
    // following paths differ.
    int next = 0;
    for (const TSheet& sheet : writer.Sheets) {
      rows.push_back(sheet.size());
      EXPECT_EQ(sheet[0], kAllHeader);
      for (size_t r = 1; r < sheet.size(); ++r) {
        EXPECT_EQ(sheet[r][5], std::string("/d/f").append(std::to_string(next++)).append(".bin"));
        // The group's figures on every one of its rows, whatever the sheet.
        EXPECT_EQ(
            std::vector<std::string>(sheet[r].begin(), sheet[r].begin() + 5),
            std::vector<std::string>(writer.Sheets[0][1].begin(), writer.Sheets[0][1].begin() + 5));
      }
    }
    EXPECT_EQ(rows, c.SheetRows) << c.Files << " files, " << c.Limit << " rows per sheet";
    EXPECT_EQ(next, c.Files);
  }
}

// A sheet is added even without groups, so the workbook is not left without one.
TEST(Reports, AnEmptyCatalogueGivesTheHeaderRowAlone) {
  THDsInfo catalogue;
  TRecordingWriter writer;
  ASSERT_TRUE(WriteReport(catalogue, TReportKind::PerExtension, writer));
  ASSERT_EQ(writer.Sheets.size(), 1u);
  EXPECT_EQ(writer.Sheets[0], TSheet{kExtHeader});
}

TEST(Reports, CancelStopsBeforeTheNextRowAndAWriterErrorPassesThrough) {
  TExampleCatalogue example;
  // Set before the report starts, so even the header row must not be written and WriteReport
  // returns false.
  std::atomic<bool> cancel{true};
  TRecordingWriter cancelled;
  TReportProgress progress;
  EXPECT_FALSE(
      WriteReport(example.Catalogue, TReportKind::AllFiles, cancelled, {&progress, &cancel}));
  EXPECT_EQ(cancelled.Rows, 0);
  EXPECT_EQ(progress.RowsWritten.load(), 0);

  TRecordingWriter failing;
  // The header and the .log row go through and the first .txt row fails. Rows stays at 2, which
  // also shows that no row was tried again after the error.
  failing.ThrowAtRow = 2;
  EXPECT_THROW(WriteReport(example.Catalogue, TReportKind::AllFiles, failing), EWorkbookError);
  EXPECT_EQ(failing.Rows, 2);
}

TEST(ReportFiles, TheNameSaysWhichReportAndWhen) {
  // The file name holds a local time, so the zone is fixed to make the expected text the same on
  // any machine; tzset makes the C library take up the change.
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t when = 1798040700;  // 2026-12-23 15:45:00 UTC
  EXPECT_EQ(ReportFileName(TReportKind::AllFiles, when), "extscan-all-20261223-154500.xlsx");
  EXPECT_EQ(ReportFileName(TReportKind::PerExtension, when + 1),
            "extscan-ext-20261223-154501.xlsx");
}

TEST(ReportFiles, EachRunGetsAFreshPrivateFolderBelowTheTemporaryFolder) {
  // A writable array, because mkdtemp puts the folder's real name over the X characters in place.
  char base[] = "/tmp/extscan-report-test-XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  const char* savedTmp = std::getenv("TMPDIR");
  // Copied because a later setenv may invalidate the pointer from getenv. After that savedTmp
  // serves just to tell whether the variable was set at all.
  const std::string saved = savedTmp ? savedTmp : "";
  setenv("TMPDIR", base, 1);
  EXPECT_EQ(ReportBaseFolder(), base);
  // A relative path and a missing folder must both fall back to /tmp.
  setenv("TMPDIR", "relative/folder", 1);
  EXPECT_EQ(ReportBaseFolder(), "/tmp");
  setenv("TMPDIR", "/no/such/folder", 1);
  EXPECT_EQ(ReportBaseFolder(), "/tmp");
  if (savedTmp)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");

  const std::string first = MakePrivateReportFolder(base);
  // The trailing slash must not be doubled: the prefix check below expects a single slash before
  // "extscan-" for both folders.
  const std::string second = MakePrivateReportFolder(std::string(base) + "/");
  EXPECT_NE(first, second);
  for (const std::string& folder : {first, second}) {
    // rfind with position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(folder.rfind(std::string(base) + "/extscan-", 0), 0u) << folder;
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 also covers the set-user-ID, set-group-ID and sticky bits, so the mode must
    // be exactly owner-only.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
  }
  // The parent folder must exist already; it is not created on the way.
  EXPECT_THROW(MakePrivateReportFolder(std::string(base) + "/missing"), std::system_error);

  // The file goes, then its folder; a folder that still holds something stays.
  const std::string file = first + "/x.xlsx";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  const std::string other = second + "/other";
  f = fopen(other.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  RemoveReportFiles(file, first);
  RemoveReportFiles("", second);
  EXPECT_NE(access(first.c_str(), F_OK), 0);
  EXPECT_EQ(access(other.c_str(), F_OK), 0);
  // rmdir removes empty folders only, so the file goes first, then its folder, then the base,
  // which is empty by then because RemoveReportFiles took the first folder away.
  unlink(other.c_str());
  rmdir(second.c_str());
  rmdir(base);
}

}  // namespace
}  // namespace extscan::test

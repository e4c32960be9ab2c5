// The rows of the two reports and the place their files go.
#include "report/Reports.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "model/HCoreClasses.h"
#include "sys/PathParts.h"

namespace {

const std::vector<std::string> kAllFilesHeaders = {
    "No",        "File Extention", "File Count", "All File Size",
    "File Type", "File Fullpath",  "File Size"};
const std::vector<std::string> kPerExtensionHeaders = {
    "No", "File Extention", "File Count", "All File Size", "All File Size Unit", "File Type"};

// The cast matters where char is signed: without it, bytes of 0x80 and above would be negative and
// count as cuts.
bool IsCut(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Hands rows to the writer, starting a new sheet with the header row
// whenever the current one is full.
class TSheetFeeder {
 public:
  // Keeps a reference to the writer, which must outlive the feeder. The header cells are built
  // once here and written again on top of each sheet.
  TSheetFeeder(TReportKind kind, IWorkbookWriter& writer)
      : writer_(writer), setup_(ReportSheetSetup(kind)) {
    // A sheet holds the header row and at least one data row.
    rowsPerSheet_ = std::max<int64_t>(writer.RowsPerSheet(), 2);
    for (const std::string& header : ReportHeaders(kind))
      header_.push_back({TCell::TKind::Text, header, 0});
  }

  void Row(std::span<const TCell> cells) {
    // The count includes the header row and is 0 only before the first sheet. With 3 rows per
    // sheet, each sheet takes 2 data rows, so 5 data rows fill two sheets and start a third. A new
    // sheet waits for a row that needs it, so an exactly full last sheet is not followed by one
    // holding only headers.
    if (rowsOnSheet_ == 0 || rowsOnSheet_ == rowsPerSheet_) {
      writer_.AddSheet(setup_);
      writer_.WriteRow(header_);
      rowsOnSheet_ = 1;
    }
    writer_.WriteRow(cells);
    ++rowsOnSheet_;
  }

  // A report without data rows still gets its sheet and header row.
  void Finish() {
    if (rowsOnSheet_ == 0) {
      writer_.AddSheet(setup_);
      writer_.WriteRow(header_);
    }
  }

 private:
  IWorkbookWriter& writer_;
  TSheetSetup setup_;
  std::vector<TCell> header_;
  int64_t rowsPerSheet_ = 0;
  int64_t rowsOnSheet_ = 0;
};

}  // namespace

const std::vector<std::string>& ReportHeaders(TReportKind kind) {
  return kind == TReportKind::AllFiles ? kAllFilesHeaders : kPerExtensionHeaders;
}

TSheetSetup ReportSheetSetup(TReportKind kind) {
  TSheetSetup setup;
  setup.FrozenRows = 1;
  // One width per column, in the order of the report's header texts: seven here, six below.
  if (kind == TReportKind::AllFiles)
    setup.ColumnWidths = {6, 14, 10, 14, 10, 90, 12};
  else
    setup.ColumnWidths = {6, 14, 10, 14, 18, 10};
  return setup;
}

// Header rows are not counted, however many sheets repeat them.
int64_t ReportRowCount(const THDsInfo& catalogue, TReportKind kind) {
  if (kind == TReportKind::PerExtension) return catalogue.Count();
  int64_t rows = 0;
  for (int32_t i = 0; i < catalogue.Count(); ++i) rows += catalogue.Items(i)->Count();
  return rows;
}

// Both pieces are views into the given text, so it must outlive them; a piece that is not there
// comes back empty. For "1,234.5 MB" the first pass stops at index 7, the second skips the space
// and takes 8 to 10.
std::pair<std::string_view, std::string_view> CutSizeText(std::string_view text) {
  std::string_view pieces[2];
  size_t at = 0;
  for (std::string_view& piece : pieces) {
    while (at < text.size() && IsCut(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsCut(text[at])) ++at;
    piece = text.substr(start, at - start);
  }
  return {pieces[0], pieces[1]};
}

bool WriteReport(const THDsInfo& catalogue, TReportKind kind, IWorkbookWriter& writer,
                 const TReportOptions& options) {
  TSheetFeeder sheets(kind, writer);
  // Relaxed order is enough, as the flag carries no other data with it.
  const auto cancelled = [&] {
    return options.Cancel && options.Cancel->load(std::memory_order_relaxed);
  };
  int64_t written = 0;
  const auto rowDone = [&] {
    if (options.Progress) options.Progress->RowsWritten.store(++written, std::memory_order_relaxed);
  };
  // One row of cells, filled in place for every data row so that the texts
  // keep their buffers.
  std::vector<TCell> row(ReportHeaders(kind).size());
  for (size_t column = 0; column < row.size(); ++column) row[column].Kind = TCell::TKind::Text;
  // Columns 0 and 2 hold the group's number and file count in both reports. The others stay text,
  // formatted sizes included.
  row[0].Kind = row[2].Kind = TCell::TKind::Number;

  for (int32_t g = 0; g < catalogue.Count(); ++g) {
    const THExtInfo* group = catalogue.Items(g);
    row[0].Number = g + 1;
    row[1].Text = group->Ext;
    row[2].Number = group->Count();
    // Computed here when the group's cache is not valid: the report does not
    // depend on someone having asked for the totals before.
    const std::string total = FormatFileSize(group->CurrentTotalSize());
    if (kind == TReportKind::PerExtension) {
      if (cancelled()) return false;
      // The two views point into total, which lives until the end of this pass; the assignments
      // below copy them into the cells.
      const auto [number, unit] = CutSizeText(total);
      row[3].Text = number;
      row[4].Text = unit;
      row[5].Text = group->FileType;
      sheets.Row(row);
      rowDone();
      continue;
    }
    row[3].Text = total;
    row[4].Text = group->FileType;
    // Cells 0 to 4 keep the group's values while only the path and size change from file to file.
    for (const THFileItem* item : group->FileList) {
      if (cancelled()) return false;
      // The path is appended, so without the clear each cell would also hold the paths of the rows
      // before it.
      row[5].Text.clear();
      item->AppendFullPath(row[5].Text);
      row[6].Text = FormatFileSize(item->Size());
      sheets.Row(row);
      rowDone();
    }
  }
  // Catches a cancel that came after the last row's check, and is the only check when there are no
  // data rows.
  if (cancelled()) return false;
  sheets.Finish();
  return true;
}

std::string ReportFileName(TReportKind kind, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // The stamp takes 15 characters and its terminating zero, as in "20261223-154500".
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(kind == TReportKind::AllFiles ? "extscan-all-" : "extscan-ext-") + stamp +
         ".xlsx";
}

std::string ReportBaseFolder() {
  const auto isFolder = [](const char* path) {
    return path && path[0] == '/' && extscan::IsFolder(path);
  };
  // Tried in this order; an unset variable, a relative path or something that is not a folder is
  // passed over. If none qualifies, "/tmp" is still returned, and making the report's folder there
  // then reports the error.
  const char* candidates[] = {std::getenv("TMPDIR"), "/tmp", std::getenv("XDG_RUNTIME_DIR")};
  for (const char* candidate : candidates)
    if (isFolder(candidate)) return candidate;
  return "/tmp";
}

std::string MakePrivateReportFolder(const std::string& baseFolder) {
  std::string folder = baseFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  // mkdtemp overwrites the six X in this string's own buffer, so the string returned is the name
  // of the folder really made.
  folder += "extscan-XXXXXX";
  // mkdtemp makes the folder with mode 0700.
  if (!::mkdtemp(folder.data()))
    throw std::system_error(errno, std::generic_category(),
                            "cannot make a folder in " + baseFolder);
  return folder;
}

// The file goes first because rmdir removes only an empty folder. An empty string skips its step.
void RemoveReportFiles(const std::string& file, const std::string& folder) {
  if (!file.empty()) ::unlink(file.c_str());
  if (!folder.empty()) ::rmdir(folder.c_str());
}

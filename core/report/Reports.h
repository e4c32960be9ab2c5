// The two spreadsheet reports of a catalogue, as rows for a workbook: the
// all-files report (one row per file, its group's figures repeated) and the
// per-extension report (one row per group, the total size cut into number
// and unit). Also where a report's file goes. No Qt; POSIX only.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/WorkbookWriter.h"

class THDsInfo;

enum class TReportKind : uint8_t {
  AllFiles,      // one row per scanned file
  PerExtension,  // one row per extension group
};

// The header row of the report.
const std::vector<std::string>& ReportHeaders(TReportKind kind);
// The sheet setup of the report: its column widths, the header row frozen.
TSheetSetup ReportSheetSetup(TReportKind kind);
// The number of data rows the report of this catalogue has.
int64_t ReportRowCount(const THDsInfo& catalogue, TReportKind kind);

// The first two pieces of a size text cut at spaces: a run of spaces or
// control characters is one cut, leading ones are skipped, any third piece
// is dropped. "1,234.5 MB" gives "1,234.5" and "MB".
std::pair<std::string_view, std::string_view> CutSizeText(std::string_view text);

struct TReportProgress {
  std::atomic<int64_t> RowsWritten{0};  // data rows handed to the writer so far
};

struct TReportOptions {
  TReportProgress* Progress = nullptr;
  const std::atomic<bool>* Cancel = nullptr;  // set it to stop before the next row
};

// Writes the report of the catalogue: a header row, then the data rows in
// catalogue order (files in the order the scan added them). A sheet that is
// full continues on a new sheet that starts with the header row again.
// Returns false when cancelled (the writer is then left unclosed); throws
// what the writer throws. Create and Close are the caller's.
bool WriteReport(const THDsInfo& catalogue, TReportKind kind, IWorkbookWriter& writer,
                 const TReportOptions& options = {});

// The file name of a report made at the given moment, in local time:
// "extscan-all-20261223-154500.xlsx" or "extscan-ext-20261223-154500.xlsx".
std::string ReportFileName(TReportKind kind, std::time_t when);
// Where reports go: $TMPDIR when it names a folder, else /tmp, else
// $XDG_RUNTIME_DIR (meant for small files and often a small memory-backed
// file system, while a big report passes through hundreds of megabytes of
// intermediate files).
std::string ReportBaseFolder();
// A fresh folder only the user can enter (mode 0700) below the base folder.
// Throws std::system_error when it cannot be made.
std::string MakePrivateReportFolder(const std::string& baseFolder);
// Removes the file (if any) and then the folder (if empty); errors are ignored.
void RemoveReportFiles(const std::string& file, const std::string& folder);

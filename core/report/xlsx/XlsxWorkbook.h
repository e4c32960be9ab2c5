// The workbook writer for .xlsx files, on libxlsxwriter in its constant-memory
// mode: each row goes to a temporary file at once, so memory stays flat
// however many rows a report has. Texts always go in as string cells, never
// as formulas.
#pragma once

#include <string>
#include <string_view>

#include "report/WorkbookWriter.h"

struct lxw_workbook;
struct lxw_worksheet;

class TXlsxWorkbookWriter final : public IWorkbookWriter {
 public:
  TXlsxWorkbookWriter() = default;
  ~TXlsxWorkbookWriter() override;
  TXlsxWorkbookWriter(const TXlsxWorkbookWriter&) = delete;
  TXlsxWorkbookWriter& operator=(const TXlsxWorkbookWriter&) = delete;

  int64_t RowsPerSheet() const override;
  // The workbook is built as "<path>.part" beside the path (its temporary
  // files in the same folder) and renamed to the path by Close.
  void Create(const std::string& path) override;
  void AddSheet(const TSheetSetup& setup) override;
  void WriteRow(std::span<const TCell> cells) override;
  void Close() override;

 private:
  void Abandon();

  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  uint32_t row_ = 0;
  std::string path_;
  std::string partPath_;
  std::string tmpDir_;
  std::string scratch_;
};

// The text as a cell of the file can hold it: bytes that are not UTF-8 (and
// the characters XML forbids, NUL included, which would otherwise end the
// text) become U+FFFD, a literal "_xHHHH_" is escaped so that it does not
// read as an escaped character, and the text is cut at the 32,767
// characters a cell holds, as libxlsxwriter counts them: its escape is
// written as seven characters ("_x005F_"), which count seven. Returns the
// text itself when it needs none of that, else the text built in scratch.
std::string_view XlsxCellText(std::string_view text, std::string& scratch);

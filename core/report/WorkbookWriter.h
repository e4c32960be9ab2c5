// A spreadsheet workbook seen from the reports: sheets of rows of cells go
// in, one file comes out. The reports know nothing of the file format; the
// real writer (XlsxWorkbook.h) and the tests' recorders sit behind this.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// One cell: a text, kept as text whatever it looks like, or a number.
struct TCell {
  enum class TKind : uint8_t { Text, Number };
  TKind Kind = TKind::Text;
  std::string Text;  // raw bytes (UTF-8 in practice); empty: an empty cell
  double Number = 0;
};

// How a new sheet looks: column widths in characters, and how many rows at
// its top stay in view when it scrolls.
struct TSheetSetup {
  std::vector<double> ColumnWidths;
  int FrozenRows = 0;
};

// Any failure of the workbook: the file cannot be made, a write failed.
class EWorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IWorkbookWriter {
 public:
  virtual ~IWorkbookWriter() = default;
  // The most rows one sheet can hold.
  virtual int64_t RowsPerSheet() const = 0;
  // Starts the workbook that Close will leave at the path. Nothing is at the
  // path before Close has succeeded.
  virtual void Create(const std::string& path) = 0;
  // Starts the next sheet; the rows that follow go onto it, from its top.
  virtual void AddSheet(const TSheetSetup& setup) = 0;
  virtual void WriteRow(std::span<const TCell> cells) = 0;
  // Finishes the file at the path. On failure nothing is left there.
  virtual void Close() = 0;
  // A writer destroyed without Close leaves no file behind.
};

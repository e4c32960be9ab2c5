#include "report/xlsx/XlsxWorkbook.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "sys/PathParts.h"
#include "text/Utf8.h"

namespace {

constexpr size_t kMaxCellChars = 32767;          // Excel's limit, which libxlsxwriter enforces
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

[[noreturn]] void Fail(const std::string& what, lxw_error error) {
  throw EWorkbookError(what + ": " + lxw_strerror(error));
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_x" followed by four hex digits and "_": how the file format writes an
// escaped character, so a text holding it literally must escape its "_".
bool StartsEscape(std::string_view text, size_t at) {
  if (text.size() - at < 7 || (text[at + 1] != 'x' && text[at + 1] != 'X') || text[at + 6] != '_')
    return false;
  for (size_t i = at + 2; i < at + 6; ++i)
    if (!IsHex(text[i])) return false;
  return true;
}

// The length of the well-formed UTF-8 sequence at text[at] that XML allows,
// or 0.
size_t SequenceLength(std::string_view text, size_t at) {
  char32_t code;
  const size_t length = extscan::DecodeUtf8(text, at, code);
  return code == 0xFFFE || code == 0xFFFF ? 0 : length;
}

}  // namespace

std::string_view XlsxCellText(std::string_view text, std::string& scratch) {
  // Most texts need nothing: check before copying anything.
  bool plain = text.size() <= kMaxCellChars;
  for (size_t at = 0; plain && at < text.size();) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {
      if ((c == '_' && StartsEscape(text, at)) || c == '\0') plain = false;
      ++at;
    } else if (const size_t length = SequenceLength(text, at)) {
      at += length;
    } else {
      plain = false;
    }
  }
  // A text of more than kMaxCellChars bytes may still hold few enough
  // characters; the loop below counts them.
  if (plain) return text;

  scratch.clear();
  // Counted as libxlsxwriter counts before it takes the cell: every byte
  // that does not continue a UTF-8 sequence, so the escape of a "_" is seven.
  size_t chars = 0;
  const auto append = [&](std::string_view piece, size_t pieceChars) {
    if (chars + pieceChars > kMaxCellChars) return false;
    scratch.append(piece);
    chars += pieceChars;
    return true;
  };
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '_' && StartsEscape(text, at)) {
      if (!append("_x005F_", 7)) break;
      ++at;
      continue;
    }
    // The cell goes to the library as a C string: a NUL would end it there.
    const size_t length = text[at] == '\0' ? 0 : SequenceLength(text, at);
    if (!(length ? append(text.substr(at, length), 1) : append(kReplacement, 1))) break;
    at += length ? length : 1;
  }
  return scratch;
}

TXlsxWorkbookWriter::~TXlsxWorkbookWriter() { Abandon(); }

void TXlsxWorkbookWriter::Abandon() {
  if (workbook_) lxw_workbook_free(workbook_);
  workbook_ = nullptr;
  sheet_ = nullptr;
  if (!partPath_.empty()) ::unlink(partPath_.c_str());
}

int64_t TXlsxWorkbookWriter::RowsPerSheet() const { return LXW_ROW_MAX; }

void TXlsxWorkbookWriter::Create(const std::string& path) {
  Abandon();
  path_ = path;
  partPath_ = path + ".part";
  tmpDir_ = extscan::FolderOfPath(path);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = tmpDir_.data();
  // No ZIP64: a full sheet of typical paths is a few hundred megabytes of
  // XML, far below the 4 GB that needs it, and spreadsheet programs are
  // pickier about ZIP64 archives than about plain ones.
  options.use_zip64 = LXW_FALSE;
  workbook_ = workbook_new_opt(partPath_.c_str(), &options);
  if (!workbook_) throw EWorkbookError("cannot start the workbook " + path);
}

void TXlsxWorkbookWriter::AddSheet(const TSheetSetup& setup) {
  if (!workbook_) throw EWorkbookError("no workbook");
  sheet_ = workbook_add_worksheet(workbook_, nullptr);
  if (!sheet_) throw EWorkbookError("cannot add a sheet to " + path_);
  row_ = 0;
  for (size_t column = 0; column < setup.ColumnWidths.size(); ++column) {
    const auto col = static_cast<lxw_col_t>(column);
    if (lxw_error error =
            worksheet_set_column(sheet_, col, col, setup.ColumnWidths[column], nullptr))
      Fail("cannot set a column width", error);
  }
  if (setup.FrozenRows > 0)
    worksheet_freeze_panes(sheet_, static_cast<lxw_row_t>(setup.FrozenRows), 0);
}

void TXlsxWorkbookWriter::WriteRow(std::span<const TCell> cells) {
  if (!sheet_) throw EWorkbookError("no sheet");
  if (row_ >= LXW_ROW_MAX) throw EWorkbookError("the sheet is full");
  for (size_t column = 0; column < cells.size(); ++column) {
    const TCell& cell = cells[column];
    const auto col = static_cast<lxw_col_t>(column);
    lxw_error error = LXW_NO_ERROR;
    if (cell.Kind == TCell::TKind::Number) {
      error = worksheet_write_number(sheet_, row_, col, cell.Number, nullptr);
    } else if (!cell.Text.empty()) {
      const std::string_view text = XlsxCellText(cell.Text, scratch_);
      // libxlsxwriter wants a NUL-terminated text.
      const char* data = text.data() == cell.Text.data() ? cell.Text.c_str() : scratch_.c_str();
      error = worksheet_write_string(sheet_, row_, col, data, nullptr);
    }
    if (error) Fail("cannot write a cell", error);
  }
  ++row_;
}

void TXlsxWorkbookWriter::Close() {
  if (!workbook_) throw EWorkbookError("no workbook");
  // workbook_close frees the workbook whatever it returns.
  const lxw_error error = workbook_close(std::exchange(workbook_, nullptr));
  sheet_ = nullptr;
  if (error) {
    ::unlink(partPath_.c_str());
    Fail("cannot write " + path_, error);
  }
  if (::rename(partPath_.c_str(), path_.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(partPath_.c_str());
    throw EWorkbookError("cannot write " + path_ + ": " + std::strerror(renameError));
  }
  partPath_.clear();
}

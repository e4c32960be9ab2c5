// Reads a written .xlsx workbook back for the tests: the sheets in order,
// each as rows of cells with the kind the file gives them, and the sheet
// settings the tests look at (frozen rows, column widths).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace extscan::test {

struct TReadCell {
  QString Type;  // the cell's t attribute: "inlineStr", "s", "str", "" for a number
  QString Text;  // the text (escaped characters decoded) or the number as written
  bool HasFormula = false;
  bool Present = false;  // false: no cell in the file at this place
  // "#" and the number for a number cell, the text for a text cell, "" when absent.
  QString Shown() const;
};

struct TReadSheet {
  QString Name;
  QList<QList<TReadCell>> Rows;  // from row 1, each from column A; gaps filled with absent cells
  int FrozenRows = 0;
  QList<double> ColumnWidths;  // from column A
  // Shown() of every cell, row by row; rows shorter than columns are
  // filled up with empty cells.
  QList<QStringList> Shown(int columns = 0) const;
};

struct TReadWorkbook {
  QList<TReadSheet> Sheets;
  QStringList Parts;  // every name in the archive
};

// Nothing when the file is not a readable workbook; Error says why.
std::optional<TReadWorkbook> ReadWorkbook(const QString& path, QString* error = nullptr);

}  // namespace extscan::test

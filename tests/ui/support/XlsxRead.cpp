/*
 * Unpacks a workbook with minizip and turns its XML into rows of cells. ReadWorkbook lists the
 * parts, then goes from the workbook part through the relationships to each sheet's file. ReadPart
 * supplies the bytes and ParseSheet fills a sheet from them, placing cells by ColumnIndex and
 * decoding their text with DecodeEscapes. A sheet that cannot be read fails the whole workbook, so
 * a caller gets either all sheets or nothing.
 */
#include "ui/support/XlsxRead.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <unzip.h>

#include <memory>

namespace extscan::test {

namespace {

struct TUnzipCloser {
  void operator()(void* file) const { unzClose(file); }
};

// Moves the archive's current-file position, so ReadWorkbook must finish its walk over the names
// before the first call. An empty part gives an empty array, not nullopt.
std::optional<QByteArray> ReadPart(unzFile zip, const QByteArray& name) {
  if (unzLocateFile(zip, name.constData(), 1) != UNZ_OK) return std::nullopt;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return std::nullopt;
  QByteArray data;
  char buffer[65536];
  int read;
  while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) data.append(buffer, read);
  // A read of 0 is the end of the data, a negative one an error. Closing after the last byte also
  // checks the CRC, so a damaged part is refused here.
  const bool ok = read == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
  if (!ok) return std::nullopt;
  return data;
}

// "_xHHHH_" is how the format writes a character; "_x005F_" a literal "_".
QString DecodeEscapes(const QString& text) {
  static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  QString out;
  qsizetype at = 0;
  // Matches do not overlap and decoded text is not scanned again: "_x005F_x0041_" gives "_" and
  // then the untouched "x0041_", that is the literal "_x0041_".
  for (auto it = escape.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += text.mid(at, match.capturedStart() - at);
    out += QChar(static_cast<char16_t>(match.captured(1).toUShort(nullptr, 16)));
    at = match.capturedEnd();
  }
  return out + text.mid(at);
}

// Base 26 without a zero digit: for "AB12", A gives 1, B gives 1 * 26 + 2 = 28, the digit ends the
// loop and the index is 27.
int ColumnIndex(const QString& reference) {
  int column = 0;
  for (QChar c : reference) {
    if (!c.isLetter()) break;
    column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
  }
  return column - 1;
}

bool ParseSheet(const QByteArray& xml, TReadSheet& sheet, QString* error) {
  QXmlStreamReader reader(xml);
  TReadCell* cell = nullptr;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const auto name = reader.name();
      const auto attrs = reader.attributes();
      if (name == u"row") {
        // Row numbers count from 1 and a file may leave out empty rows: after row 1, a row 4
        // appends three lists, and the last of them takes the cells.
        const int r = attrs.value(QLatin1String("r")).toInt();
        while (sheet.Rows.size() < r) sheet.Rows.append(QList<TReadCell>());
      } else if (name == u"c") {
        QList<TReadCell>& row = sheet.Rows.last();
        const int column = ColumnIndex(attrs.value(QLatin1String("r")).toString());
        while (row.size() <= column) row.append(TReadCell());
        // The pointer stays valid up to the cell's end tag, because the row only grows when the
        // next cell starts.
        cell = &row[column];
        cell->Present = true;
        cell->Type = attrs.value(QLatin1String("t")).toString();
      } else if (name == u"f" && cell) {
        cell->HasFormula = true;
      } else if ((name == u"t" || name == u"v") && cell) {
        // Appends, since rich text spreads one cell over several t elements.
        cell->Text += DecodeEscapes(reader.readElementText());
      } else if (name == u"pane" && attrs.value(QLatin1String("state")) == u"frozen") {
        sheet.FrozenRows = attrs.value(QLatin1String("ySplit")).toInt();
      } else if (name == u"col") {
        // One element covers columns min to max, counted from 1. Columns that no element describes
        // before a described one keep width 0.
        const int min = attrs.value(QLatin1String("min")).toInt(),
                  max = attrs.value(QLatin1String("max")).toInt();
        for (int c = min; c <= max; ++c) {
          while (sheet.ColumnWidths.size() < c) sheet.ColumnWidths.append(0);
          sheet.ColumnWidths[c - 1] = attrs.value(QLatin1String("width")).toDouble();
        }
      }
    } else if (reader.isEndElement() && reader.name() == u"c") {
      cell = nullptr;
    }
  }
  if (reader.hasError() && error) *error = reader.errorString();
  return !reader.hasError();
}

}  // namespace

QString TReadCell::Shown() const {
  if (!Present) return QString();
  // A missing type means a number in this format. The "#" keeps the number 5 apart from the text
  // "5".
  if (Type.isEmpty() || Type == u"n") return QStringLiteral("#") + Text;
  return Text;
}

QList<QStringList> TReadSheet::Shown(int columns) const {
  QList<QStringList> out;
  for (const QList<TReadCell>& row : Rows) {
    QStringList cells;
    for (const TReadCell& cell : row) cells.append(cell.Shown());
    while (cells.size() < columns) cells.append(QString());
    out.append(cells);
  }
  return out;
}

std::optional<TReadWorkbook> ReadWorkbook(const QString& path, QString* error) {
  std::unique_ptr<void, TUnzipCloser> zip(unzOpen64(QFile::encodeName(path).constData()));
  if (!zip) {
    if (error) *error = QStringLiteral("not a zip archive");
    return std::nullopt;
  }
  TReadWorkbook book;
  if (unzGoToFirstFile(zip.get()) == UNZ_OK) {
    do {
      char name[1024];
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
          UNZ_OK)
        book.Parts.append(QString::fromUtf8(name));
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
  }
  // The sheets in workbook order, their files through the relationships.
  const std::optional<QByteArray> workbook = ReadPart(zip.get(), "xl/workbook.xml");
  const std::optional<QByteArray> rels = ReadPart(zip.get(), "xl/_rels/workbook.xml.rels");
  if (!workbook || !rels) {
    if (error) *error = QStringLiteral("no workbook part");
    return std::nullopt;
  }
  QHash<QString, QString> targets;
  for (QXmlStreamReader reader(*rels); !reader.atEnd();) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Relationship")
      targets.insert(reader.attributes().value(QLatin1String("Id")).toString(),
                     reader.attributes().value(QLatin1String("Target")).toString());
  }
  for (QXmlStreamReader reader(*workbook); !reader.atEnd();) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"sheet") continue;
    TReadSheet sheet;
    sheet.Name = reader.attributes().value(QLatin1String("name")).toString();
    // Looked up by namespace and not by prefix, so the attribute need not be written "r:id".
    const QString target = targets.value(
        reader.attributes()
            .value(QStringLiteral(
                       "http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                   QStringLiteral("id"))
            .toString());
    const std::optional<QByteArray> xml = ReadPart(zip.get(), ("xl/" + target).toUtf8());
    if (!xml || !ParseSheet(*xml, sheet, error)) {
      // Keeps the parser's own message; the general one is for a string that is still empty.
      if (error && error->isEmpty()) *error = QStringLiteral("cannot read ") + target;
      return std::nullopt;
    }
    book.Sheets.append(sheet);
  }
  return book;
}

}  // namespace extscan::test

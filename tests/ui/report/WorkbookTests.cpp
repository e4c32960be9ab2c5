// The .xlsx writer, read back from the file: texts stay texts whatever they
// look like, numbers are numbers, bytes that are not UTF-8 still give a
// readable workbook, and a failed or abandoned workbook leaves nothing.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "report/xlsx/XlsxWorkbook.h"
#include "ui/support/TestMain.h"
#include "ui/support/XlsxRead.h"

using namespace extscan::test;

namespace {

// Builds workbooks in temporary folders with the writer, then opens the finished files with
// ReadWorkbook and compares what a reader would see. The writer is driven in a fixed order:
// Create, AddSheet, WriteRow for that sheet's rows, then Close. Text and Number make the cells for
// those rows. Some tests call XlsxCellText directly to see the converted text before it reaches a
// file; the last two look at the folder after a Close that fails or is never made.
TCell Text(std::string text) { return {TCell::TKind::Text, std::move(text), 0}; }
TCell Number(double value) { return {TCell::TKind::Number, {}, value}; }

std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Hidden and system entries are listed too, so a leftover temporary file whose name begins with a
// dot would also be seen.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

}  // namespace

class TestWorkbook : public QObject {
  Q_OBJECT
 private slots:
  void textsStayTextsAndNumbersAreNumbers() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    TXlsxWorkbookWriter writer;
    writer.Create(Bytes(path));
    // Three column widths and one frozen heading row; both are read back at the end of the test.
    writer.AddSheet({{6, 40, 12}, 1});
    // The texts look like formulas, signed numbers, numbers with leading zeros or an exponent, and
    // escapes. The literal is split after \x01 because a hex escape takes every hex digit that
    // follows, and the "c" of "ctl" is one.
    const std::vector<TCell> rows[] = {
        {Text("No"), Text("File Fullpath"), Text("File Size")},
        {Number(1), Text("=HYPERLINK(\"x\")"), Text("0 Byte")},
        {Number(2), Text("+1"), Text("-1")},
        {Number(12345678), Text("@SUM(A1:A2)"), Text("0123")},
        {Number(3), Text(""), Text("1.5E3")},
        {Number(4), Text("/data/\xEB\xB3\xB4\xEA\xB3\xA0\xEC\x84\x9C.txt"),
         Text(" lead and trail ")},
        {Number(5),
         Text("bad\xFF\xC3"
              ".txt"),
         Text("a_x0041_b")},
        {Number(6),
         Text("tab\there\x01"
              "ctl"),
         Text("\xED\xA0\x80"
              "surrogate")},
    };
    for (const auto& row : rows) writer.WriteRow(row);
    writer.Close();

    // Close must leave the workbook alone in its folder, with no working file beside it.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("book.xlsx")});
    QString error;
    const auto book = ReadWorkbook(path, &error);
    QVERIFY2(book, qPrintable(error));
    // Texts are stored in the sheet itself, which is why the cells below have the type inlineStr
    // and no shared string table exists.
    QVERIFY(!book->Parts.contains(QStringLiteral("xl/sharedStrings.xml")));
    QCOMPARE(book->Sheets.size(), 1);
    const TReadSheet& sheet = book->Sheets[0];
    // Shown() marks a number with "#", so the number 1 reads "#1" while the text "0123" stays
    // bare. Each byte that is not valid UTF-8 gives its own U+FFFD: two for \xFF\xC3, three for
    // the encoded surrogate \xED\xA0\x80.
    const QList<QStringList> expected = {
        {"No", "File Fullpath", "File Size"},
        {"#1", "=HYPERLINK(\"x\")", "0 Byte"},
        {"#2", "+1", "-1"},
        {"#12345678", "@SUM(A1:A2)", "0123"},
        {"#3", "", "1.5E3"},
        {"#4", QStringLiteral("/data/보고서.txt"), " lead and trail "},
        {"#5", QStringLiteral("bad\uFFFD\uFFFD.txt"), "a_x0041_b"},
        {"#6", QStringLiteral("tab\there\u0001ctl"), QStringLiteral("\uFFFD\uFFFD\uFFFDsurrogate")},
    };
    QCOMPARE(sheet.Shown(), expected);
    for (const auto& row : sheet.Rows)
      for (const TReadCell& cell : row) {
        QVERIFY(!cell.HasFormula);
        if (cell.Present) QVERIFY(cell.Type == u"inlineStr" || cell.Type.isEmpty());
      }
    QVERIFY(!sheet.Rows[4][1].Present);  // an empty text is an empty cell
    QCOMPARE(sheet.FrozenRows, 1);
    QCOMPARE(sheet.ColumnWidths.size(), 3);
    // Widths of 40 and 6 were asked for; only their order is compared, not the exact stored
    // values.
    QVERIFY(sheet.ColumnWidths[1] > sheet.ColumnWidths[0]);
  }

  void sheetsComeInOrder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.xlsx"));
    TXlsxWorkbookWriter writer;
    // 1,048,576 is the row limit of a sheet in the .xlsx format.
    QCOMPARE(writer.RowsPerSheet(), int64_t{1048576});
    writer.Create(Bytes(path));
    for (const char* name : {"first", "second"}) {
      // Rows go to the sheet added last. The empty layout freezes nothing, which the last check
      // reads back as 0.
      writer.AddSheet({});
      writer.WriteRow(std::vector<TCell>{Text("head")});
      writer.WriteRow(std::vector<TCell>{Text(name)});
    }
    writer.Close();
    const auto book = ReadWorkbook(path);
    QVERIFY(book);
    QCOMPARE(book->Sheets.size(), 2);
    QCOMPARE(book->Sheets[0].Name, QStringLiteral("Sheet1"));
    QCOMPARE(book->Sheets[1].Name, QStringLiteral("Sheet2"));
    QCOMPARE(book->Sheets[0].Shown(), (QList<QStringList>{{"head"}, {"first"}}));
    QCOMPARE(book->Sheets[1].Shown(), (QList<QStringList>{{"head"}, {"second"}}));
    QCOMPARE(book->Sheets[1].FrozenRows, 0);
  }

  void aCellHoldsAtMost32767Characters() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    std::string longText;
    // Three bytes for each character, 120,000 in all: the limit must count characters, and the cut
    // must not split one.
    for (int i = 0; i < 40000; ++i) longText += "\xEA\xB0\x80";  // 가
    TXlsxWorkbookWriter writer;
    writer.Create(Bytes(path));
    writer.AddSheet({});
    // In the second text the letters alone fill the cell, so the "_x0041_" after them must vanish
    // whole, with no part of its escape left behind.
    writer.WriteRow(std::vector<TCell>{Text(longText), Text(std::string(32767, 'a') + "_x0041_")});
    writer.Close();
    const auto book = ReadWorkbook(path);
    QVERIFY(book);
    QCOMPARE(book->Sheets[0].Rows[0][0].Text, QString(32767, QChar(0xAC00)));
    QCOMPARE(book->Sheets[0].Rows[0][1].Text, QString(32767, QLatin1Char('a')));
  }

  // libxlsxwriter counts the characters of the text it is given, where the
  // escape of a literal "_" is seven: the cut leaves room for that, so a
  // long text holding "_xHHHH_" still gives its cell instead of failing the
  // whole workbook.
  void escapesCountAsTheLibraryCountsThem() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("escapes.xlsx"));
    std::string units;  // "_x0041_x0041..._x0041_", 16,387 characters
    for (int i = 0; i < 2731; ++i) units += "_x0041";
    units += "_";
    TXlsxWorkbookWriter writer;
    writer.Create(Bytes(path));
    writer.AddSheet({});
    writer.WriteRow(std::vector<TCell>{Text("_x0041_" + std::string(40000, 'a')), Text(units),
                                       Text("_x0041_" + std::string(32760, 'a'))});
    writer.Close();
    const auto book = ReadWorkbook(path);
    QVERIFY(book);
    const auto& row = book->Sheets[0].Rows[0];
    // 7 for the escape, 6 for "x0041_", the rest of the 32,767 for the letters.
    QCOMPARE(row[0].Text, QStringLiteral("_x0041_") + QString(32767 - 13, QLatin1Char('a')));
    // Each "_x0041" costs 12: 2,730 of them, and the escape of the next "_".
    QString cut;
    for (int i = 0; i < 2730; ++i) cut += QStringLiteral("_x0041");
    // 2,730 times 12 is 32,760, which leaves exactly the 7 that the escape of one more "_" needs.
    QCOMPARE(row[1].Text, cut + QStringLiteral("_"));
    // This text has 32,767 characters and would fit as it is, but its escape adds 6, so 6 of the
    // 32,760 letters are dropped.
    QCOMPARE(row[2].Text, QStringLiteral("_x0041_") + QString(32754, QLatin1Char('a')));

    std::string scratch;
    // 7 + 32,754 is 32,761 characters; with the 6 added by the escape it reaches 32,767, the
    // longest text that still fits.
    const std::string exact = "_x0041_" + std::string(32754, 'a');
    QCOMPARE(XlsxCellText(exact, scratch).size(), exact.size() + 6);  // nothing cut
  }

  // A NUL would end the text where libxlsxwriter takes it as a C string; it
  // shows as U+FFFD, like the other characters a cell cannot hold, and the
  // rest of the text stays.
  void aNulInATextShowsAndCutsNothing() {
    std::string scratch;
    // The length is given because a plain C string would end at the NUL, after "Bin".
    const std::string word("Bin\0ary", 7);
    QCOMPARE(std::string(XlsxCellText(word, scratch)), std::string("Bin\xEF\xBF\xBD"
                                                                   "ary"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nul.xlsx"));
    TXlsxWorkbookWriter writer;
    writer.Create(Bytes(path));
    writer.AddSheet({});
    // A text holding nothing but a NUL is not an empty text: it must give a cell with one U+FFFD.
    writer.WriteRow(std::vector<TCell>{Text(word), Text(std::string("\0", 1))});
    writer.Close();
    const auto book = ReadWorkbook(path);
    QVERIFY(book);
    QCOMPARE(book->Sheets[0].Rows[0][0].Text, QStringLiteral("Bin\uFFFDary"));
    QCOMPARE(book->Sheets[0].Rows[0][1].Text, QStringLiteral("\uFFFD"));
  }

  void cellTextNeedsNoCopyWhenItIsPlain() {
    std::string scratch;
    const std::string plain = "/data/a.txt";
    QCOMPARE(XlsxCellText(plain, scratch).data(), plain.data());
    QCOMPARE(std::string(XlsxCellText("a_b", scratch)), std::string("a_b"));
    // Lowercase hex digits make an escape as well, so the first "_" is written as _x005F_. The
    // lone "_" in "a_b" above needs nothing.
    QCOMPARE(std::string(XlsxCellText("a_x00ff_b", scratch)), std::string("a_x005F_x00ff_b"));
    // An overlong encoding is invalid UTF-8, and each of its two bytes is replaced.
    QCOMPARE(std::string(XlsxCellText("\xC0\xAF", scratch)),
             std::string("\xEF\xBF\xBD\xEF\xBF\xBD"));
    // These bytes are well-formed UTF-8 for U+FFFE, but XML does not allow that character, so its
    // three bytes are replaced one by one.
    QCOMPARE(std::string(XlsxCellText("\xEF\xBF\xBE", scratch)),
             std::string("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"));
    // A character beyond U+FFFF is valid and passes unchanged.
    QCOMPARE(std::string(XlsxCellText("\xF0\x9F\x98\x80", scratch)),
             std::string("\xF0\x9F\x98\x80"));
  }

  void aFailedCloseLeavesNothing() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(folder));
    TXlsxWorkbookWriter writer;
    writer.Create(Bytes(folder + QStringLiteral("/book.xlsx")));
    writer.AddSheet({});
    writer.WriteRow(std::vector<TCell>{Text("x")});
    // The folder goes after the row is written and before Close, so Close has nowhere to put the
    // workbook and must throw.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY_THROWS_EXCEPTION(EWorkbookError, writer.Close());
    // The failed Close must not create the folder again, nor leave anything in its parent.
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(Entries(dir.path()).isEmpty());
  }

  void anUnclosedWorkbookLeavesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    {
      // The inner scope destroys the writer without a Close, so the folder is looked at only after
      // the destructor has run.
      TXlsxWorkbookWriter writer;
      writer.Create(Bytes(path));
      writer.AddSheet({{10}, 1});
      for (int i = 0; i < 1000; ++i) writer.WriteRow(std::vector<TCell>{Number(i), Text("row")});
    }
    QVERIFY(Entries(dir.path()).isEmpty());
  }
};

EXTSCAN_TEST_MAIN(TestWorkbook)
#include "WorkbookTests.moc"

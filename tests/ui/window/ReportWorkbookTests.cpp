// The workbooks the two report commands write, read back cell by cell: the
// example's rows, where the file goes and who gets it, extension-less and
// formula-like names, the sheet spill, and the progress dialog with its
// Cancel (nothing left behind, the window usable again).
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "dialogs/ReportProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "report/Reports.h"
#include "ui/support/Fakes.h"
#include "ui/support/ReportHelpers.h"
#include "ui/support/TestMain.h"
#include "ui/support/XlsxRead.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Runs the report commands on small folders and compares the workbook they hand on with the
// catalogue it came from. The path is files on disk, scan, DsInfo, writer, then the Target the
// recording launcher got, which HandedWorkbook reads back into sheets. In the expected rows a
// leading # marks a number cell, so "#2" is the number 2 and "1.6" is text. Two cases put a hooked
// writer in between, to shrink the sheet or to hold a row while the progress dialog is tested; the
// last one uses that dialog without a window.
const QStringList kAllHeader = {"No",        "File Extention", "File Count", "All File Size",
                                "File Type", "File Fullpath",  "File Size"};
// This report splits the size into a number and a unit column, where the other one has a single
// text such as "1.6 KB". The lengths of the two lists, 7 and 6, are the widths passed to Shown.
const QStringList kExtHeader = {
    "No", "File Extention", "File Count", "All File Size", "All File Size Unit", "File Type"};

// Hidden and system entries count too, so a leftover dot file, socket or broken link is noticed.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

// The index follows the group's scan order, and the name is in the form the report shows.
QString Path(const THExtInfo* group, int i) { return DisplayName(group->Items(i)->FullPath()); }

// The size text of a file of the example.
QString SizeOf(const QString& path) {
  // Fits the two .txt files only; c.log is empty and its "0 Byte" is written out where it is
  // expected.
  return path.endsWith(QStringLiteral("/a.txt")) ? QStringLiteral("1.5 KB")
                                                 : QStringLiteral("100 Byte");
}

}  // namespace

// The workbooks stay on disk after a hand-off, so tmp_ is emptied after each data row while the
// fixture and the window are made anew.
class TestReportWorkbooks : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;  // TMPDIR for every report of this test

  // The one workbook the last hand-off got, read back.
  TReadWorkbook HandedWorkbook(const TWindowFixture& fx) {
    // A failing QCOMPARE does a plain return, which a function with a result cannot contain, so
    // the checks sit in a lambda. They expect exactly one hand-off since Calls was last empty.
    [&] {
      QCOMPARE(fx.Launcher.Calls.size(), size_t{1});
      QCOMPARE(fx.Launcher.Calls[0].Role, TProgramRole::Spreadsheet);
    }();
    const QString path =
        QFile::decodeName(QByteArray::fromStdString(fx.Launcher.Calls.back().Target));
    QString error;
    auto book = ReadWorkbook(path, &error);
    if (!book) qWarning() << "cannot read" << path << error;
    // An unreadable file gives a workbook without sheets, so a caller comparing Sheets.size()
    // fails there, with the reason already in the log.
    return book.value_or(TReadWorkbook{});
  }

 private slots:
  void init() { ResetKeyboardModifiers(); }
  void initTestCase() { QVERIFY(UseAsTempDir(tmp_)); }
  void cleanup() { CleanUpAfterReportTest(tmp_); }

  void allFilesReportOfTheExample() {
    TWindowFixture fx;
    auto w = AnalyseExample(fx);
    bool dialogSeen = false;  // a quick report shows no dialog
    QTimer watcher;
    // The click below returns only when the report is done, so a timer has to look for the dialog
    // in the meantime.
    connect(&watcher, &QTimer::timeout, [&] {
      if (auto* d = w->findChild<TReportProgressDialog*>(); d && d->isVisible()) dialogSeen = true;
    });
    watcher.start(1);
    QTest::mouseClick(w->btnExcelAll, Qt::LeftButton);
    watcher.stop();
    QVERIFY(!dialogSeen);
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    // The program was looked for first, then got the file.
    QCOMPARE(fx.Launcher.Finds,
             (std::vector<TRecordingLauncher::TCall>{{TProgramRole::Spreadsheet, ""}}));
    const TReadWorkbook book = HandedWorkbook(fx);
    QCOMPARE(book.Sheets.size(), 1);
    // Groups are sorted by extension: .log is item 0 and .txt item 1.
    const THExtInfo* txt = w->DsInfo->Items(1);
    // One row per file, with the group's columns repeated: .txt has 1.5 KB and 100 Byte, so both
    // its rows say 1.6 KB. The order of the two files comes from the scan and is not fixed, so it
    // is read from the catalogue; the set comparison below pins down which files they are.
    const QList<QStringList> expected = {
        kAllHeader,
        {"#1", ".log", "#1", "0 Byte", "", fx.Root() + "/c.log", "0 Byte"},
        {"#2", ".txt", "#2", "1.6 KB", "ASCII", Path(txt, 0), SizeOf(Path(txt, 0))},
        {"#2", ".txt", "#2", "1.6 KB", "ASCII", Path(txt, 1), SizeOf(Path(txt, 1))},
    };
    QCOMPARE(book.Sheets[0].Shown(7), expected);
    QCOMPARE(QSet<QString>({Path(txt, 0), Path(txt, 1)}),
             QSet<QString>({fx.Root() + "/a.txt", fx.Root() + "/b.txt"}));
    // No and File Count are numbers, the size texts text.
    const TReadCell& count = book.Sheets[0].Rows[2][2];
    // In a sheet's XML a cell without a type is a number; inlineStr is text kept in the cell
    // itself.
    QVERIFY(count.Type.isEmpty());
    QCOMPARE(book.Sheets[0].Rows[2][3].Type, QStringLiteral("inlineStr"));
    QCOMPARE(book.Sheets[0].FrozenRows, 1);
    QCOMPARE(book.Sheets[0].ColumnWidths.size(), 7);
    QVERIFY(book.Sheets[0].ColumnWidths[5] > 40);
  }

  void perExtensionReportOfTheExample() {
    TWindowFixture fx;
    auto w = AnalyseExample(fx);
    QTest::mouseClick(w->btnExcelExt, Qt::LeftButton);
    QVERIFY(fx.Messages.Shown.isEmpty());
    const TReadWorkbook book = HandedWorkbook(fx);
    QCOMPARE(book.Sheets.size(), 1);
    // One row per extension and none per file. The size is text even in its own column, hence no #
    // before 1.6.
    const QList<QStringList> expected = {
        kExtHeader,
        {"#1", ".log", "#1", "0", "Byte", ""},
        {"#2", ".txt", "#2", "1.6", "KB", "ASCII"},
    };
    QCOMPARE(book.Sheets[0].Shown(6), expected);
    QCOMPARE(book.Sheets[0].FrozenRows, 1);
  }

  void theFileGoesToAFreshPrivateFolderAndEachRunMakesItsOwn() {
    TWindowFixture fx;
    auto w = AnalyseExample(fx);
    w->aExcelAll->trigger();
    // A copy, since later runs add to Calls and may move its elements.
    const std::string first = fx.Launcher.Calls.at(0).Target;
    QFile firstFile(QFile::decodeName(QByteArray::fromStdString(first)));
    QVERIFY(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    firstFile.close();
    w->aExcelAll->trigger();
    w->aExcelExt->trigger();
    QCOMPARE(fx.Launcher.Calls.size(), size_t{3});
    QSet<QString> folders;
    for (const auto& call : fx.Launcher.Calls) {
      const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(call.Target)));
      QVERIFY(file.isFile());
      QCOMPARE(file.dir().dirName().left(8), QStringLiteral("extscan-"));
      // The report's folder lies directly in TMPDIR, not deeper.
      QCOMPARE(QFileInfo(file.dir().path()).dir().path(), tmp_.path());
      QCOMPARE(Entries(file.dir().path()),
               QStringList{file.fileName()});  // nothing else left there
      struct stat st;
      QCOMPARE(::stat(QFile::encodeName(file.dir().path()).constData(), &st), 0);
      // The mask keeps the setuid, setgid and sticky bits as well, so the mode must be exactly
      // read, write and search for the owner.
      QCOMPARE(st.st_mode & 07777, 0700u);
      folders.insert(file.dir().path());
    }
    // The set drops duplicates, so 3 means that no two runs shared a folder.
    QCOMPARE(folders.size(), 3);
    // The name carries the time only to the second, so two quick runs can get the same one; their
    // separate folders keep the files apart.
    const QRegularExpression allName(QStringLiteral("^extscan-all-\\d{8}-\\d{6}\\.xlsx$"));
    const QRegularExpression extName(QStringLiteral("^extscan-ext-\\d{8}-\\d{6}\\.xlsx$"));
    QVERIFY(allName.match(QFileInfo(QString::fromStdString(fx.Launcher.Calls[0].Target)).fileName())
                .hasMatch());
    QVERIFY(allName.match(QFileInfo(QString::fromStdString(fx.Launcher.Calls[1].Target)).fileName())
                .hasMatch());
    QVERIFY(extName.match(QFileInfo(QString::fromStdString(fx.Launcher.Calls[2].Target)).fileName())
                .hasMatch());
    // The first workbook is untouched by the later runs.
    QVERIFY(firstFile.open(QIODevice::ReadOnly));
    QCOMPARE(firstFile.readAll(), firstBytes);
  }

  // Neither Makefile nor the =HYPERLINK name has a dot, so both fall under the empty extension: 2
  // files, 10 + 1 = 11 Byte. That key sorts before .csv, which gives rows 1 and 2 to it and row 3
  // to +1.csv.
  void emptyExtensionAndFormulaLikeNames() {
    TWindowFixture fx;
    fx.MakeFile("Makefile", 10);
    fx.MakeFile("=HYPERLINK(\"x\")", 1);
    fx.MakeFile("+1.csv", 2);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->aExcelAll->trigger();
    const TReadWorkbook book = HandedWorkbook(fx);
    QCOMPARE(book.Sheets.size(), 1);
    const QList<QStringList> rows = book.Sheets[0].Shown(7);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1].mid(0, 5), (QStringList{"#1", "", "#2", "11 Byte", ""}));
    QCOMPARE(rows[2].mid(0, 5), (QStringList{"#1", "", "#2", "11 Byte", ""}));
    // Compared as a set because the scan order of the two files is not fixed.
    QCOMPARE(QSet<QString>({rows[1][5], rows[2][5]}),
             QSet<QString>({fx.Root() + "/Makefile", fx.Root() + "/=HYPERLINK(\"x\")"}));
    QCOMPARE(rows[3],
             (QStringList{"#2", ".csv", "#1", "2 Byte", "", fx.Root() + "/+1.csv", "2 Byte"}));
    for (const auto& row : book.Sheets[0].Rows)
      for (const TReadCell& cell : row) QVERIFY(!cell.HasFormula);
    QVERIFY(!book.Sheets[0].Rows[1][1].Present);  // the empty key: an empty cell

    // HandedWorkbook accepts exactly one recorded hand-off, so the first is dropped before the
    // second report.
    fx.Launcher.Calls.clear();
    w->aExcelExt->trigger();
    const TReadWorkbook ext = HandedWorkbook(fx);
    QCOMPARE(ext.Sheets[0].Shown(6)[1], (QStringList{"#1", "", "#2", "11", "Byte", ""}));
  }

  // A word loaded from a hand-edited library may hold a NUL: the cell shows
  // it as U+FFFD and keeps the text after it.
  void aWordWithANulFromTheLibraryIsNotCut() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 1);
    // The length is given because a QByteArray made from a plain C string would end at the NUL; 50
    // counts the bytes up to the last line break. It must change with the text.
    fx.WriteSettings(QByteArray("[GENERAL]\r\nAUTOLOADLIB=1\r\n[EXTLIB]\r\n.txt=Bin\0ary\r\n", 50));
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    // The catalogue holds the word whole, 3 + 1 + 3 bytes; the NUL is replaced only on the way
    // into the cell.
    QCOMPARE(w->DsInfo->Items(0)->FileType, std::string("Bin\0ary", 7));
    w->aExcelExt->trigger();
    const TReadWorkbook book = HandedWorkbook(fx);
    // value(1) gives an empty list when the row is absent, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(book.Sheets[0].Shown(6).value(1),
             (QStringList{"#1", ".txt", "#1", "1", "Byte", QStringLiteral("Bin\uFFFDary")}));
  }

  void aFullSheetSpillsOntoTheNextOne() {
    TWindowFixture fx;
    for (int i = 0; i < 5; ++i) fx.MakeFile(QStringLiteral("f%1.dat").arg(i), i);
    // The limit counts the header, so 3 leaves two data rows per sheet: five files fill sheets of
    // 2, 2 and 1, that is 3, 3 and 2 rows with headers.
    UseHookedWriter(fx, [](THookedWriter& writer) { writer.Limit = 3; });
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->aExcelAll->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    const TReadWorkbook book = HandedWorkbook(fx);
    QCOMPARE(book.Sheets.size(), 3);
    QStringList paths;
    for (const TReadSheet& sheet : book.Sheets) {
      QCOMPARE(sheet.Shown().first(), kAllHeader);
      QCOMPARE(sheet.FrozenRows, 1);
      // Starts at 1 to skip the header each sheet repeats; column 5 is the full path.
      for (qsizetype r = 1; r < sheet.Rows.size(); ++r) paths << sheet.Shown()[r][5];
    }
    QCOMPARE(book.Sheets[0].Rows.size(), 3);
    QCOMPARE(book.Sheets[1].Rows.size(), 3);
    QCOMPARE(book.Sheets[2].Rows.size(), 2);
    QStringList inScanOrder;
    for (int i = 0; i < 5; ++i) inScanOrder << Path(w->DsInfo->Items(0), i);
    // No file is lost, doubled or moved where one sheet ends and the next begins.
    QCOMPARE(paths, inScanOrder);
  }

  void cancelRemovesTheUnfinishedFile_data() {
    QTest::addColumn<bool>("useEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
  }
  void cancelRemovesTheUnfinishedFile() {
    QFETCH(bool, useEscape);
    TWindowFixture fx;
    for (int i = 0; i < 1200; ++i) fx.MakeFile(QStringLiteral("f%1.dat").arg(i), 1);
    // Without a delay the dialog comes up while the writer is held at row 3.
    fx.ProgressDelayMs = 0;
    // Row 3 (header and two data rows written) waits until the test lets go.
    std::atomic<bool> release{false};
    // Counts rows begun after the release. Atomic, like release, because the hook runs on the
    // writer's thread while the test reads it on the window's.
    std::atomic<int> rowsAfterRelease{0};
    UseHookedWriter(fx, [&](THookedWriter& writer) {
      writer.OnRow = [&](int row) {
        if (release) ++rowsAfterRelease;
        // The deadline ends the wait if the driver never reaches its steps, so the test fails
        // instead of hanging.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (row == 3 && !release && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      };
    });
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    // A scan would change the number of lines in the memo, so this count tells later whether one
    // ran.
    const int lines = w->Memo1->blockCount();

    // The driver only notes what it sees, and the checks follow after the run: a QVERIFY failing
    // inside the timer callback would return before release is set and leave the writer waiting.
    struct TSeen {
      bool Dialog = false, Modal = false, WaitCursor = false;
      QString Title, Rows, Elapsed;
      bool CloseRefused = false, ScanRefused = false, SecondReportRefused = false;
      QString CancelText;
    } seen;
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = w->findChild<TReportProgressDialog*>();
      if (!dialog || !dialog->isVisible()) return;
      // Refreshed by hand, so the label does not depend on when the dialog next updates itself.
      // Rows count from 0 with the header first; with row 3 held, two data rows are written and
      // the label says 2 of 1,200.
      dialog->Refresh();
      if (!dialog->lblRows->text().contains(QStringLiteral("2 / 1,200"))) return;
      // Stopped before the steps, so they run once even if one of them lets events through.
      driver.stop();
      seen.Dialog = true;
      seen.Modal = dialog->isModal() && QApplication::activeModalWidget() == dialog;
      seen.WaitCursor = QApplication::overrideCursor() != nullptr;
      seen.Title = dialog->windowTitle();
      seen.Rows = dialog->lblRows->text();
      seen.Elapsed = dialog->lblElapsed->text();
      seen.CloseRefused = !w->close() && w->isVisible();
      QTest::mouseClick(w->btnFindExt, Qt::LeftButton);
      seen.ScanRefused = w->Memo1->blockCount() == lines;
      // A trigger from code is not held back by a modal dialog, so the command itself has to
      // refuse. Finds then still holds just the lookup of the running report.
      w->aExcelExt->trigger();
      seen.SecondReportRefused = fx.Launcher.Finds.size() == 1;
      if (useEscape)
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
      // Read while row 3 is still held, so the dialog is sure to be there. The release comes last,
      // which means the writer meets the cancel request at its next row.
      seen.CancelText = dialog->btnCancel->text();
      release = true;
    });
    driver.start();
    // Returns only when the cancelled report is over; the driver does its steps meanwhile.
    QTest::mouseClick(w->btnExcelAll, Qt::LeftButton);

    QVERIFY(seen.Dialog);
    QVERIFY(seen.Modal);
    QVERIFY(seen.WaitCursor);
    QCOMPARE(seen.Title, QStringLiteral("Excel 보고서 작성 중"));
    QCOMPARE(seen.Rows, QStringLiteral("기록한 행: 2 / 1,200"));
    QVERIFY(seen.Elapsed.startsWith(QStringLiteral("경과 시간: 0:0")));
    QCOMPARE(seen.CancelText, QStringLiteral("취소하는 중입니다..."));
    QVERIFY(seen.CloseRefused);
    QVERIFY(seen.ScanRefused);
    QVERIFY(seen.SecondReportRefused);
    // The writer stopped at once: at most the row in hand went on.
    QVERIFY(rowsAfterRelease <= 1);
    QVERIFY(fx.Launcher.Calls.empty());
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!w->findChild<TReportProgressDialog*>());
    QVERIFY(ReportFolders(tmp_.path()).isEmpty());
    // The window works again.
    w->aExcelAll->trigger();
    // The hook is still in place, but release stays true, so row 3 no longer waits. This run adds
    // to rowsAfterRelease, which is why that count is checked before it.
    QCOMPARE(fx.Launcher.Calls.size(), size_t{1});
    // 1,200 files and the header.
    QCOMPARE(HandedWorkbook(fx).Sheets[0].Rows.size(), 1201);
  }

  void progressDialogTexts() {
    // The dialog reads this object at each Refresh, so it is declared first and outlives the
    // dialog.
    TReportProgress progress;
    TReportProgressDialog dialog(progress, 5000, nullptr);
    progress.RowsWritten = 1234;
    dialog.Refresh();
    QCOMPARE(dialog.lblRows->text(), QStringLiteral("기록한 행: 1,234 / 5,000"));
    QCOMPARE(dialog.lblElapsed->text(), QStringLiteral("경과 시간: 0:00"));
    // Once the rows written reach the total, the label turns from counting to saving.
    progress.RowsWritten = 5000;
    dialog.Refresh();
    QCOMPARE(dialog.lblRows->text(), QStringLiteral("파일을 저장하는 중입니다..."));
    QCOMPARE(dialog.btnCancel->text(), QStringLiteral("취소"));
    QSignalSpy cancelled(&dialog, &TReportProgressDialog::cancelRequested);
    // Esc in a QDialog ends in reject too. The first call asks for the cancel and turns the button
    // off; the second sends no further signal.
    dialog.reject();
    dialog.reject();
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!dialog.btnCancel->isEnabled());
  }
};

EXTSCAN_TEST_MAIN(TestReportWorkbooks)
#include "ReportWorkbookTests.moc"

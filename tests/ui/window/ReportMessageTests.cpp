// The two report commands in the window, up to the point where a workbook
// would be handed on: the messages before any file is written (no analysis,
// nothing to report), no spreadsheet program or one that cannot start, and
// write errors, each leaving no file behind and the cursor as it was.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/StderrCapture.h"
#include "model/HCoreClasses.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/ReportHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// The expected texts are compared character for character with what the window shows. The third
// one also stands as the first line of the warnings for a failed start and a failed write, so
// those tests build on it.
const QString kRunAnalysisFirst = QStringLiteral("확장자 분석을 실행 하십시오.");
const QString kNoData = QStringLiteral("Excel로 변환할 자료가 없습니다.");
const QString kNotInstalled = QStringLiteral("Excel이 설치되어 있지 않습니다.");

}  // namespace

// Each data row builds its own fixture and window, but all rows share one temporary folder. A test
// proves that no report was left behind by finding no report folder in it, which holds only if
// every earlier row left it empty too.
class TestReportMessages : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;  // TMPDIR for every report of this test

  QAction* Action(TExtViewForm& w, bool all) { return all ? w.aExcelAll : w.aExcelExt; }

 private slots:
  void init() { ResetKeyboardModifiers(); }
  // Qt runs this once before the first test and skips all tests if it fails, so no report is then
  // written outside the folder being checked.
  void initTestCase() { QVERIFY(UseAsTempDir(tmp_)); }
  // Runs after every data row, also after a failed one, so that one row's remains do not fail the
  // next.
  void cleanup() { CleanUpAfterReportTest(tmp_); }

  // The three tests below that need just this column call this function from their own data
  // functions; the rows go into the table of whichever test is running.
  void withoutAnalysisOnlyAsks_data() {
    QTest::addColumn<bool>("all");
    QTest::newRow("Excel-ALL") << true;
    QTest::newRow("Excel-Ext") << false;
  }
  void withoutAnalysisOnlyAsks() {
    QFETCH(bool, all);
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    QTest::mouseClick(all ? w->btnExcelAll : w->btnExcelExt, Qt::LeftButton);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Confirmation);
    QCOMPARE(fx.Messages.Shown[0].Message.Title, QStringLiteral("Confirm"));
    QCOMPARE(fx.Messages.Shown[0].Message.Text, kRunAnalysisFirst);
    QVERIFY(!fx.Messages.Shown[0].WaitCursorShown);
    // The missing analysis is noticed before a spreadsheet program is even looked for.
    QVERIFY(fx.Launcher.Finds.empty());
    QVERIFY(ReportFolders(tmp_.path()).isEmpty());
  }

  void emptyCatalogueHasNoData_data() { withoutAnalysisOnlyAsks_data(); }
  void emptyCatalogueHasNoData() {
    QFETCH(bool, all);
    TWindowFixture fx;
    // A folder holding only a subfolder gives an analysis that exists but has no groups, which
    // must lead to a different message than no analysis at all.
    fx.MakeDir("empty/sub");
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root() + "/empty");
    w->aFindExt->trigger();
    QCOMPARE(w->DsInfo->Count(), 0);
    Action(*w, all)->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Confirmation);
    QCOMPARE(fx.Messages.Shown[0].Message.Text, kNoData);
    QVERIFY(fx.Launcher.Finds.empty());
    QVERIFY(fx.Launcher.Calls.empty());
    QVERIFY(ReportFolders(tmp_.path()).isEmpty());
  }

  void noSpreadsheetProgramWritesNothing_data() { withoutAnalysisOnlyAsks_data(); }
  void noSpreadsheetProgramWritesNothing() {
    QFETCH(bool, all);
    TWindowFixture fx;
    bool writerMade = false;
    fx.WorkbookWriter = [&writerMade] {
      writerMade = true;
      return std::make_unique<TXlsxWorkbookWriter>();
    };
    auto w = AnalyseExample(fx);
    fx.Launcher.Missing.insert(TProgramRole::Spreadsheet);
    Action(*w, all)->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Warning);
    QCOMPARE(fx.Messages.Shown[0].Message.Title, QStringLiteral("Warning"));
    QCOMPARE(fx.Messages.Shown[0].Message.Text, kNotInstalled);
    QVERIFY(!fx.Messages.Shown[0].WaitCursorShown);
    // One lookup, and its failure ends the command before a writer is created.
    QCOMPARE(fx.Launcher.Finds.size(), size_t{1});
    QVERIFY(fx.Launcher.Calls.empty());
    QVERIFY(!writerMade);
    QVERIFY(ReportFolders(tmp_.path()).isEmpty());
  }

  void programThatCannotStartLeavesNoFile_data() { withoutAnalysisOnlyAsks_data(); }
  void programThatCannotStartLeavesNoFile() {
    QFETCH(bool, all);
    TWindowFixture fx;
    auto w = AnalyseExample(fx);
    // Unlike a missing program, a failing one is found and its start attempted, so the launcher
    // records one call.
    fx.Launcher.Failing.insert(TProgramRole::Spreadsheet);
    Action(*w, all)->trigger();
    QCOMPARE(fx.Launcher.Calls.size(), size_t{1});
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Warning);
    // Below the one warning, why: the program and its reason.
    QCOMPARE(fx.Messages.Shown[0].Message.Text,
             kNotInstalled +
                 QStringLiteral("\nfake-program 프로그램을 시작할 수 없습니다: no such file"));
    QVERIFY(!fx.Messages.Shown[0].WaitCursorShown);
    QVERIFY(ReportFolders(tmp_.path()).isEmpty());
    // The window goes on as before.
    fx.Launcher.Failing.clear();
    // The fake's records add up over both runs: calls go from 1 to 2, while the messages stay at 1
    // because the second run succeeds silently.
    Action(*w, all)->trigger();
    QCOMPARE(fx.Launcher.Calls.size(), size_t{2});
    QCOMPARE(fx.Messages.Shown.size(), 1);
  }

  void aWriteErrorLeavesNoFile_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("removeFolder");
    QTest::newRow("Excel-ALL, disk full") << true << false;
    QTest::newRow("Excel-Ext, disk full") << false << false;
    QTest::newRow("Excel-ALL, folder gone") << true << true;
    QTest::newRow("Excel-Ext, folder gone") << false << true;
  }
  void aWriteErrorLeavesNoFile() {
    QFETCH(bool, all);
    QFETCH(bool, removeFolder);
    TWindowFixture fx;
    const QString base = tmp_.path();
    // The values are captured by copy, and the row hook takes its own copy of the path, because it
    // is stored in the writer and runs after this function has returned.
    UseHookedWriter(fx, [removeFolder, base](THookedWriter& writer) {
      if (!removeFolder) {
        writer.ThrowAtRow = 2;
        return;
      }
      // Somebody cleans the temporary folder while the report is written.
      writer.OnRow = [base](int row) {
        // Acts on row 1 only, when the report folder already exists and writing is still under
        // way.
        if (row != 1) return;
        for (const QString& name : ReportFolders(base)) QDir(base + "/" + name).removeRecursively();
      };
    });
    auto w = AnalyseExample(fx);
    // Starts after the analysis, so the captured text comes from the report command alone.
    TStderrCapture log;
    Action(*w, all)->trigger();
    const QString logged = QString::fromStdString(log.Text());
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Warning);
    // The one warning, and the writer's reason as its second line and in the
    // program's log.
    const QStringList lines = fx.Messages.Shown[0].Message.Text.split(QLatin1Char('\n'));
    // A wrong count ends the test here, which keeps the two indexed reads below within the list.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], kNotInstalled);
    if (removeFolder)
      QVERIFY2(lines[1].startsWith(QStringLiteral("cannot write ")), qPrintable(lines[1]));
    else
      QCOMPARE(lines[1], QStringLiteral("No space left on device"));
    // (libxlsxwriter may have written a line of its own before.)
    QVERIFY2(logged.endsWith("extscan: " + kNotInstalled + " (" + lines[1] + ")\n"),
             qPrintable(logged));
    QVERIFY(!fx.Messages.Shown[0].WaitCursorShown);
    QVERIFY(fx.Launcher.Calls.empty());
    QVERIFY(ReportFolders(tmp_.path()).isEmpty());
    // Both groups of the example analysis survive the failed report.
    QCOMPARE(w->DsInfo->Count(), 2);  // the result is still there
  }
};

EXTSCAN_TEST_MAIN(TestReportMessages)
#include "ReportMessageTests.moc"

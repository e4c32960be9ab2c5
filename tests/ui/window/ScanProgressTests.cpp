// The analysis run while its scan takes long: the progress dialog, its texts
// and its Cancel, and the partial result a cancelled scan leaves.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dialogs/ScanProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Drives the main window through runs whose scan is replaced or slowed, and checks what the user
// sees while a scan runs and after it is cancelled. The tests set the fixture's scan hook and
// dialog delay before the window is made, start a run, and let a QTimer act as the user while the
// call that started the run has not yet returned. Cancel and progress values cross between scan
// and window through the scan options. Two further tests use the dialog alone, without a window or
// a scan.
const QString kCancelled = QStringLiteral("검색이 취소되어 결과가 완전하지 않습니다.");

}  // namespace

class TestScanProgress : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this before each test function and each data row, so a modifier key left over
  // from one case cannot change the clicks of the next.
  void init() { ResetKeyboardModifiers(); }

  void cancelGivesThePartialResult_data() {
    QTest::addColumn<bool>("useEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
  }
  void cancelGivesThePartialResult() {
    QFETCH(bool, useEscape);
    TWindowFixture fx;
    MakeSmallTree(fx);
    fx.ProgressDelayMs = 0;
    std::atomic<bool> sawCancel{false};
    fx.Scan = [&sawCancel](THDsInfo& catalogue, const std::string& folder,
                           const TScanOptions& options) {
      catalogue.Scan(folder);
      options.Progress->Files = 1234;
      options.Progress->Folders = 56;
      options.Progress->CurrentFolder = catalogue.Store().AddFolder("/deep/folder/being/read");
      // The deadline keeps a cancel that never arrives from hanging the test: after 20 seconds the
      // loop ends, sawCancel stays false and the check after the run fails.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!options.Cancel->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      sawCancel = options.Cancel->load();
    };
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    const bool autoSave = w->cbxLibAutoSave->isChecked();

    // Filled in by the timer and checked after the run, because a failing QVERIFY inside the
    // lambda would return from the lambda alone and the test would go on.
    struct TSeen {
      bool Dialog = false, Modal = false, WaitCursor = false;
      QString Files, Folders, Folder, Title;
      bool BoxUnchanged = false;
      bool SecondRunRefused = false;
    } seen;
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = w->findChild<TScanProgressDialog*>();
      // Visibility alone is not enough: the dialog may be up before the scan has set its counters,
      // so the driver waits for a tick on which the label shows 1,234.
      if (!dialog || !dialog->isVisible() || !dialog->lblFiles->text().contains("1,234")) return;
      // Stopped first, so that the steps below run once even if they let further timer events
      // through.
      driver.stop();
      seen.Dialog = true;
      seen.Modal = dialog->isModal() || QApplication::activeModalWidget();
      seen.WaitCursor = QApplication::overrideCursor() != nullptr;
      seen.Files = dialog->lblFiles->text();
      seen.Folders = dialog->lblFolders->text();
      seen.Folder = dialog->lblFolder->text();
      seen.Title = dialog->windowTitle();
      // No command of the window reacts while the scan runs (closing does,
      // see the tests of long work).
      QTest::mouseClick(w->cbxLibAutoSave, Qt::LeftButton);
      seen.BoxUnchanged = w->cbxLibAutoSave->isChecked() == autoSave;
      // A run writes lines to the memo, so an unchanged line count right after the trigger means
      // that no second run began.
      const int lines = w->Memo1->blockCount();
      w->aFindExt->trigger();
      seen.SecondRunRefused = w->Memo1->blockCount() == lines;
      if (useEscape)
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    });
    // Has to be running before the click, which returns after the run is over; the checks below
    // rely on that.
    driver.start();
    QTest::mouseClick(w->btnFindExt, Qt::LeftButton);

    QVERIFY(seen.Dialog);
    QVERIFY(sawCancel);
    // Not modal: the window's own close request has to reach it.
    QVERIFY(!seen.Modal);
    QVERIFY(seen.WaitCursor);
    QCOMPARE(seen.Title, QStringLiteral("확장자 분석 중"));
    QCOMPARE(seen.Files, QStringLiteral("찾은 파일: 1,234개"));
    QCOMPARE(seen.Folders, QStringLiteral("찾은 폴더: 56개"));
    QCOMPARE(seen.Folder, QStringLiteral("/deep/folder/being/read"));
    QVERIFY(seen.BoxUnchanged);
    QVERIFY(seen.SecondRunRefused);

    QVERIFY(!w->IsScanning());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!w->findChild<TScanProgressDialog*>());
    QCOMPARE(w->ExtModel()->rowCount(), 4);  // what was found so far
    const QStringList lines = MemoLines(*w);
    // The five lines of an uncancelled run plus the notice of the cancellation, which comes last.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[2], QStringLiteral("총 파일의 갯수:        6개"));
    QVERIFY(lines[4].startsWith(QStringLiteral("소요시간은 ")));
    QCOMPARE(lines[5], kCancelled);
    // A cancelled run still stores its folder in the settings.
    QVERIFY(fx.ReadSettings().contains("LASTFIND="));
    QVERIFY(fx.Messages.Shown.isEmpty());
    // The window works again.
    QTest::mouseClick(w->btnExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
  }

  void quickScanShowsNoDialog() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    // The delay of 60 seconds far exceeds the scan, which the sleep stretches to at least 300 ms
    // so that the 10 ms watcher gets many chances to catch a dialog.
    fx.ProgressDelayMs = 60'000;
    fx.Scan = [](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      catalogue.Scan(folder, options);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    bool dialogSeen = false;
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, [&] {
      auto* dialog = w->findChild<TScanProgressDialog*>();
      dialogSeen = dialogSeen || (dialog && dialog->isVisible());
    });
    watcher.start();
    w->aFindExt->trigger();
    QVERIFY(!dialogSeen);
    QCOMPARE(MemoLines(*w).size(), 5);
    QCOMPARE(w->ExtModel()->rowCount(), 4);
  }

  void progressDialogTexts() {
    TScanProgress progress;
    // Declared before the dialog and so destroyed after it, which keeps the folder entry behind
    // CurrentFolder alive as long as the dialog may read it.
    THFileStore store;
    // 18 + 40 + 1 + 300 + 8 = 367 characters, all ASCII, so the byte length can be compared with
    // the length of the label's text.
    const std::string longPath =
        "/start of the path" + std::string(40, 'x') + "/" + std::string(300, 'y') + "/the end";
    progress.Files = 12345678;
    progress.Folders = 1000;
    progress.CurrentFolder = store.AddFolder(longPath);
    TScanProgressDialog dialog(progress, nullptr);
    dialog.Refresh();
    QCOMPARE(dialog.lblFiles->text(), QStringLiteral("찾은 파일: 12,345,678개"));
    QCOMPARE(dialog.lblFolders->text(), QStringLiteral("찾은 폴더: 1,000개"));
    // A long folder is cut in the middle, keeping its start and its end.
    const QString shown = dialog.lblFolder->text();
    QVERIFY(shown.size() < int(longPath.size()));
    QVERIFY(shown.startsWith(QStringLiteral("/start")));
    QVERIFY(shown.endsWith(QStringLiteral("the end")));
    QVERIFY(shown.contains(QChar(0x2026)));
    QCOMPARE(dialog.lblFolder->toolTip(), QString::fromStdString(longPath));
    // The prefix accepts 0:00 to 0:09, so a slow machine does not fail the test.
    QVERIFY(dialog.lblElapsed->text().startsWith(QStringLiteral("경과 시간: 0:0")));
    QCOMPARE(dialog.btnCancel->text(), QStringLiteral("취소"));
    // Cancelling asks once and keeps the dialog until the scan has ended.
    QSignalSpy cancelled(&dialog, &TScanProgressDialog::cancelRequested);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    // Two Esc presses and a close request give one signal: the first asks, the later ones are
    // swallowed.
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.btnCancel->isEnabled());
    QCOMPARE(dialog.btnCancel->text(), QStringLiteral("취소하는 중입니다..."));
  }

  // Milliseconds are cut, not rounded: 59,999 gives 59 seconds. Minutes get a leading zero once
  // there are hours: 7,507,000 ms is 7,507 s, or 2:05:07. A negative time counts as zero.
  void elapsedText_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << "0:00";
    QTest::newRow("under a minute") << qint64(59'999) << "0:59";
    QTest::newRow("minutes") << qint64(61'000) << "1:01";
    QTest::newRow("an hour") << qint64(3'600'000) << "1:00:00";
    QTest::newRow("hours") << qint64(2 * 3'600'000 + 5 * 60'000 + 7'000) << "2:05:07";
    QTest::newRow("clock went back") << qint64(-5) << "0:00";
  }
  void elapsedText() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(TScanProgressDialog::ElapsedText(ms), text);
  }

  // The real scanner over a tree of many folders, cancelled as soon as the
  // dialog is up: the run completes with at most all the files.
  void cancelTheRealScan() {
    TWindowFixture fx;
    const int folders = 1500;
    // Both %1 take the same number, as in d7/e7/f.txt, so the tree has 3,000 folders and 1,500
    // files.
    for (int i = 0; i < folders; ++i) fx.MakeFile(QStringLiteral("d%1/e%1/f.txt").arg(i), 1);
    fx.ProgressDelayMs = 0;
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    bool pressed = false;
    QTimer driver;
    driver.setInterval(1);
    connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = w->findChild<TScanProgressDialog*>();
      // The timer keeps ticking until the run returns, so this flag limits the driver to one Esc.
      if (pressed || !dialog || !dialog->isVisible()) return;
      pressed = true;
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    driver.start();
    w->aFindExt->trigger();
    driver.stop();
    QVERIFY(pressed);
    const QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[5], kCancelled);
    // Where the cancel lands depends on timing, so the file count has just an upper bound, while
    // the list must match whatever the catalogue holds.
    QVERIFY(w->DsInfo->FileCount() <= folders);
    QCOMPARE(w->ExtModel()->rowCount(), w->DsInfo->Count());
    QVERIFY(!QApplication::overrideCursor());
  }
};

EXTSCAN_TEST_MAIN(TestScanProgress)
#include "ScanProgressTests.moc"

// The window's busy state: while a scan or a report uses the catalogue,
// every command that changes or reads the catalogue does nothing when it is
// called directly (as code, a queued signal or a shortcut would call it),
// not only when its button is disabled.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "rules/ExtLibrary.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/ReportHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Every command that changes the catalogue or hands it on, called directly.
void CallCatalogueCommands(TExtViewForm& w) {
  w.SetSelectedFileType("Ignore", true);
  w.ShowFileType(".log", "Binary");
  w.ShowFileType(".txt", "Binary");
  w.aSetASCIIExecute();
  w.aSetBinaryExecute();
  w.aSetIGNOREExecute();
  w.aSetExclusionExecute();
  w.aToggleFileExtExecute();
  w.aExtLibLoadExecute();
  w.aExtLibSaveExecute();
  w.aExportINIExecute();
  w.aExcelAllExecute();
  w.aExcelExtExecute();
  w.aSuggestTypesExecute();
  w.aFindExtExecute();
}

// The library knows .log as "Binary": a Load Ext Lib that ran would show it.
void PutLogInLibrary(const TWindowFixture& fx) {
  TIniFile settings(QFile::encodeName(fx.SettingsPath()).toStdString());
  StoreLibraryWord(settings, ".log", "Binary");
}

std::vector<std::string> Words(const THDsInfo& catalogue) {
  std::vector<std::string> words;
  for (int32_t i = 0; i < catalogue.Count(); ++i) words.push_back(catalogue.Items(i)->FileType);
  return words;
}

}  // namespace

class TestBusy : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;  // TMPDIR for the reports

 private slots:
  void init() { ResetKeyboardModifiers(); }
  void initTestCase() { QVERIFY(UseAsTempDir(tmp_)); }
  void cleanup() { CleanUpAfterReportTest(tmp_); }

  void commandsCalledDuringAScanDoNothing() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 10);
    fx.MakeFile("b.log", 20);
    fx.ProgressDelayMs = 0;
    TBlockingScan scan;
    fx.Scan = scan.Function();
    auto w = fx.MakeWindow();
    w->cbxlibAutoLoad->setChecked(false);  // no Load Ext Lib of the run itself
    PutLogInLibrary(fx);
    w->txtFolder->setText(fx.Root());
    const QByteArray settings = fx.ReadSettings();
    bool busy = false;
    QByteArray settingsDuring;
    RunWithHeldScan(*w, scan, [&] {
      busy = w->IsBusy();
      CallCatalogueCommands(*w);
      settingsDuring = fx.ReadSettings();
      scan.Release = true;
    });
    QVERIFY(busy);
    QVERIFY(!w->IsBusy());
    QCOMPARE(settingsDuring, settings);
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(fx.SaveDialog.Requests.isEmpty());
    QVERIFY(fx.Launcher.Finds.empty());
    QCOMPARE(MemoLines(*w).size(), 5);  // the one run
    QCOMPARE(Words(*w->DsInfo), (std::vector<std::string>{"", ""}));
    // Once the scan is over the commands work again.
    w->ShowFileType(".log", "Binary");
    QCOMPARE(w->DsInfo->Items(0)->FileType, "Binary");
  }

  void commandsCalledDuringAReportDoNothing() {
    TWindowFixture fx;
    fx.ProgressDelayMs = 0;
    // The second data row waits until the commands have been called.
    std::atomic<bool> held{false}, release{false};
    UseHookedWriter(fx, [&](THookedWriter& writer) {
      writer.OnRow = [&](int row) {
        if (row != 2) return;
        held = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!release && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      };
    });
    auto w = AnalyseExample(fx);  // .log unclassified, .txt "ASCII"
    PutLogInLibrary(fx);
    w->lstExt->selectRow(0);
    const QByteArray settings = fx.ReadSettings();
    const QString memo = w->Memo1->toPlainText();
    bool busy = false;
    QByteArray settingsDuring;
    QTimer driver;
    driver.setInterval(5);
    connect(&driver, &QTimer::timeout, [&] {
      if (!held) return;
      driver.stop();
      busy = w->IsBusy();
      CallCatalogueCommands(*w);
      settingsDuring = fx.ReadSettings();
      release = true;
    });
    driver.start();
    w->aExcelExt->trigger();
    QVERIFY(held);
    QVERIFY(busy);
    QVERIFY(!w->IsBusy());
    QCOMPARE(settingsDuring, settings);
    QCOMPARE(Words(*w->DsInfo), (std::vector<std::string>{"", "ASCII"}));
    QCOMPARE(w->Memo1->toPlainText(), memo);  // no second run
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(fx.SaveDialog.Requests.isEmpty());
    // The report's own look-up and hand-off, nothing more.
    QCOMPARE(fx.Launcher.Finds.size(), size_t{1});
    QCOMPARE(fx.Launcher.Calls.size(), size_t{1});
    // Once the report is over the commands work again.
    w->aExtLibLoadExecute();
    QCOMPARE(Words(*w->DsInfo), (std::vector<std::string>{"Binary", "ASCII"}));
  }
};

EXTSCAN_TEST_MAIN(TestBusy)
#include "BusyTests.moc"

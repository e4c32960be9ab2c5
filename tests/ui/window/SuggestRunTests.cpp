// "Suggest Types" in the window, the reading: which rows it reads, nothing
// to suggest, Cancel during the reading, no commands while it runs, files
// that vanished since the scan, and sample paths shown as names are. Over
// real scans of small trees whose files hold text or binary content.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "model/ListOrder.h"
#include "models/ListModels.h"
#include "models/SuggestModel.h"
#include "common/DeepFolder.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/MenuHelpers.h"
#include "ui/support/SuggestHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

// Triggers the window's suggest command and checks what it read, showed and changed. A test first
// installs its preview callback or reader on the fixture, then scans, then triggers; trigger()
// returns once the reading and the preview are over, so values the callbacks captured by reference
// are checked after it. A preview callback returning true applies the ticked rows, one returning
// false leaves the list alone. Tests that must act in the middle of a reading hold it with
// THeldSuggest and work from a timer, which fires in the event loop running inside trigger().
class TestSuggestRun : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  // QtTest runs this after each test. An override cursor belongs to the whole application, so one
  // left behind would also spoil the tests that follow.
  void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

  void beforeTheFirstRunItOnlyAsks() {
    TWindow t;
    // The window is made here without Run(), so no analysis has filled the list when the command
    // comes.
    t.w = t.fx.MakeWindow();
    THeldSuggest suggest;
    t.fx.Suggest = suggest.Function();
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Kind, TMessageKind::Confirmation);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Title, QStringLiteral("Confirm"));
    QCOMPARE(t.fx.Messages.Shown[0].Message.Text, QStringLiteral("확장자 분석을 실행 하십시오."));
    QCOMPARE(t.previews, 0);
  }

  void withoutASelectionEveryRowWithoutAWord() {
    TWindow t;
    std::vector<TPreviewRow> rows;
    QString title, listName;
    QStringList headers, buttons;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = Rows(dialog);
      title = dialog.windowTitle();
      listName = dialog.lstSuggest->accessibleName();
      for (int c = 0; c < dialog.Model()->columnCount(); ++c)
        headers << dialog.Model()->headerData(c, Qt::Horizontal).toString();
      buttons << dialog.btnApply->text() << dialog.btnCancel->text();
      return false;
    };
    t.Run();
    // The rows are .bin, .dat, .emp, .log, .txt, .zip. Index 3, .log, has its word from the
    // library, which leaves five rows to preview.
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.previews, 1);
    QCOMPARE(title, QStringLiteral("Suggest Types"));
    QCOMPARE(listName, title);
    QCOMPARE(headers,
             QStringList({"File Extension", "File Count", "FileType", "Suggested", "Reason"}));
    QCOMPARE(buttons, QStringList({"적용", "취소"}));
    // .log has a word: it is left out.
    QCOMPARE(rows.size(), size_t(5));
    // A mixed row's reason names the binary sample by its full path, so the expected text depends
    // on the scan root.
    const QString binaryDat = t.fx.Root() + "/sub/m2.dat";
    struct TExpected {
      const char* Ext;
      const char* Count;
      const char* Suggested;
      QString Reason;
      bool Ticked, Tickable;
    } expected[] = {
        {".bin", "1", "Binary", "1 of 1 sample binary", true, true},
        {".dat", "2", "mixed", "1 text, 1 binary: " + binaryDat, false, false},
        {".emp", "2", "-", "no readable sample: no file with content", false, false},
        {".txt", "2", "ASCII", "2 of 2 samples text", true, true},
        {".zip", "1", "Binary", "1 of 1 sample binary", true, true},
    };
    // The size check above keeps i inside expected[], because a failed QCOMPARE leaves the test at
    // once.
    for (size_t i = 0; i < rows.size(); ++i) {
      QCOMPARE(rows[i].Ext, QLatin1String(expected[i].Ext));
      QCOMPARE(rows[i].Count, QLatin1String(expected[i].Count));
      QCOMPARE(rows[i].FileType, QString());
      QCOMPARE(rows[i].Suggested, QLatin1String(expected[i].Suggested));
      QCOMPARE(rows[i].Reason, expected[i].Reason);
      QCOMPARE(rows[i].Ticked, expected[i].Ticked);
      QCOMPARE(rows[i].Tickable, expected[i].Tickable);
      QCOMPARE(rows[i].Box, expected[i].Tickable);  // no box where none can be ticked
    }
    // Cancelled: nothing changed.
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    QCOMPARE(t.Library(), QStringList({".log=Binary"}));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  // Every row has a word and none is selected: nothing is read, and the
  // preview says so with an empty list.
  void nothingToSuggest() {
    TWindow t;
    THeldSuggest suggest;
    // Released from the start: if the command did ask for a reading, the test would fail on Asked
    // below instead of hanging.
    suggest.Release = true;
    t.fx.Suggest = suggest.Function();
    int rows = -1;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = dialog.Model()->rowCount();
      return true;
    };
    t.Run();
    t.w->lstExt->selectAll();
    t.w->aSetIGNORE->trigger();
    // With rows selected the preview would show them even though they have words, so the selection
    // must go.
    t.w->lstExt->clearSelection();
    // Read after the words are set, so that only the suggest command could account for a
    // difference.
    const QByteArray settings = t.fx.ReadSettings();
    t.w->aSuggestTypes->trigger();
    QCOMPARE(rows, 0);
    QVERIFY(suggest.Asked.empty());
    QCOMPARE(t.fx.ReadSettings(), settings);
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void cancelDuringTheReadingShowsNothing() {
    TWindow t;
    // The driver below waits for the progress dialog to be visible, so it must not be held back by
    // its usual delay.
    t.fx.ProgressDelayMs = 0;
    THeldSuggest suggest;
    t.fx.Suggest = suggest.Function();
    t.Run();
    const QByteArray settings = t.fx.ReadSettings();
    QString progress;
    bool ran = false;
    QTimer driver;
    driver.setInterval(5);
    connect(&driver, &QTimer::timeout, this, [&] {
      auto* dialog = t.w->findChild<TSuggestProgressDialog*>();
      // The timer can fire before the reading has begun or the dialog is up; those ticks are
      // passed over and a later one does the work.
      if (ran || !suggest.Started || !dialog || !dialog->isVisible()) return;
      // Set before qWait(), which runs the event loop and lets this timer fire again; otherwise
      // the handler would enter itself.
      ran = true;
      QTest::qWait(150);  // a refresh reads the counter
      progress = dialog->lblGroups->text();
      QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    });
    driver.start();
    t.w->aSuggestTypes->trigger();
    driver.stop();
    QVERIFY(ran);
    // The total is five, not six, because .log already has a word.
    QCOMPARE(progress, QStringLiteral("확인한 확장자: 2 / 5"));
    // The cancel reached the reader itself; closing the dialog alone would not show that.
    QVERIFY(suggest.SawCancel);
    QCOMPARE(t.previews, 0);
    QVERIFY(t.fx.Messages.Shown.isEmpty());
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    QCOMPARE(t.fx.ReadSettings(), settings);
    // The dialog is gone, not just hidden, so repeated runs do not pile up children of the window.
    QVERIFY(!t.w->findChild<TSuggestProgressDialog*>());
  }

  void theWindowTakesNoCommandsWhileSamplesAreRead() {
    TWindow t;
    THeldSuggest suggest;
    t.fx.Suggest = suggest.Function();
    t.Run();
    t.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
    // Kept per action, since some may be disabled before the reading; afterwards each must return
    // to its own state, not simply be enabled.
    std::map<QString, bool> before;
    for (QAction* action : t.w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
      before[action->objectName()] = action->isEnabled();
    QStringList enabled;
    bool visibleAfterClose = false;
    bool ran = false;
    QTimer driver;
    driver.setInterval(2);
    connect(&driver, &QTimer::timeout, this, [&] {
      if (ran || !suggest.Started) return;
      ran = true;
      for (QAction* action : t.w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (action->isEnabled()) enabled << action->objectName();
      // findChildren also descends into child dialogs. The window() test leaves out the progress
      // dialog, whose Cancel button has to stay enabled.
      for (QWidget* control : t.w->findChildren<QWidget*>())
        if (control->window() == t.w.get() && control->isEnabled() &&
            (qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractItemView*>(control)))
          enabled << control->objectName();
      // Every way in finds nothing to start.
      t.w->lstExt->selectRow(0);
      // Each attempt would leave a trace checked below: a word in the first row, a second preview,
      // more memo lines, an open menu or a text on the clipboard.
      t.w->aSetASCII->trigger();
      t.w->aSuggestTypes->trigger();
      t.w->aFindExt->trigger();
      QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
      QTest::keyClick(t.w->lstExt, Qt::Key_C, Qt::ControlModifier);
      t.w->close();
      // Noted here, while the reading is still held, as this is when the window has to refuse to
      // close.
      visibleAfterClose = t.w->isVisible();
      // Must come last: it lets the held reading end, and the attempts above only count while it
      // runs.
      suggest.Release = true;
    });
    driver.start();
    t.w->aSuggestTypes->trigger();
    driver.stop();
    QVERIFY(ran);
    QCOMPARE(enabled, QStringList());
    QVERIFY(visibleAfterClose);
    QVERIFY(!OpenMenu());
    QCOMPARE(t.previews, 1);  // the reading's own preview, once
    QCOMPARE(suggest.Asked.size(), size_t(5));
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    QCOMPARE(MemoLines(*t.w).size(), 5);  // no second analysis
    QVERIFY(t.fx.Clipboard.Texts.isEmpty());
    std::map<QString, bool> after;
    for (QAction* action : t.w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
      after[action->objectName()] = action->isEnabled();
    QVERIFY(after == before);
  }

  void filesThatVanishedSinceTheScanAreSkippedAndSaidSo() {
    TWindow t;
    std::vector<TPreviewRow> rows;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = Rows(dialog);
      return true;
    };
    t.Run();
    // Removed after Run(), so the list still holds these paths as samples.
    QVERIFY(QFile::remove(t.fx.Root() + "/sub/t2.txt"));
    QVERIFY(QFile::remove(t.fx.Root() + "/a.bin"));
    // A whole folder goes: the second .dat sample with it.
    QVERIFY(QDir(t.fx.Root() + "/sub").removeRecursively());
    t.Select({".bin", ".dat", ".txt"});
    t.w->aSuggestTypes->trigger();
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(rows[0].Suggested, QStringLiteral("-"));
    // The only .bin sample is gone, so there is nothing to judge by and the row cannot be ticked.
    QCOMPARE(rows[0].Reason, QStringLiteral("no readable sample: 1 vanished"));
    QVERIFY(!rows[0].Tickable);
    QCOMPARE(rows[1].Suggested, QStringLiteral("ASCII"));
    // With both samples .dat would be mixed. The binary one, sub/m2.dat, has vanished, so the
    // remaining text file decides alone, while the total still counts both.
    QCOMPARE(rows[1].Reason, QStringLiteral("1 of 2 samples text, 1 vanished"));
    QCOMPARE(rows[2].Reason, QStringLiteral("1 of 2 samples text, 1 vanished"));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
    // The preview was accepted: .dat and .txt take ASCII, and .bin stays without a word.
    QCOMPARE(t.Words(), QStringList({"", "ASCII", "", "Binary", "ASCII", ""}));
  }

  void samplePathsAreShownAsNamesAreShown() {
    TWindowFixture fx;
    const QByteArray root = QFile::encodeName(fx.Root());
    Write(fx, "t.dat", kText);
    {
      const QByteArray name = root + "/b\xff\n.dat";
      // Opened by its raw bytes, because 0xFF is not valid UTF-8 and the name would not survive a
      // QString.
      FILE* f = ::fopen(name.constData(), "wb");
      QVERIFY(f);
      ::fwrite(kBinary.constData(), 1, kBinary.size(), f);
      ::fclose(f);
    }
    QString reason;
    fx.SuggestPreview = [&](TSuggestDialog& dialog) {
      // The tree holds only .dat files, so row 0 is their group.
      reason = Cell(dialog.Model(), 0, TSuggestListModel::ColReason);
      return false;
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->aSuggestTypes->trigger();
    // The byte appears as the four characters \xFF and the line break as the two characters \n,
    // which keeps the reason on one line.
    QCOMPARE(reason, "1 text, 1 binary: " + fx.Root() + "/b\\xFF\\n.dat");
  }

  // Files whose paths are longer than the kernel takes in one call are read
  // like any other (they were all unreadable), the binary one named.
  void samplesDeeperThanThePathLimitAreRead() {
    TWindowFixture fx;
    const std::map<std::string, std::string> files = {
        {"a.far", kText.toStdString()}, {"b.far", kBinary.toStdString()}};
    // 4200 is past Linux's PATH_MAX of 4096 bytes, where a single open() of the full path fails
    // with ENAMETOOLONG.
    const std::string deep = MakeDeepFolder(QFile::encodeName(fx.Root()).toStdString(), 4200, files);
    QString reason;
    fx.SuggestPreview = [&](TSuggestDialog& dialog) {
      reason = Cell(dialog.Model(), 0, TSuggestListModel::ColReason);
      return false;
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->aSuggestTypes->trigger();
    // One text and one binary can only be counted if both files were read, and the long path is
    // shown uncut.
    QCOMPARE(reason, "1 text, 1 binary: " + QString::fromStdString(deep) + "/b.far");
  }
};

// The .moc include after this is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be undefined at link time.
EXTSCAN_TEST_MAIN(TestSuggestRun)
#include "SuggestRunTests.moc"

// Long work of the window: while a scan runs no command of the window can
// run, by any way in (mouse, keys, the accessibility interface, code), and
// every command comes back as it was, however the scan ends; a close request
// during a scan cancels it and closes the window. TLongWork on its own, as
// other long work uses it.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <map>

#include "dialogs/ScanProgressDialog.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"
#include "work/LongWork.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Whether each action and each control of the window is enabled, by name.
std::map<QString, bool> EnabledStates(const TExtViewForm& w) {
  std::map<QString, bool> states;
  for (QAction* action : w.actions()) states[action->objectName()] = action->isEnabled();
  for (QWidget* control : w.findChildren<QWidget*>())
    if (control->window() == &w && !control->objectName().isEmpty())
      states[control->objectName()] = control->isEnabled();
  return states;
}

// Presses a control the way a screen reader or an automation tool does.
void PressByAccessibility(QWidget* control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  QVERIFY(face && face->actionInterface());
  face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTest::qWait(250);  // a press is an animated click
}

}  // namespace

class TestLongWork : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void commandsAreDisabledDuringAScan_data() {
    QTest::addColumn<int>("ending");
    QTest::newRow("the scan ends") << 0;
    QTest::newRow("the user cancels") << 1;
    QTest::newRow("the scan fails") << 2;
  }
  void commandsAreDisabledDuringAScan() {
    QFETCH(int, ending);
    TWindowFixture fx;
    MakeSmallTree(fx);
    fx.ProgressDelayMs = 0;
    TBlockingScan scan;
    if (ending == 2) scan.Throw = "disk on fire";
    fx.Scan = scan.Function();
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    // A command that is off before the run stays off after it.
    w->aShowLink->setEnabled(false);
    w->btnLoadLib->setEnabled(false);
    const std::map<QString, bool> before = EnabledStates(*w);
    QCOMPARE(before.at("btnLinkOpen"), false);
    const QByteArray settings = fx.ReadSettings();
    const bool autoLoad = w->cbxlibAutoLoad->isChecked();

    QStringList enabledActions, enabledControls;
    bool modal = true, readable = false;
    RunWithHeldScan(*w, scan, [&] {
      for (QAction* action : w->actions())
        if (action->isEnabled()) enabledActions << action->objectName();
      for (QWidget* control : w->findChildren<QWidget*>()) {
        const bool command =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractItemView*>(control);
        if (command && control->window() == w.get() && control->isEnabled())
          enabledControls << control->objectName();
      }
      readable = w->txtFolder->isEnabled() && w->Memo1->isEnabled();
      modal = QApplication::activeModalWidget() != nullptr;
      // Every way in finds nothing to start.
      PressByAccessibility(w->BitBtn2);
      PressByAccessibility(w->cbxlibAutoLoad);
      PressByAccessibility(w->btnExcelAll);
      w->aSelectFolder->trigger();
      QTest::mouseClick(w->btnFindExt, Qt::LeftButton);
      QTest::keyClick(w->cbxLibAutoSave, Qt::Key_Space);
      if (ending == 1) {
        auto* dialog = w->findChild<TScanProgressDialog*>();
        QVERIFY(dialog && dialog->btnCancel->isEnabled());
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
      } else {
        scan.Release = true;
      }
    });
    // Only Close stays: it cancels the scan.
    QCOMPARE(enabledActions, QStringList());
    QCOMPARE(enabledControls, QStringList({"btnExit"}));
    QVERIFY(readable);
    QVERIFY(!modal);
    QVERIFY(fx.Picker.Requests.isEmpty());
    QCOMPARE(w->cbxlibAutoLoad->isChecked(), autoLoad);
    QCOMPARE(scan.SawCancel.load(), ending == 1);
    if (ending == 2) {
      QCOMPARE(fx.Messages.Shown.size(), 1);
      QCOMPARE(fx.Messages.Shown[0].Message.Text, QStringLiteral("disk on fire."));
      QCOMPARE(fx.ReadSettings(), settings);
    } else {
      QVERIFY(fx.Messages.Shown.isEmpty());
      QCOMPARE(MemoLines(*w).size(), ending == 1 ? 6 : 5);  // one run only
    }
    // Everything as it was.
    QCOMPARE(EnabledStates(*w), before);
    QVERIFY(!w->IsScanning());
    QVERIFY(!QApplication::overrideCursor());
    w->aSelectFolder->trigger();
    QCOMPARE(fx.Picker.Requests.size(), 1);
  }

  // The title bar's close box and "Close" during a scan: the scan is
  // cancelled and the window closes once the walk has stopped, freeing the
  // catalogue; the run goes no further.
  void closeDuringAScanCancelsAndCloses_data() {
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("Close") << true;
    QTest::newRow("close request of the window") << false;
  }
  void closeDuringAScanCancelsAndCloses() {
    QFETCH(bool, closeButton);
    TWindowFixture fx;
    MakeSmallTree(fx);
    fx.ProgressDelayMs = 0;
    TBlockingScan scan;
    fx.Scan = scan.Function();
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    const QByteArray settings = fx.ReadSettings();
    bool visibleWhileStopping = false, accepted = true;
    RunWithHeldScan(*w, scan, [&] {
      if (closeButton)
        QTest::mouseClick(w->btnExit, Qt::LeftButton);
      else
        accepted = w->close();
      visibleWhileStopping = w->isVisible();
    });
    QVERIFY(scan.SawCancel);
    QVERIFY(visibleWhileStopping);  // closed only once the walk has stopped
    if (!closeButton) QVERIFY(!accepted);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->DsInfo);
    QCOMPARE(w->ExtModel()->rowCount(), 0);
    QVERIFY(w->Memo1->toPlainText().isEmpty());
    QCOMPARE(fx.ReadSettings(), settings);  // no LASTFIND
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!w->findChild<TScanProgressDialog*>());
  }

  // TLongWork over any window: actions and controls off while it lives, back
  // exactly as they were after it, the kept ones usable but out of the focus
  // chain, the focus given back.
  void longWorkRestoresEveryState() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* on = new QPushButton("on");
    auto* off = new QPushButton("off");
    off->setEnabled(false);
    auto* panel = new QWidget;
    panel->setEnabled(false);
    auto* inPanel = new QPushButton("in panel", panel);
    auto* kept = new QPushButton("kept");
    auto* editable = new QLineEdit;
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    for (QWidget* child :
         {static_cast<QWidget*>(on), static_cast<QWidget*>(off), panel, static_cast<QWidget*>(kept),
          static_cast<QWidget*>(editable), static_cast<QWidget*>(readOnly)})
      layout->addWidget(child);
    auto* action = new QAction("act", &window);
    window.addAction(action);
    auto* offAction = new QAction("off", &window);
    offAction->setEnabled(false);
    window.addAction(offAction);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    on->setFocus();
    QVERIFY(!TLongWork::IsActive(&window));
    {
      TLongWork work(&window, {kept});
      QVERIFY(TLongWork::IsActive(&window));
      QVERIFY(!on->isEnabled());
      QVERIFY(!editable->isEnabled());
      QVERIFY(!action->isEnabled());
      QVERIFY(readOnly->isEnabled());
      QVERIFY(kept->isEnabled());
      QCOMPARE(kept->focusPolicy(), Qt::NoFocus);
      QVERIFY(!kept->hasFocus());
      // Something changed meanwhile is put back as it was before the work.
      offAction->setEnabled(true);
    }
    QVERIFY(!TLongWork::IsActive(&window));
    QVERIFY(on->isEnabled());
    QVERIFY(!off->isEnabled());
    QVERIFY(!inPanel->isEnabled());
    panel->setEnabled(true);
    QVERIFY(inPanel->isEnabled());  // never disabled on its own
    QVERIFY(editable->isEnabled());
    QVERIFY(action->isEnabled());
    QVERIFY(!offAction->isEnabled());
    QCOMPARE(kept->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(on));
  }
};

EXTSCAN_TEST_MAIN(TestLongWork)
#include "LongWorkTests.moc"

// Every control a user can reach, in the main window and in each window or
// dialog it opens, has an accessible name, the caption it shows where it
// shows one and never its internal object name, and every menu command a
// caption:
// a sweep over the real widgets, so that a control added later without a
// name fails here.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <atomic>

#include "dialogs/ChartWindow.h"
#include "dialogs/ExclusionsDialog.h"
#include "dialogs/HAbout.h"
#include "dialogs/ListDialog.h"
#include "dialogs/ReportProgressDialog.h"
#include "dialogs/ScanProgressDialog.h"
#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "model/HCoreClasses.h"
#include "report/Reports.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// A control the keyboard or the mouse can operate: it takes the focus by Tab
// or is a button.
bool Reachable(const QWidget* w) {
  return (w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton*>(w);
}

QString Describe(const QWidget* w) {
  return QStringLiteral("%1 \"%2\" (%3)")
      .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
           w->window()->objectName());
}

// The reachable, shown controls of a window that a screen reader would
// announce without a name.
QStringList Unnamed(QWidget* window) {
  QStringList unnamed;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(window) && w != window) continue;
    if (w != window && !Reachable(w)) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face || face->text(QAccessible::Name).trimmed().isEmpty()) unnamed << Describe(w);
  }
  return unnamed;
}

// A control that shows its own caption (a button, a check box, a switch)
// must be named by it, as a sighted user reads it; any other control by a
// name of its own, never its internal object name.
QStringList Misnamed(QWidget* window) {
  QStringList misnamed;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !Reachable(w)) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face) continue;
    const QString name = face->text(QAccessible::Name);
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (button && !button->text().isEmpty()) {
      QString caption = button->text();
      caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
      if (name != caption) misnamed << Describe(w) + " named \"" + name + "\" shows \"" + caption + "\"";
    } else if (!w->objectName().isEmpty() && name == w->objectName()) {
      misnamed << Describe(w) + " named by its object name";
    }
  }
  return misnamed;
}

QStringList Uncaptioned(const QMenu* menu) {
  QStringList uncaptioned;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator() && action->text().trimmed().isEmpty())
      uncaptioned << menu->objectName() + ": " + action->objectName();
  return uncaptioned;
}

}  // namespace

class TestAccessibleNames : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  // The main window after an analysis, with its three context menus, the
  // chart window and the suggestion's preview.
  void mainWindowAndItsWindows() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 10);
    fx.MakeFile("b.bin", 20);
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    QStringList previewUnnamed;
    bool previewShown = false;
    fx.SuggestPreview = [&](TSuggestDialog& dialog) {
      dialog.show();
      previewShown = QTest::qWaitForWindowExposed(&dialog);
      previewUnnamed = Unnamed(&dialog) + Misnamed(&dialog);
      return false;
    };
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(w->lstExt->model()->rowCount(), 2);
    w->lstExt->selectRow(0);
    QCOMPARE(Unnamed(w.get()), QStringList());
    QCOMPARE(Misnamed(w.get()), QStringList());
    QCOMPARE(Uncaptioned(w->mnuExt), QStringList());
    QCOMPARE(Uncaptioned(w->mnuSub), QStringList());

    // The summary's menu is made anew for each opening.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              w->Memo1->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(w->Memo1->viewport(), &request);
    QMenu* memoMenu = w->findChild<QMenu*>(QStringLiteral("Memo1Menu"));
    QVERIFY(memoMenu);
    QCOMPARE(Uncaptioned(memoMenu), QStringList());
    memoMenu->close();

    w->aShowChart->trigger();
    TChartWindow* chart = w->ChartWindow();
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    QCOMPARE(Unnamed(chart), QStringList());
    QCOMPARE(Misnamed(chart), QStringList());

    w->lstExt->clearSelection();
    w->aSuggestTypes->trigger();
    QVERIFY(previewShown);
    QCOMPARE(previewUnnamed, QStringList());
  }

  // The dialogs the window shows through its services and for long work.
  void dialogs() {
    TListRequest request;
    request.Title = QStringLiteral("Unreadable Folders");
    request.Heading = QStringLiteral("heading");
    request.Columns = {QStringLiteral("Folder"), QStringLiteral("Reason")};
    request.Rows = {{QStringLiteral("/a"), QStringLiteral("Permission denied")}};
    request.ListName = QStringLiteral("list");
    TListDialog list(request, nullptr);

    TScanProgress scan;
    TScanProgressDialog scanProgress(scan, nullptr);
    std::atomic<size_t> done{0};
    TSuggestProgressDialog suggestProgress(done, 10, nullptr);
    TReportProgress report;
    TReportProgressDialog reportProgress(report, 10, nullptr);

    TRecordingLauncher launcher;
    TRecordingMessages messages;
    TAboutBox about(launcher, messages, QCoreApplication::applicationFilePath());
    TExclusionsDialog exclusions({{"node_modules", "[bad"}, true}, nullptr);

    for (QWidget* dialog : std::initializer_list<QWidget*>{
             &list, &scanProgress, &suggestProgress, &reportProgress, &about, &exclusions}) {
      dialog->show();
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      QCOMPARE(Unnamed(dialog), QStringList());
      QCOMPARE(Misnamed(dialog), QStringList());
      dialog->hide();
    }
  }
};

EXTSCAN_TEST_MAIN(TestAccessibleNames)
#include "AccessibleNamesTests.moc"

// Sorting from the keyboard: "Sort by" in both lists' context menus (a
// command per column, the sorted one checked, and "Reverse order") sorts as a
// header click does, and the sorted column's header tells assistive tools its
// order through the accessibility interface.
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "models/ListModels.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/MenuHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

struct TShown {
  TWindowFixture fx;
  std::unique_ptr<TExtViewForm> w;
  TShown() { w = ShowAnalysed(fx, MakeSortTree); }
  ~TShown() {
    while (QMenu* menu = OpenMenu()) menu->close();
  }
  QStringList Exts() const { return Column(w->ExtModel(), TExtListModel::ColExt); }
  QString ListSort() const {
    for (const QByteArray& line : fx.ReadSettings().split('\n'))
      if (line.startsWith("LISTSORT=")) return QString::fromUtf8(line.mid(9).trimmed());
    return QStringLiteral("(none)");
  }
};

void ClickHeader(QTableView* list, int section) {
  QHeaderView* header = list->horizontalHeader();
  const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Opens the list's context menu with the Menu key, then "Sort by", and
// chooses the item by the arrow keys and Return; the submenu's captions and
// checks as they were when it opened.
struct TSortMenu {
  QStringList Captions;
  QStringList Checked;
};
TSortMenu ChooseSortItem(QTableView* list, const QString& item) {
  TSortMenu seen;
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Menu);
  QMenu* menu = OpenMenu();
  if (!menu || !ChooseByKeys(menu, QStringLiteral("Sort by"))) return seen;
  QMenu* sub = OpenMenu();
  if (!sub || sub == menu) return seen;
  seen.Captions = MenuCaptions(sub);
  for (const QAction* action : sub->actions())
    if (action->isChecked()) seen.Checked << action->text();
  if (!ChooseByKeys(sub, item)) seen.Captions.clear();
  while (QMenu* open = OpenMenu()) open->close();
  return seen;
}

// The accessible description of each column header of a list, as a screen
// reader reads it from the table's header cells.
QStringList HeaderStates(QTableView* list) {
  QStringList states;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
  if (!table) return states;
  for (int i = 0; i < table->childCount(); ++i) {
    QAccessibleInterface* cell = table->child(i);
    if (cell && cell->role() == QAccessible::ColumnHeader)
      states << cell->text(QAccessible::Description);
  }
  return states;
}

}  // namespace

class TestSortMenu : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  void cleanup() {
    while (QMenu* menu = OpenMenu()) menu->close();
  }

  // Each step chosen from the menu in one window and clicked on the header
  // in another leaves both in the same order, indicator and kept setting.
  void sortByMatchesHeaderClicks() {
    TShown byMenu, byClick;
    const QStringList columns = {"File Extension", "File Count", "All File Size", "FileType",
                                 "Share"};
    const struct {
      const char* Item;
      int Column;  // the header clicked for the same step; -1: Reverse order
      const char* Checked;
    } steps[] = {
        {"All File Size", TExtListModel::ColSize, "File Extension"},
        {"All File Size", TExtListModel::ColSize, "All File Size"},  // reverses
        {"File Count", TExtListModel::ColCount, "All File Size"},
        {"Reverse order", -1, "File Count"},
        {"Reverse order", -1, "File Count"},
        {"FileType", TExtListModel::ColFileType, "File Count"},
        {"File Extension", TExtListModel::ColExt, "FileType"},
        {"Reverse order", -1, "File Extension"},
    };
    for (const auto& step : steps) {
      const QString item = QString::fromUtf8(step.Item);
      const TSortMenu seen = ChooseSortItem(byMenu.w->lstExt, item);
      QCOMPARE(seen.Captions, columns + QStringList({"Reverse order"}));
      QCOMPARE(seen.Checked, QStringList({QString::fromUtf8(step.Checked)}));
      QHeaderView* header = byClick.w->lstExt->horizontalHeader();
      ClickHeader(byClick.w->lstExt, step.Column >= 0 ? step.Column : header->sortIndicatorSection());
      QCOMPARE(byMenu.Exts(), byClick.Exts());
      QCOMPARE(byMenu.ListSort(), byClick.ListSort());
      QCOMPARE(byMenu.w->lstExt->horizontalHeader()->sortIndicatorSection(),
               header->sortIndicatorSection());
      QCOMPARE(byMenu.w->lstExt->horizontalHeader()->sortIndicatorOrder(),
               header->sortIndicatorOrder());
    }
    QCOMPARE(byMenu.ListSort(), QStringLiteral("ext-desc"));
    QCOMPARE(byMenu.Exts(), QStringList({".txt", ".profile", ".log", ".gz", ""}));
  }

  void theFileListSortsFromItsMenu() {
    TShown t;
    t.w->lstExt->selectRow(4);  // .txt: a.txt, b.TXT, sub/c.txt
    const QString root = t.fx.Root();
    // In the group's own order no column is checked and nothing can be reversed.
    TSortMenu seen = ChooseSortItem(t.w->lstSub, QStringLiteral("File Size"));
    QCOMPARE(seen.Captions, QStringList({"File FullPath", "File Size"}));
    QCOMPARE(seen.Checked, QStringList());
    QCOMPARE(Column(t.w->SubModel(), 0),
             QStringList({root + "/b.TXT", root + "/a.txt", root + "/sub/c.txt"}));
    seen = ChooseSortItem(t.w->lstSub, QStringLiteral("Reverse order"));
    QCOMPARE(seen.Checked, QStringList({"File Size"}));
    QCOMPARE(Column(t.w->SubModel(), 0),
             QStringList({root + "/sub/c.txt", root + "/a.txt", root + "/b.TXT"}));
    ChooseSortItem(t.w->lstSub, QStringLiteral("File FullPath"));
    QCOMPARE(Column(t.w->SubModel(), 0),
             QStringList({root + "/a.txt", root + "/b.TXT", root + "/sub/c.txt"}));
    // The file list's order is not the extension list's.
    QCOMPARE(t.ListSort(), QStringLiteral("(none)"));
  }

  void theSortedHeaderTellsItsOrder() {
    TShown t;
    const QString up = LoadStr(res::SSortedAscending);
    const QString down = LoadStr(res::SSortedDescending);
    QVERIFY(!up.isEmpty() && !down.isEmpty() && up != down);
    // The catalogue's order is File Extension ascending.
    QCOMPARE(HeaderStates(t.w->lstExt), QStringList({up, "", "", "", ""}));
    ClickHeader(t.w->lstExt, TExtListModel::ColSize);
    QCOMPARE(HeaderStates(t.w->lstExt), QStringList({"", "", down, "", ""}));
    ChooseSortItem(t.w->lstExt, QStringLiteral("Reverse order"));
    QCOMPARE(HeaderStates(t.w->lstExt), QStringList({"", "", up, "", ""}));
    // The header's names stay its captions.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(t.w->lstExt);
    QStringList names;
    for (int i = 0; i < table->childCount(); ++i)
      if (table->child(i)->role() == QAccessible::ColumnHeader)
        names << table->child(i)->text(QAccessible::Name);
    QCOMPARE(names, QStringList({"File Extension", "File Count", "All File Size", "FileType",
                                 "Share"}));
    // The file list: no state in the group's own order, then the sorted one.
    t.w->lstExt->selectRow(0);
    QCOMPARE(HeaderStates(t.w->lstSub), QStringList({"", ""}));
    ClickHeader(t.w->lstSub, TFileListModel::ColSize);
    QCOMPARE(HeaderStates(t.w->lstSub), QStringList({"", down}));
  }

  void sortCommandsAreOffWhileLongWorkRuns() {
    TWindowFixture fx;
    MakeSortTree(fx);
    TBlockingScan scan;
    fx.Scan = scan.Function();
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    QStringList enabled;
    RunWithHeldScan(*w, scan, [&] {
      for (QAction* command : {w->aSortExt, w->aSortSub}) {
        if (command->isEnabled()) enabled << command->objectName();
        for (QAction* item : command->menu()->actions())
          if (!item->isSeparator() && item->isEnabled()) enabled << item->objectName();
      }
      scan.Release = true;
    });
    QCOMPARE(enabled, QStringList());
    QVERIFY(w->aSortExt->isEnabled() && w->aSortExt->menu()->actions().first()->isEnabled());
  }
};

EXTSCAN_TEST_MAIN(TestSortMenu)
#include "SortMenuTests.moc"

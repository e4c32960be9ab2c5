// The extension list's selection and the file list it fills: clicks, ranges
// (downwards and upwards), rows that lose their selection, and the keys that
// move through both lists.
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// The small tree, analysed in a shown window.
std::unique_ptr<TExtViewForm> AnalysedWindow(TWindowFixture& fx) {
  auto w = fx.MakeWindow();
  w->show();
  if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  return w;
}

// The extension of a row as the list shows it.
QString ExtOf(const TExtViewForm& w, int row) { return Cell(w.ExtModel(), row, 0); }

}  // namespace

class TestSelection : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void selectingRowsFillsTheFileList() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();

    ClickRow(w->lstExt, 3);  // .txt
    VerifyFileListShows(*w, ".txt");
    QCOMPARE(w->SubModel()->rowCount(), 3);
    ClickRow(w->lstExt, 1);  // another row replaces the files
    VerifyFileListShows(*w, ".gz");
    QCOMPARE(Cell(w->SubModel(), 0, 0), fx.Root() + "/sub/deeper/x.tar.gz");
    QCOMPARE(Cell(w->SubModel(), 0, 1), QStringLiteral("2.9 KB"));
    QCOMPARE(Qt::Alignment(
                 w->SubModel()->data(w->SubModel()->index(0, 1), Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignRight);

    // Deselecting keeps the files.
    ClickRow(w->lstExt, 1, Qt::ControlModifier);
    QVERIFY(w->lstExt->selectionModel()->selectedRows().isEmpty());
    VerifyFileListShows(*w, ".gz");

    // With several rows selected the list shows the row selected last.
    ClickRow(w->lstExt, 3, Qt::ControlModifier);
    ClickRow(w->lstExt, 0, Qt::ControlModifier);
    QCOMPARE(w->lstExt->selectionModel()->selectedRows().size(), 2);
    VerifyFileListShows(*w, "");
    // Deselecting one of them keeps the list as it is.
    ClickRow(w->lstExt, 3, Qt::ControlModifier);
    VerifyFileListShows(*w, "");
    // A range ending on a row: that row.
    ClickRow(w->lstExt, 1);
    ClickRow(w->lstExt, 3, Qt::ShiftModifier);
    QCOMPARE(w->lstExt->selectionModel()->selectedRows().size(), 3);
    VerifyFileListShows(*w, ".txt");
    // Narrowing the range to a row that was selected already changes no
    // row to selected: the list stays.
    ClickRow(w->lstExt, 3);
    QCOMPARE(w->lstExt->selectionModel()->selectedRows().size(), 1);
    VerifyFileListShows(*w, ".txt");
    // The keyboard moves the selection as well.
    QTest::keyClick(w->lstExt, Qt::Key_Up);
    VerifyFileListShows(*w, ".profile");
    // A selection made without the current row: the last selected row.
    w->lstExt->clearSelection();
    w->lstExt->selectionModel()->select(
        QItemSelection(w->ExtModel()->index(0, 0), w->ExtModel()->index(1, 3)),
        QItemSelectionModel::Select);
    VerifyFileListShows(*w, ".gz");
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  // Click row 3, then Shift-click row 1: the range grows upwards, and the
  // file list shows the row the user moved to, not the bottom of the range.
  void upwardRangeShowsTheRowMovedTo() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = AnalysedWindow(fx);
    QVERIFY(w);
    ClickRow(w->lstExt, 3);
    VerifyFileListShows(*w, ".txt");
    ClickRow(w->lstExt, 1, Qt::ShiftModifier);
    QCOMPARE(SelectedRows(w->lstExt), QList<int>({1, 2, 3}));
    VerifyFileListShows(*w, ".gz");
  }

  // Runs after a test that ended on a Shift-click: the modifier is gone, so
  // selecting a row from code selects that row alone.
  void modifiersAreResetBetweenTests() {
    QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = AnalysedWindow(fx);
    QVERIFY(w);
    w->lstExt->selectRow(3);
    w->lstExt->selectRow(1);
    QCOMPARE(SelectedRows(w->lstExt), QList<int>({1}));
  }

  // Taking another row out of a selection leaves the shown group alone, even
  // though that click makes the row taken out the current one.
  void deselectingAnotherRowKeepsTheShownGroup() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = AnalysedWindow(fx);
    QVERIFY(w);
    ClickRow(w->lstExt, 0, Qt::ControlModifier);
    ClickRow(w->lstExt, 1, Qt::ControlModifier);
    ClickRow(w->lstExt, 3, Qt::ControlModifier);
    QCOMPARE(SelectedRows(w->lstExt), QList<int>({0, 1, 3}));
    VerifyFileListShows(*w, ".txt");
    ClickRow(w->lstExt, 1, Qt::ControlModifier);
    QCOMPARE(SelectedRows(w->lstExt), QList<int>({0, 3}));
    QCOMPARE(w->lstExt->currentIndex().row(), 1);
    VerifyFileListShows(*w, ".txt");
  }

  // When the row whose files are shown loses its selection while another row
  // stays selected, the list shows the current row.
  void shownRowLosingItsSelection_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Ctrl+A, then a click on the first row") << 0 << QList<int>{1} << ".gz";
    QTest::newRow("range, then a click inside it") << 1 << QList<int>{2} << ".profile";
    QTest::newRow("Ctrl-click takes the shown row out") << 2 << QList<int>{0, 1, 2} << "";
  }
  void shownRowLosingItsSelection() {
    QFETCH(int, scenario);
    QFETCH(QList<int>, selected);
    QFETCH(QString, shown);
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = AnalysedWindow(fx);
    QVERIFY(w);
    switch (scenario) {
      case 0:
        ClickRow(w->lstExt, 1);
        QTest::keyClick(w->lstExt, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(SelectedRows(w->lstExt), QList<int>({0, 1, 2, 3}));
        ClickRow(w->lstExt, 1);
        break;
      case 1:
        ClickRow(w->lstExt, 0);
        ClickRow(w->lstExt, 3, Qt::ShiftModifier);
        VerifyFileListShows(*w, ".txt");
        ClickRow(w->lstExt, 2);
        break;
      case 2:
        ClickRow(w->lstExt, 0);
        ClickRow(w->lstExt, 3, Qt::ShiftModifier);
        ClickRow(w->lstExt, 3, Qt::ControlModifier);
        break;
    }
    QCOMPARE(SelectedRows(w->lstExt), selected);
    VerifyFileListShows(*w, shown);
  }

  // Home, End, Page Up, Page Down, also with Ctrl, move through whole rows
  // and select the row they land on, in both lists.
  void keysMoveWholeRows_data() {
    QTest::addColumn<bool>("fileList");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");  // -1: somewhere between start and the end moved to
    const int ctrl = int(Qt::ControlModifier);
    for (bool fileList : {false, true}) {
      const char* list = fileList ? "lstSub " : "lstExt ";
      QTest::addRow("%sHome", list) << fileList << 30 << int(Qt::Key_Home) << 0 << 0;
      QTest::addRow("%sEnd", list) << fileList << 30 << int(Qt::Key_End) << 0 << 59;
      QTest::addRow("%sCtrl+Home", list) << fileList << 30 << int(Qt::Key_Home) << ctrl << 0;
      QTest::addRow("%sCtrl+End", list) << fileList << 30 << int(Qt::Key_End) << ctrl << 59;
      QTest::addRow("%sPage Down", list) << fileList << 0 << int(Qt::Key_PageDown) << 0 << -1;
      QTest::addRow("%sPage Up", list) << fileList << 59 << int(Qt::Key_PageUp) << 0 << -1;
      QTest::addRow("%sCtrl+Page Down", list)
          << fileList << 0 << int(Qt::Key_PageDown) << ctrl << -1;
    }
  }
  void keysMoveWholeRows() {
    QFETCH(bool, fileList);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    TWindowFixture fx;
    // 59 extensions of one file each and one of 60 files: 60 rows in each list.
    for (int i = 0; i < 59; ++i)
      fx.MakeFile(QStringLiteral("f.e%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    for (int i = 0; i < 60; ++i) fx.MakeFile(QStringLiteral("many/%1.zzz").arg(i), 1);
    auto w = AnalysedWindow(fx);
    QVERIFY(w);
    QTableView* list = w->lstExt;
    if (fileList) {
      w->lstExt->selectRow(w->ExtModel()->rowCount() - 1);  // .zzz
      VerifyFileListShows(*w, ".zzz");
      list = w->lstSub;
    }
    QCOMPARE(list->model()->rowCount(), 60);
    list->setFocus();
    list->scrollTo(list->model()->index(start, 0));
    ClickRow(list, start);
    QCOMPARE(SelectedRows(list), QList<int>({start}));
    QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QModelIndex current = list->currentIndex();
    QCOMPARE(current.column(), 0);
    if (expected >= 0) {
      QCOMPARE(current.row(), expected);
    } else {
      QVERIFY(current.row() != start);
      QVERIFY(current.row() >= 0 && current.row() < 60);
    }
    QCOMPARE(SelectedRows(list), QList<int>({current.row()}));
    if (!fileList) VerifyFileListShows(*w, ExtOf(*w, current.row()));
  }

  // Left and Right never move a cell cursor: the row stays selected, the
  // current cell stays in the first column, and where the columns are wider
  // than the list the keys scroll it sideways.
  void leftAndRightScrollSideways() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = AnalysedWindow(fx);
    QVERIFY(w);
    for (int column = 0; column < 4; ++column)
      w->lstExt->horizontalHeader()->resizeSection(column, 400);
    ClickRow(w->lstExt, 1);
    QScrollBar* bar = w->lstExt->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    for (int i = 0; i < 3; ++i) QTest::keyClick(w->lstExt, Qt::Key_Right);
    QCOMPARE(w->lstExt->currentIndex(), w->ExtModel()->index(1, 0));
    QCOMPARE(SelectedRows(w->lstExt), QList<int>({1}));
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    QTest::keyClick(w->lstExt, Qt::Key_Left);
    QVERIFY(bar->value() < scrolled);
    QCOMPARE(w->lstExt->currentIndex(), w->ExtModel()->index(1, 0));
    VerifyFileListShows(*w, ".gz");
    // In the file list likewise.
    ClickRow(w->lstSub, 0);
    QTest::keyClick(w->lstSub, Qt::Key_Right);
    QCOMPARE(w->lstSub->currentIndex(), w->SubModel()->index(0, 0));
  }
};

EXTSCAN_TEST_MAIN(TestSelection)
#include "SelectionTests.moc"

// "Compare with Scan…": the current result against a saved scan in the
// window "Extension Changes", through the fakes of the open dialog, the
// message boxes and the list dialog: which side is before, the heading, the
// totals, the rows and their texts, the sorts, the filter, the bars, the
// files of an extension, and what happens when the current result goes.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include "dialogs/CompareWindow.h"
#include "model/HCoreClasses.h"
#include "models/CompareModel.h"
#include "models/ListModels.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"
#include "widgets/ChangeBarDelegate.h"

using namespace extscan;
using namespace extscan::test;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  file.write(bytes);
}

void Analyse(TExtViewForm& w, const QString& folder) {
  w.txtFolder->setText(folder);
  w.aFindExt->trigger();
}

// The tree analysed and saved (the scan before), then changed and analysed
// again (the result now): .txt grown, .bak gone, .md new, .bin the same.
struct TComparedTree {
  TWindowFixture fx;
  TBlockingScan scan;  // released: every analysis runs through
  std::unique_ptr<TExtViewForm> w;
  QString saved;
  TComparedTree() {
    scan.Release = true;
    fx.Scan = scan.Function();
    fx.MakeFile("tree/a.txt", 3);
    fx.MakeFile("tree/sub/b.TXT", 5);
    fx.MakeFile("tree/c.bin", 7);
    fx.MakeFile("tree/old.bak", 9);
    w = fx.MakeWindow();
    Analyse(*w, fx.Root() + "/tree");
    saved = fx.MakeDir("saves") + "/before.json";
    fx.SaveDialog.Answer = saved;
    w->aSaveScan->trigger();
    fx.MakeFile("tree/a.txt", 30);
    QFile::remove(fx.Root() + "/tree/old.bak");
    fx.MakeFile("tree/new.md", 4);
    Analyse(*w, fx.Root() + "/tree");
  }
  TCompareWindow* Compare() {
    fx.OpenDialog.Answer = saved;
    w->aCompareScan->trigger();
    return w->CompareWindow();
  }
};

// The texts of the view's rows, in the view's order.
QList<QStringList> ViewRows(const TCompareWindow& c) {
  QList<QStringList> rows;
  const QAbstractItemModel* m = c.lstChanges->model();
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList cells;
    for (int col = 0; col < m->columnCount(); ++col) cells << m->index(r, col).data().toString();
    rows << cells;
  }
  return rows;
}

QStringList ViewKeys(const TCompareWindow& c) {
  QStringList keys;
  for (const QStringList& row : ViewRows(c)) keys << row[0];
  return keys;
}

int ViewRowOf(const TCompareWindow& c, const QString& key) {
  return static_cast<int>(ViewKeys(c).indexOf(key));
}

}  // namespace

class TestCompare : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void commandSitsInBothMenusWithCtrlD() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    QCOMPARE(w->aCompareScan->text(), QStringLiteral("Compare with Scan…"));
    QCOMPARE(w->aCompareScan->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    QVERIFY(w->mnuExt->actions().contains(w->aCompareScan));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            w->Memo1->viewport()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w->Memo1->viewport(), &event);
    QMenu* memoMenu = w->Memo1->findChild<QMenu*>(QStringLiteral("Memo1Menu"));
    QVERIFY(memoMenu);
    QVERIFY(memoMenu->actions().contains(w->aCompareScan));
    memoMenu->close();
    // Before any result it only asks for one; Ctrl+D wherever the focus is.
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->Memo1->setFocus();
    QTest::keyClick(w->Memo1, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text, QStringLiteral("확장자 분석을 실행 하십시오."));
    QVERIFY(fx.OpenDialog.Requests.isEmpty());
    QVERIFY(!w->CompareWindow());
  }

  void theOlderSavedScanIsBeforeAndEveryRowIsShown() {
    TComparedTree t;
    TCompareWindow* c = t.Compare();
    QVERIFY(c);
    QCOMPARE(t.fx.OpenDialog.Requests.size(), 1);
    QCOMPARE(t.fx.OpenDialog.Requests[0].Caption, QStringLiteral("Compare with Scan"));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
    QVERIFY(c->isVisible());
    QVERIFY(!c->isModal());
    QCOMPARE(c->windowTitle(), QStringLiteral("Extension Changes"));
    QVERIFY(c->SavedIsBefore());
    const QStringList heading = c->lblHeading->text().split('\n');
    QCOMPARE(heading.size(), 2);
    QVERIFY(heading[0].startsWith(QStringLiteral("이전 (")));
    QVERIFY(heading[0].contains(QStringLiteral("저장된 스캔 ") + t.saved + " (extscan "));
    QVERIFY(heading[1].startsWith(QStringLiteral("현재 (")));
    QVERIFY(heading[1].contains(QStringLiteral("분석 결과 ") + t.fx.Root() + "/tree"));
    QCOMPARE(
        c->lblTotals->text(),
        QStringLiteral("합계: 파일 4개 → 4개, 크기 24 Byte → 46 Byte, 변화 +22 Byte (+91.7 %)"));
    // Opened sorted by the change, largest either way first.
    QCOMPARE(c->lstChanges->horizontalHeader()->sortIndicatorSection(),
             int(TCompareModel::ColChange));
    QCOMPARE(ViewRows(*c), (QList<QStringList>{
                               {".txt", "2", "2", "8 Byte", "35 Byte", "+27 Byte", "+337.5 %"},
                               {".bak", "1", "0", "9 Byte", "0 Byte", "-9 Byte", "-100.0 %"},
                               {".md", "0", "1", "0 Byte", "4 Byte", "+4 Byte", "신규"},
                               {".bin", "1", "1", "7 Byte", "7 Byte", "0 Byte", "0.0 %"},
                           }));
    // Sortable by any column: size now, ascending and descending.
    c->lstChanges->sortByColumn(TCompareModel::ColSizeNow, Qt::AscendingOrder);
    QCOMPARE(ViewKeys(*c), (QStringList{".bak", ".md", ".bin", ".txt"}));
    c->lstChanges->sortByColumn(TCompareModel::ColChangePercent, Qt::DescendingOrder);
    QCOMPARE(ViewKeys(*c), (QStringList{".md", ".txt", ".bin", ".bak"}));
    c->lstChanges->sortByColumn(TCompareModel::ColExt, Qt::AscendingOrder);
    QCOMPARE(ViewKeys(*c), (QStringList{".bak", ".bin", ".md", ".txt"}));
    // "changed only" hides what stayed the same.
    c->cbxChangedOnly->setChecked(true);
    QCOMPARE(ViewKeys(*c), (QStringList{".bak", ".md", ".txt"}));
    c->cbxChangedOnly->setChecked(false);
    QCOMPARE(ViewKeys(*c).size(), 4);
  }

  void barsGrowRightForGrowthLeftForShrinkageInTheTypeColours() {
    TComparedTree t;
    TCompareWindow* c = t.Compare();
    QVERIFY(c);
    const QAbstractItemModel* m = c->lstChanges->model();
    auto share = [&](const QString& key) {
      return m->index(ViewRowOf(*c, key), TCompareModel::ColChange)
          .data(ChangeShareRole)
          .toDouble();
    };
    QCOMPARE(share(".txt"), 1.0);
    QCOMPARE(share(".bak"), -9.0 / 27.0);
    QCOMPARE(share(".bin"), 0.0);
    const QRect cell(0, 0, 202, 20);
    const QRect grow = TChangeBarDelegate::BarRect(cell, 1.0);
    const QRect shrink = TChangeBarDelegate::BarRect(cell, -0.5);
    QCOMPARE(grow.left(), 101);
    QCOMPARE(grow.width(), 100);
    QCOMPARE(shrink.right(), 100);
    QCOMPARE(shrink.width(), 50);
    QVERIFY(TChangeBarDelegate::BarRect(cell, 0.0).isEmpty());
    QCOMPARE(TChangeBarDelegate::BarRect(cell, 1e-9).width(), 1);  // small, still seen
    QCOMPARE(c->lstChanges->itemDelegateForColumn(TCompareModel::ColChange) != nullptr, true);

    // The colour is the word of the extension in the current result; a
    // classification there repaints the bars.
    auto word = [&](const QString& key) {
      return m->index(ViewRowOf(*c, key), TCompareModel::ColChange).data(ChangeTypeRole).toString();
    };
    QCOMPARE(word(".txt"), QString());
    QSignalSpy repaint(c->Model(), &QAbstractItemModel::dataChanged);
    const int row = t.w->ExtModel()->RowOf(t.w->DsInfo->IndexOf(".txt"));
    t.w->lstExt->selectionModel()->select(
        t.w->ExtModel()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    t.w->aSetASCII->trigger();
    QCOMPARE(word(".txt"), QStringLiteral("ASCII"));
    QVERIFY(!repaint.isEmpty());
    // A key only in the saved scan has no word.
    QCOMPARE(word(".bak"), QString());
  }

  void aDoubleClickListsTheFilesOfTheExtension() {
    TComparedTree t;
    t.fx.MakeFile("tree/more.txt", 1);
    Analyse(*t.w, t.fx.Root() + "/tree");
    TCompareWindow* c = t.Compare();
    QVERIFY(c);
    const QString tree = t.fx.Root() + "/tree/";
    QVERIFY(QTest::qWaitForWindowExposed(c));
    const QModelIndex txt = c->lstChanges->model()->index(ViewRowOf(*c, ".txt"), 1);
    c->lstChanges->scrollTo(txt);
    // As the desktop delivers it: a click, then the double click.
    const QPoint at = c->lstChanges->visualRect(txt).center();
    QTest::mouseClick(c->lstChanges->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(c->lstChanges->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(t.fx.Lists.Shown.size(), 1);
    TListRequest shown = t.fx.Lists.Shown[0];
    QCOMPARE(shown.Title, QStringLiteral("Changed Files"));
    QCOMPARE(shown.Heading, QStringLiteral(".txt: 추가 1개, 삭제 0개, 크기 바뀜 1개"));
    QCOMPARE(shown.Columns, (QStringList{"Change", "File FullPath", "Size before", "Size now"}));
    QCOMPARE(shown.Rows, (QList<QStringList>{
                             {"크기 바뀜", tree + "a.txt", "3 Byte", "30 Byte"},
                             {"추가", tree + "more.txt", "", "1 Byte"},
                         }));
    QVERIFY(!shown.ListName.isEmpty());
    QVERIFY(t.fx.Lists.WaitCursorShown[0] == false);
    // Enter on the current row does the same.
    c->lstChanges->setCurrentIndex(c->lstChanges->model()->index(ViewRowOf(*c, ".bak"), 0));
    c->lstChanges->setFocus();
    QTest::keyClick(c->lstChanges, Qt::Key_Return);
    QCOMPARE(t.fx.Lists.Shown.size(), 2);
    QCOMPARE(t.fx.Lists.Shown[1].Rows,
             (QList<QStringList>{{"삭제", tree + "old.bak", "9 Byte", ""}}));
  }

  void aNewerSavedScanIsNow() {
    TWindowFixture fx;
    fx.MakeFile("tree/a.txt", 3);
    auto w = fx.MakeWindow();
    Analyse(*w, fx.Root() + "/tree");
    // Made by ncdu in 2096, of the same folder: the result here is before.
    const QString saved = fx.MakeDir("saves") + "/later.json";
    WriteFile(saved,
              "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":4000000000},\n"
              "[{\"name\":\"" +
                  QFile::encodeName(fx.Root() + "/tree") +
                  "\",\"asize\":4096},\n"
                  "{\"name\":\"a.txt\",\"asize\":13},{\"name\":\"b.txt\",\"asize\":1}]]\n");
    fx.OpenDialog.Answer = saved;
    w->aCompareScan->trigger();
    TCompareWindow* c = w->CompareWindow();
    QVERIFY(c);
    QVERIFY(!c->SavedIsBefore());
    const QStringList heading = c->lblHeading->text().split('\n');
    QVERIFY(heading[0].contains(QStringLiteral("분석 결과 ")));
    QVERIFY(heading[1].contains(saved + " (ncdu 1.18, 2096-"));
    QCOMPARE(ViewRows(*c), (QList<QStringList>{
                               {".txt", "1", "2", "3 Byte", "14 Byte", "+11 Byte", "+366.7 %"},
                           }));
    // A second comparison replaces the first in the same window.
    fx.OpenDialog.Answer = saved;
    w->aCompareScan->trigger();
    QCOMPARE(w->CompareWindow(), c);
  }

  void theCurrentResultGoingKeepsTheFiguresButNotTheFiles() {
    TComparedTree t;
    TCompareWindow* c = t.Compare();
    QVERIFY(c);
    const QList<QStringList> before = ViewRows(*c);
    // A new analysis frees the groups the comparison pointed at.
    Analyse(*t.w, t.fx.Root() + "/tree");
    QCOMPARE(ViewRows(*c), before);
    c->ShowFiles(0);
    QVERIFY(t.fx.Lists.Shown.isEmpty());
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(
        t.fx.Messages.Shown[0].Message.Text,
        QStringLiteral("현재 결과가 바뀌었습니다. 파일 목록은 다시 비교한 뒤에 볼 수 있습니다."));
    // Compared again, the files are there again.
    TCompareWindow* again = t.Compare();
    again->ShowFiles(0);
    QCOMPARE(t.fx.Lists.Shown.size(), 1);
    // Closed, the window goes with its saved scan.
    again->close();
    QTRY_VERIFY(!t.w->CompareWindow());
  }

  // While an analysis runs, the window's files command does nothing.
  void nothingIsListedWhileTheWindowIsBusy() {
    TComparedTree t;
    TCompareWindow* c = t.Compare();
    QVERIFY(c);
    t.scan.Release = false;
    t.scan.Started = false;
    bool ran = false;
    RunWithHeldScan(*t.w, t.scan, [&] {
      ran = true;
      c->ShowFiles(0);
      t.scan.Release = true;
    });
    QVERIFY(ran);
    QVERIFY(t.fx.Lists.Shown.isEmpty());
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void aBadFileOrACancelShowsNoWindow() {
    TComparedTree t;
    const QString bad = t.fx.Root() + "/saves/bad.json";
    WriteFile(bad, "[1,2,{}");
    t.fx.OpenDialog.Answer = bad;
    t.w->aCompareScan->trigger();
    QVERIFY(!t.w->CompareWindow());
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Kind, TMessageKind::Error);
    QVERIFY(t.fx.Messages.Shown[0].Message.Text.contains(QStringLiteral("offset 7")));
    t.fx.OpenDialog.Answer.reset();
    t.w->aCompareScan->trigger();
    QVERIFY(!t.w->CompareWindow());
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    // The result stays as it was.
    QCOMPARE(t.w->DsInfo->Count(), 3);
  }

  void everyControlHasAnAccessibleName() {
    TComparedTree t;
    TCompareWindow* c = t.Compare();
    QVERIFY(c);
    for (QWidget* control :
         {static_cast<QWidget*>(c->lblHeading), static_cast<QWidget*>(c->lblTotals),
          static_cast<QWidget*>(c->cbxChangedOnly), static_cast<QWidget*>(c->lstChanges)})
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    QVERIFY(!c->lstChanges->accessibleDescription().isEmpty());
    QCOMPARE(c->cbxChangedOnly->text(), QStringLiteral("changed only"));
  }
};

EXTSCAN_TEST_MAIN(TestCompare)
#include "CompareTests.moc"

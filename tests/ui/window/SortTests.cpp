// The sortable lists: header clicks and their indicator, the order kept in
// the settings file and applied at start-up and after every analysis, the
// commands acting on the group behind a sorted row, the selection, current
// row and file list surviving a new order, the file list's own sorting, and
// the share column. Both models run under a model tester the whole time.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/NumberFormat.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"
#include "widgets/ShareBarDelegate.h"

using namespace extscan;
using namespace extscan::test;

namespace {

const QStringList kCatalogueOrder = {"", ".gz", ".log", ".profile", ".txt"};
const QStringList kBySizeDesc = {".gz", "", ".txt", ".log", ".profile"};

struct TWindow {
  TWindowFixture fx;
  std::unique_ptr<TExtViewForm> w;
  std::unique_ptr<QAbstractItemModelTester> extTester, subTester;

  explicit TWindow(const QByteArray& settings = "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=1\r\n",
                   void (*tree)(TWindowFixture&) = MakeSortTree) {
    tree(fx);
    fx.WriteSettings(settings);
    w = fx.MakeWindow();
    extTester = std::make_unique<QAbstractItemModelTester>(
        w->ExtModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    subTester = std::make_unique<QAbstractItemModelTester>(
        w->SubModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) w.reset();
  }
  void Analyse() {
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
  }
  QStringList Exts() const { return Column(w->ExtModel(), TExtListModel::ColExt); }
  QString ListSort() const {
    for (const QByteArray& line : fx.ReadSettings().split('\n'))
      if (line.startsWith("LISTSORT=")) return QString::fromUtf8(line.mid(9).trimmed());
    return QStringLiteral("(none)");
  }
  int IndicatorColumn(QTableView* list) const {
    return list->horizontalHeader()->sortIndicatorSection();
  }
  Qt::SortOrder IndicatorOrder(QTableView* list) const {
    return list->horizontalHeader()->sortIndicatorOrder();
  }
};

void ClickHeader(QTableView* list, int section) {
  QHeaderView* header = list->horizontalHeader();
  const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// The extensions of the selected rows, in row order.
QStringList SelectedExts(const TExtViewForm& w) {
  QStringList exts;
  for (const int row : SelectedRows(w.lstExt)) exts << Cell(w.ExtModel(), row, 0);
  return exts;
}

// Eighty extensions .e00 ... .e79, file i holding i + 1 bytes: more rows than
// the list shows at once.
void MakeLongTree(TWindowFixture& fx) {
  for (int i = 0; i < 80; ++i)
    fx.MakeFile(QStringLiteral("f.e%1").arg(i, 2, 10, QChar('0')), i + 1);
}

}  // namespace

class TestSort : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void headerClicksSortAndAreKept() {
    TWindow t;
    QVERIFY(t.w);
    t.Analyse();
    QCOMPARE(t.Exts(), kCatalogueOrder);
    // Before any click the catalogue's order shows as File Extension ascending.
    QCOMPARE(t.IndicatorColumn(t.w->lstExt), int(TExtListModel::ColExt));
    QCOMPARE(t.IndicatorOrder(t.w->lstExt), Qt::AscendingOrder);
    QCOMPARE(t.ListSort(), QStringLiteral("(none)"));

    const struct {
      int Column;
      const char* Kept;
      Qt::SortOrder Indicator;
      QStringList Exts;
    } clicks[] = {
        // Numbers: largest first on the first click, the second reverses; equal
        // sizes ("" and .txt) and equal counts keep the catalogue's order.
        {TExtListModel::ColSize, "size-desc", Qt::DescendingOrder, kBySizeDesc},
        {TExtListModel::ColSize,
         "size-asc",
         Qt::AscendingOrder,
         {".profile", ".log", "", ".txt", ".gz"}},
        {TExtListModel::ColCount,
         "count-desc",
         Qt::DescendingOrder,
         {".txt", ".log", "", ".gz", ".profile"}},
        {TExtListModel::ColShare, "share-desc", Qt::DescendingOrder, kBySizeDesc},
        // Words: the empty word first, in the catalogue's collation.
        {TExtListModel::ColFileType, "type-asc", Qt::AscendingOrder, kCatalogueOrder},
        {TExtListModel::ColFileType, "type-desc", Qt::DescendingOrder, kCatalogueOrder},
        {TExtListModel::ColExt, "ext-asc", Qt::AscendingOrder, kCatalogueOrder},
        {TExtListModel::ColExt,
         "ext-desc",
         Qt::DescendingOrder,
         {".txt", ".profile", ".log", ".gz", ""}},
        {TExtListModel::ColExt, "ext-asc", Qt::AscendingOrder, kCatalogueOrder},
    };
    for (const auto& click : clicks) {
      ClickHeader(t.w->lstExt, click.Column);
      QCOMPARE(t.Exts(), click.Exts);
      QCOMPARE(t.IndicatorColumn(t.w->lstExt), click.Column);
      QCOMPARE(t.IndicatorOrder(t.w->lstExt), click.Indicator);
      QCOMPARE(t.ListSort(), QString::fromLatin1(click.Kept));
    }
    // Back in the catalogue's order, row i is entry i of the catalogue.
    for (int row = 0; row < t.w->DsInfo->Count(); ++row) {
      QCOMPARE(t.w->ExtModel()->GroupAt(row), t.w->DsInfo->Items(row));
      QCOMPARE(t.w->ExtModel()->RowOf(row), row);
    }
    // The catalogue itself never moved.
    QStringList keys;
    for (int i = 0; i < t.w->DsInfo->Count(); ++i)
      keys << QString::fromStdString(t.w->DsInfo->Items(i)->Ext);
    QCOMPARE(keys, kCatalogueOrder);
  }

  void typeOrderFollowsTheWords() {
    TWindow t(
        "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n"
        "[EXTLIB]\r\n.txt=Binary\r\n.gz=ASCII\r\n.log=Ignore\r\n");
    QVERIFY(t.w);
    t.Analyse();
    ClickHeader(t.w->lstExt, TExtListModel::ColFileType);
    QCOMPARE(t.Exts(), kCatalogueOrder);  // no words yet
    // Load Ext Lib changes the words of many rows: the list sorts again.
    t.w->aExtLibLoad->trigger();
    QCOMPARE(t.Exts(), QStringList({"", ".profile", ".gz", ".txt", ".log"}));
    // A single classification leaves the rows where they are.
    t.w->lstExt->selectRow(0);
    t.w->aSetIGNORE->trigger();
    QCOMPARE(t.Exts(), QStringList({"", ".profile", ".gz", ".txt", ".log"}));
    QCOMPARE(Cell(t.w->ExtModel(), 0, TExtListModel::ColFileType), QStringLiteral("Ignore"));
  }

  void commandsActOnTheGroupBehindTheRow() {
    TWindow t;
    QVERIFY(t.w);
    t.Analyse();
    ClickHeader(t.w->lstExt, TExtListModel::ColSize);
    QCOMPARE(t.Exts(), kBySizeDesc);

    // The first row is the largest extension: its files, its word, its key.
    ClickRow(t.w->lstExt, 0);
    VerifyFileListShows(*t.w, ".gz");
    t.w->aSetBinary->trigger();
    const int32_t gz = t.w->DsInfo->IndexOf(".gz");
    QCOMPARE(QString::fromStdString(t.w->DsInfo->Items(gz)->FileType), QStringLiteral("Binary"));
    QCOMPARE(Cell(t.w->ExtModel(), 0, TExtListModel::ColFileType), QStringLiteral("Binary"));
    QVERIFY(t.fx.ReadSettings().contains("[EXTLIB]\r\n.gz=Binary\r\n"));
    for (const char* other : {"", ".log", ".profile", ".txt"})
      QVERIFY(t.w->DsInfo->Items(t.w->DsInfo->IndexOf(other))->FileType.empty());

    // Enter opens the first file of the group behind the row.
    QTest::keyClick(t.w->lstExt, Qt::Key_Return);
    QCOMPARE(t.fx.Launcher.Calls.size(), size_t(1));
    QCOMPARE(t.fx.Launcher.Calls[0].Role, TProgramRole::TextEditor);
    QCOMPARE(QString::fromStdString(t.fx.Launcher.Calls[0].Target),
             t.fx.Root() + "/sub/deeper/x.tar.gz");

    // The toggle reads the word of the first selected row (".gz", Binary) and
    // gives the next one to every selected row, in row order: .gz, then "",
    // whose key is never written, then .txt.
    ClickRow(t.w->lstExt, 2, Qt::ShiftModifier);
    QCOMPARE(SelectedExts(*t.w), QStringList({".gz", "", ".txt"}));
    QTest::keyClick(t.w->lstExt, Qt::Key_Right);
    for (const char* ext : {".gz", "", ".txt"})
      QCOMPARE(QString::fromStdString(t.w->DsInfo->Items(t.w->DsInfo->IndexOf(ext))->FileType),
               QStringLiteral("Ignore"));
    QVERIFY(t.fx.ReadSettings().contains("[EXTLIB]\r\n.gz=Ignore\r\n.txt=Ignore\r\n"));
    QVERIFY(!t.fx.ReadSettings().contains("\r\n=Ignore"));
    // The files of the range's last row.
    VerifyFileListShows(*t.w, ".txt");
  }

  void theOrderComesBackAtStartUpAndAfterEveryAnalysis() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\nLISTSORT=count-desc\r\n");
    QVERIFY(t.w);
    // At start-up the header already shows the kept order.
    QCOMPARE(t.IndicatorColumn(t.w->lstExt), int(TExtListModel::ColCount));
    QCOMPARE(t.IndicatorOrder(t.w->lstExt), Qt::DescendingOrder);
    t.Analyse();
    QCOMPARE(t.Exts(), QStringList({".txt", ".log", "", ".gz", ".profile"}));

    // Each analysis reads the order again: a hand edit is seen.
    const struct {
      const char* Value;
      int Column;
      Qt::SortOrder Indicator;
      QStringList Exts;
    } kept[] = {
        {"type-asc", TExtListModel::ColFileType, Qt::AscendingOrder, kCatalogueOrder},
        {"Size-Desc", TExtListModel::ColSize, Qt::DescendingOrder, kBySizeDesc},
        {"share-asc",
         TExtListModel::ColShare,
         Qt::AscendingOrder,
         {".profile", ".log", "", ".txt", ".gz"}},
        // Unknown or missing: the catalogue's order.
        {"biggest", TExtListModel::ColExt, Qt::AscendingOrder, kCatalogueOrder},
        {nullptr, TExtListModel::ColExt, Qt::AscendingOrder, kCatalogueOrder},
    };
    for (const auto& k : kept) {
      QByteArray settings = "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n";
      if (k.Value) settings += QByteArray("LISTSORT=") + k.Value + "\r\n";
      t.fx.WriteSettings(settings);
      // A sorted list before the run: the run's order replaces it.
      ClickHeader(t.w->lstExt, TExtListModel::ColSize);
      t.fx.WriteSettings(settings);
      t.Analyse();
      QCOMPARE(t.Exts(), k.Exts);
      QCOMPARE(t.IndicatorColumn(t.w->lstExt), k.Column);
      QCOMPARE(t.IndicatorOrder(t.w->lstExt), k.Indicator);
    }
  }

  void theAutoLoadRunsBeforeTheListSortsByWords() {
    TWindow t(
        "[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=0\r\nLISTSORT=type-desc\r\n"
        "[EXTLIB]\r\n.profile=ASCII\r\n.log=Binary\r\n");
    QVERIFY(t.w);
    t.Analyse();
    QCOMPARE(t.Exts(), QStringList({".log", ".profile", "", ".gz", ".txt"}));
  }

  void selectionCurrentRowAndFileListSurviveANewOrder() {
    TWindow t;
    QVERIFY(t.w);
    t.Analyse();
    ClickRow(t.w->lstExt, 2);                       // .log
    ClickRow(t.w->lstExt, 4, Qt::ControlModifier);  // .txt, current and shown
    VerifyFileListShows(*t.w, ".txt");
    QCOMPARE(SelectedExts(*t.w), QStringList({".log", ".txt"}));
    for (const int column : {TExtListModel::ColSize, TExtListModel::ColCount,
                             TExtListModel::ColFileType, TExtListModel::ColExt}) {
      ClickHeader(t.w->lstExt, column);
      QStringList selected = SelectedExts(*t.w);
      selected.sort();
      QCOMPARE(selected, QStringList({".log", ".txt"}));
      QCOMPARE(Cell(t.w->ExtModel(), t.w->lstExt->currentIndex().row(), 0), QStringLiteral(".txt"));
      VerifyFileListShows(*t.w, ".txt");
    }
  }

  void theCurrentRowStaysInSight() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n", MakeLongTree);
    QVERIFY(t.w);
    t.Analyse();
    QCOMPARE(t.w->ExtModel()->rowCount(), 80);
    const int last = 79;  // .e79, the largest
    t.w->lstExt->setCurrentIndex(t.w->ExtModel()->index(last, 0));
    t.w->lstExt->scrollTo(t.w->ExtModel()->index(last, 0));
    auto inSight = [&] {
      const QRect rect = t.w->lstExt->visualRect(t.w->lstExt->currentIndex());
      return t.w->lstExt->viewport()->rect().contains(rect);
    };
    QVERIFY(inSight());
    ClickHeader(t.w->lstExt, TExtListModel::ColSize);  // .e79 to the top
    QCOMPARE(t.w->lstExt->currentIndex().row(), 0);
    QVERIFY(inSight());
    ClickHeader(t.w->lstExt, TExtListModel::ColSize);  // and to the bottom
    QCOMPARE(t.w->lstExt->currentIndex().row(), last);
    QVERIFY(inSight());
  }

  void theFileListSortsByPathAndSize() {
    TWindow t;
    QVERIFY(t.w);
    t.Analyse();
    t.w->lstExt->selectRow(4);  // .txt
    const QString root = t.fx.Root();
    // No indicator while the list shows the group's own order.
    QCOMPARE(t.IndicatorColumn(t.w->lstSub), -1);
    ClickHeader(t.w->lstSub, TFileListModel::ColFullPath);
    const QStringList byPath = {root + "/a.txt", root + "/b.TXT", root + "/sub/c.txt"};
    QCOMPARE(Column(t.w->SubModel(), 0), byPath);
    QCOMPARE(t.IndicatorOrder(t.w->lstSub), Qt::AscendingOrder);
    ClickHeader(t.w->lstSub, TFileListModel::ColFullPath);
    QCOMPARE(Column(t.w->SubModel(), 0),
             QStringList({root + "/sub/c.txt", root + "/b.TXT", root + "/a.txt"}));
    // Size: largest first.
    ClickHeader(t.w->lstSub, TFileListModel::ColSize);
    QCOMPARE(Column(t.w->SubModel(), 0),
             QStringList({root + "/b.TXT", root + "/a.txt", root + "/sub/c.txt"}));
    QCOMPARE(t.IndicatorColumn(t.w->lstSub), int(TFileListModel::ColSize));
    QCOMPARE(t.IndicatorOrder(t.w->lstSub), Qt::DescendingOrder);

    // The selected file moves with the order, and the file actions open it.
    t.w->lstSub->selectRow(2);                          // sub/c.txt
    ClickHeader(t.w->lstSub, TFileListModel::ColSize);  // smallest first
    QCOMPARE(SelectedRows(t.w->lstSub), QList<int>({0}));
    t.w->aShowNotepad->trigger();
    QCOMPARE(QString::fromStdString(t.fx.Launcher.Calls.back().Target), root + "/sub/c.txt");
    // Enter opens the first row as the list shows it.
    QTest::keyClick(t.w->lstExt, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(t.fx.Launcher.Calls.back().Target), root + "/sub/c.txt");

    // Another group keeps the order; the extension list's order is its own.
    // .log: d.log and sub/e.log, 2 bytes each, stay in the group's order.
    t.w->lstExt->selectRow(2);
    const THExtInfo* log = t.w->SubModel()->Group();
    QCOMPARE(QString::fromStdString(log->Ext), QStringLiteral(".log"));
    QCOMPARE(Column(t.w->SubModel(), 0), QStringList({DisplayName(log->Items(0)->FullPath()),
                                                      DisplayName(log->Items(1)->FullPath())}));
    QCOMPARE(t.ListSort(), QStringLiteral("(none)"));
    QCOMPARE(t.IndicatorColumn(t.w->lstExt), int(TExtListModel::ColExt));
  }

  void shareTextsAndBars() {
    TWindow t;
    QVERIFY(t.w);
    t.Analyse();
    const QAbstractItemModel* m = t.w->ExtModel();
    // 3,075 bytes in all.
    const QStringList shares = {"1.1 %", "97.6 %", "0.1 %", "0.0 %", "1.1 %"};
    QCOMPARE(Column(m, TExtListModel::ColShare), shares);
    double barSum = 0, textSum = 0;
    for (int row = 0; row < m->rowCount(); ++row) {
      const QModelIndex cell = m->index(row, TExtListModel::ColShare);
      // The text is what a screen reader says; the bar is decoration.
      QCOMPARE(m->data(cell, Qt::AccessibleTextRole).toString(), shares[row]);
      barSum += m->data(cell, ShareRole).toDouble();
      textSum += shares[row].chopped(2).toDouble();
      QCOMPARE(m->data(cell, FileTypeRole).toString(), Cell(m, row, TExtListModel::ColFileType));
    }
    QVERIFY(qAbs(barSum - 1.0) < 1e-9);
    // The bar is drawn by the share column's own delegate.
    QVERIFY(qobject_cast<TShareBarDelegate*>(
        t.w->lstExt->itemDelegateForColumn(TExtListModel::ColShare)));
    for (int column = 0; column < TExtListModel::ColShare; ++column)
      QVERIFY(!qobject_cast<TShareBarDelegate*>(t.w->lstExt->itemDelegateForColumn(column)));
    // The rounded texts add up to 100 % within half a tenth per row.
    QVERIFY(qAbs(textSum - 100.0) <= 0.05 * m->rowCount());
    QCOMPARE(m->data(m->index(1, TExtListModel::ColShare), ShareRole).toDouble(), 3000.0 / 3075);

    // The locale's decimal separator.
    const TNumberFormat before = CurrentNumberFormat();
    SetCurrentNumberFormat(TNumberFormat{".", ","});
    QCOMPARE(Cell(m, 1, TExtListModel::ColShare), QStringLiteral("97,6 %"));
    SetCurrentNumberFormat(before);

    // An empty tree: no rows; an analysis of empty files: every share 0.0 %.
    TWindowFixture fx;
    fx.MakeFile("a.txt", 0);
    fx.MakeFile("b.log", 0);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(Column(w->ExtModel(), TExtListModel::ColShare), QStringList({"0.0 %", "0.0 %"}));
    QCOMPARE(
        w->ExtModel()->data(w->ExtModel()->index(0, TExtListModel::ColShare), ShareRole).toDouble(),
        0.0);
  }
};

EXTSCAN_TEST_MAIN(TestSort)
#include "SortTests.moc"

// The extension chart: its bars for a known tree (order, labels, lengths,
// words, the bar of the rest) by size and by count, the command that opens
// it, its redraw after an analysis, a classification and Load Ext Lib, a
// click or Enter on a bar selecting the row behind it (also in a sorted
// list), long work, and closing with the main window. Checked on the bars'
// data, not on pixels.
#include <QAccessible>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "dialogs/ChartWindow.h"
#include "model/HCoreClasses.h"
#include "models/ChartRows.h"
#include "models/ListModels.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"
#include "widgets/BarChart.h"
#include "work/LongWork.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// 23 extensions .e00 ... .e22, one file each of (i + 1) * 100 bytes, and 3
// files without an extension of 100 bytes each: 27,900 bytes in 26 files.
void MakeTree(TWindowFixture& fx) {
  for (int i = 0; i < 23; ++i)
    fx.MakeFile(QStringLiteral("f.e%1").arg(i, 2, 10, QChar('0')), (i + 1) * 100);
  for (const char* name : {"A", "B", "sub/C"}) fx.MakeFile(QString::fromLatin1(name), 100);
}

struct TWindow {
  TWindowFixture fx;
  std::unique_ptr<TExtViewForm> w;
  explicit TWindow(const QByteArray& settings = "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n") {
    MakeTree(fx);
    fx.WriteSettings(settings);
    w = fx.MakeWindow();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) {
      w.reset();
      return;
    }
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
  }
  TChartWindow* OpenChart() {
    w->aShowChart->trigger();
    TChartWindow* chart = w->ChartWindow();
    if (chart && !QTest::qWaitForWindowExposed(chart)) return nullptr;
    return chart;
  }
};

QStringList Names(const std::vector<TChartRow>& rows) {
  QStringList names;
  for (const TChartRow& row : rows) names << row.Name;
  return names;
}

// A bar's name and word, empty for a bar the chart does not have (yet).
QString NameAt(const TBarChart* chart, size_t row) {
  return row < chart->Rows().size() ? chart->Rows()[row].Name : QString();
}
QString WordAt(const TBarChart* chart, size_t row) {
  return row < chart->Rows().size() ? chart->Rows()[row].Word : QStringLiteral("(none)");
}

void ClickBar(TBarChart* chart, int row) {
  QTest::mouseClick(chart, Qt::LeftButton, {}, chart->BarRect(row).center());
}

}  // namespace

class TestChart : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void barsOfAKnownTree() {
    TWindow t;
    QVERIFY(t.w);
    THDsInfo& ds = *t.w->DsInfo;
    ds.SetFileType(".e22", "Binary");
    ds.SetFileType("", "Ignore");

    // By size: .e22 (2,300 bytes) down to .e03 (400); "" and .e02 (300 bytes
    // each), .e01 and .e00 make the rest.
    std::vector<TChartRow> rows = ChartRows(ds, TChartMeasure::Size);
    QStringList expected;
    for (int i = 22; i >= 3; --i) expected << QStringLiteral(".e%1").arg(i, 2, 10, QChar('0'));
    expected << "rest (4)";
    QCOMPARE(Names(rows), expected);
    QCOMPARE(ChartLabel(rows[0]), QStringLiteral(".e22, 2.2 KB, 8.2 %"));
    QCOMPARE(ChartLabel(rows[19]), QStringLiteral(".e03, 400 Byte, 1.4 %"));
    QCOMPARE(ChartLabel(rows[20]), QStringLiteral("rest (4), 900 Byte, 3.2 %"));
    QCOMPARE(rows[20].Group, -1);
    QCOMPARE(rows[20].Word, QString());
    QCOMPARE(rows[0].Group, ds.IndexOf(".e22"));
    QCOMPARE(rows[0].Word, QStringLiteral("Binary"));
    QCOMPARE(rows[1].Word, QString());
    // Lengths against the longest bar.
    QCOMPARE(rows[0].Length, 1.0);
    QCOMPARE(rows[19].Length, 400.0 / 2300);
    QCOMPARE(rows[20].Length, 900.0 / 2300);

    // By count: "" holds three files; the others one each, in the
    // catalogue's order.
    rows = ChartRows(ds, TChartMeasure::Count);
    QCOMPARE(rows.size(), size_t(21));
    expected = QStringList{"(no extension)"};
    for (int i = 0; i < 19; ++i) expected << QStringLiteral(".e%1").arg(i, 2, 10, QChar('0'));
    expected << "rest (4)";
    QCOMPARE(Names(rows), expected);
    QCOMPARE(ChartLabel(rows[0]), QStringLiteral("(no extension), 3 files, 11.5 %"));
    QCOMPARE(rows[0].Word, QStringLiteral("Ignore"));
    QCOMPARE(ChartLabel(rows[1]), QStringLiteral(".e00, 1 file, 3.8 %"));
    QCOMPARE(ChartLabel(rows[20]), QStringLiteral("rest (4), 4 files, 15.4 %"));
    // The rest is the longest bar here.
    QCOMPARE(rows[20].Length, 1.0);
    QCOMPARE(rows[0].Length, 0.75);
    // Fewer groups than bars: no bar of the rest; none at all without groups.
    QCOMPARE(Names(ChartRows(ds, TChartMeasure::Size, 30)).size(), 24);
    QVERIFY(!Names(ChartRows(ds, TChartMeasure::Size, 30)).contains("rest (0)"));
    THDsInfo empty;
    QVERIFY(ChartRows(empty, TChartMeasure::Size).empty());
  }

  void chartOpensFromTheMenuBesideTheWindow() {
    TWindow t;
    QVERIFY(t.w);
    QVERIFY(!t.w->ChartWindow());
    QVERIFY(t.w->mnuExt->actions().contains(t.w->aShowChart));
    QCOMPARE(t.w->aShowChart->text(), QStringLiteral("Chart"));
    TChartWindow* chart = t.OpenChart();
    QVERIFY(chart);
    QVERIFY(chart->isWindow());
    QCOMPARE(chart->windowTitle(), QStringLiteral("Extension Chart"));
    QCOMPARE(chart->windowModality(), Qt::NonModal);
    // The main window keeps taking input.
    QVERIFY(t.w->isEnabled() && t.w->lstExt->isEnabled());
    QVERIFY(!chart->Chart()->accessibleName().isEmpty());
    // The switches are named as they read.
    QCOMPARE(QAccessible::queryAccessibleInterface(chart->BySize())->text(QAccessible::Name),
             QStringLiteral("by size"));
    QCOMPARE(QAccessible::queryAccessibleInterface(chart->ByCount())->text(QAccessible::Name),
             QStringLiteral("by count"));
    QVERIFY(chart->BySize()->isChecked());
    QCOMPARE(chart->Rows().size(), size_t(21));
    // The current bar's label is what a screen reader says of the chart.
    QCOMPARE(chart->Chart()->accessibleDescription(), QStringLiteral(".e22, 2.2 KB, 8.2 %"));
    // A second "Chart" brings the same window forward.
    t.w->aShowChart->trigger();
    QCOMPARE(t.w->ChartWindow(), chart);
    QCOMPARE(t.w->findChildren<TChartWindow*>().size(), 1);

    // The switch.
    chart->ByCount()->click();
    QCOMPARE(chart->Measure(), TChartMeasure::Count);
    QCOMPARE(chart->Rows()[0].Name, QStringLiteral("(no extension)"));
    chart->BySize()->click();
    QCOMPARE(chart->Rows()[0].Name, QStringLiteral(".e22"));
  }

  // The chart opens beside the main window without covering it: on its
  // right where the screen has room, else on its left.
  void chartOpensWhereItCoversNothing() {
    for (const bool roomOnTheRight : {true, false}) {
      TWindow t;
      QVERIFY(t.w);
      QScreen* screen = t.w->screen();
      QVERIFY(screen);
      const QRect area = screen->availableGeometry();
      t.w->resize(200, 300);
      const int x = roomOnTheRight ? area.left() : area.right() - t.w->frameGeometry().width() - 5;
      t.w->move(x, area.top());
      QTRY_COMPARE(t.w->frameGeometry().left(), x);
      TChartWindow* chart = t.OpenChart();
      QVERIFY(chart);
      const QRect main = t.w->frameGeometry();
      const QRect beside = chart->frameGeometry();
      QVERIFY2(beside.width() <= area.width() - main.width(), "the test needs room for the chart");
      QVERIFY2(!beside.intersects(main),
               qPrintable(QStringLiteral("chart at %1,%2 %3x%4 over the window at %5,%6 %7x%8")
                              .arg(beside.x())
                              .arg(beside.y())
                              .arg(beside.width())
                              .arg(beside.height())
                              .arg(main.x())
                              .arg(main.y())
                              .arg(main.width())
                              .arg(main.height())));
      QVERIFY(roomOnTheRight ? beside.left() > main.right() : beside.right() < main.left());
      QVERIFY(area.contains(beside));
    }
  }

  // A chart opened before the first analysis (or over a small result) grows
  // to show every bar of the next, larger one, leftwards when it sits on the
  // main window's left, so that it does not move over the window; a window
  // the user made larger keeps its size.
  void chartWindowGrowsToShowEveryBar() {
    TWindowFixture fx;
    for (int i = 0; i < 6; ++i) fx.MakeFile(QStringLiteral("f.e%1").arg(i), (i + 1) * 100);
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // A small main window at the screen's right edge: the chart opens on
    // its left.
    const QRect area = w->screen()->availableGeometry();
    w->resize(200, 300);
    const int x = area.right() - w->frameGeometry().width() - 5;
    w->move(x, area.top());
    QTRY_COMPARE(w->frameGeometry().left(), x);
    w->aShowChart->trigger();
    TChartWindow* chart = w->ChartWindow();
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    QVERIFY(chart->Rows().empty());
    const QSize empty = chart->size();

    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(chart->Rows().size(), size_t(6));
    QTRY_VERIFY2(chart->Chart()->height() >= chart->Chart()->sizeHint().height(),
                 qPrintable(QStringLiteral("chart %1 high, its six bars need %2")
                                .arg(chart->Chart()->height())
                                .arg(chart->Chart()->sizeHint().height())));
    QVERIFY(chart->height() > empty.height());
    QVERIFY(chart->width() > empty.width());
    QVERIFY(!chart->frameGeometry().intersects(w->frameGeometry()));
    QVERIFY(area.contains(chart->frameGeometry()));

    const QSize larger = chart->size() + QSize(50, 80);
    chart->resize(larger);
    QTRY_COMPARE(chart->size(), larger);
    w->aFindExt->trigger();
    QCOMPARE(chart->Rows().size(), size_t(6));
    QCOMPARE(chart->size(), larger);
  }

  // Every name shorter than the names' column may be is drawn whole, also
  // the widest one (its width is a fraction of a pixel more than a whole
  // number for many names: ".html", ".json", ".txt", "rest (59,980)").
  void namesAreDrawnWhole() {
    TBarChart chart;
    std::vector<TChartRow> rows;
    for (const char* name : {".html", ".json", ".webp", ".txt", ".1", ".ttf", ".e10000",
                             "(no extension)", "rest (59,980)"}) {
      TChartRow row;
      row.Name = QString::fromUtf8(name);
      row.Length = 0.5;
      // Alone, each name is the widest.
      chart.SetRows({row});
      QCOMPARE(chart.ShownName(0), row.Name);
      rows.push_back(row);
    }
    chart.SetRows(rows);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      QCOMPARE(chart.ShownName(i), rows[i].Name);
    // A name wider than the column is cut in the middle.
    TChartRow wide;
    wide.Name = QString(60, QChar(u'w'));
    chart.SetRows({wide});
    QVERIFY(chart.ShownName(0).contains(QChar(0x2026)));
    QVERIFY(chart.ShownName(0).startsWith(QChar(u'w')));
  }

  void chartFollowsAnalysisClassificationAndLibrary() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n.e21=ASCII\r\n");
    QVERIFY(t.w);
    TChartWindow* chart = t.OpenChart();
    QVERIFY(chart);
    TBarChart* bars = chart->Chart();
    // Classifying the largest extension: its bar takes the word's colour,
    // once the events queued by the command are handled.
    t.w->lstExt->selectRow(t.w->ExtModel()->RowOf(t.w->DsInfo->IndexOf(".e22")));
    t.w->aSetBinary->trigger();
    QTRY_COMPARE(WordAt(bars, 0), QStringLiteral("Binary"));
    // Load Ext Lib.
    t.w->aExtLibLoad->trigger();
    QTRY_COMPARE(WordAt(bars, 1), QStringLiteral("ASCII"));
    // A new analysis: a bigger extension comes first.
    t.fx.MakeFile("big.zip", 10'000);
    t.w->aFindExt->trigger();
    QTRY_COMPARE(NameAt(bars, 0), QStringLiteral(".zip"));
    QCOMPARE(WordAt(bars, 1), QString());  // the words went with the old result
    // A list without a catalogue: no bars.
    t.w->ExtModel()->Clear();
    QTRY_VERIFY(bars->Rows().empty());
  }

  void aBarSelectsItsRow() {
    TWindow t;
    QVERIFY(t.w);
    TChartWindow* chart = t.OpenChart();
    QVERIFY(chart);
    TBarChart* bars = chart->Chart();
    // The list sorted by count: the rows are not the catalogue's.
    t.w->lstExtColumnClick(TExtListModel::ColCount, Qt::DescendingOrder);
    ClickBar(bars, 2);  // .e20
    const int row = t.w->ExtModel()->RowOf(t.w->DsInfo->IndexOf(".e20"));
    QCOMPARE(Cell(t.w->ExtModel(), row, 0), QStringLiteral(".e20"));
    QCOMPARE(SelectedRows(t.w->lstExt), QList<int>({row}));
    QCOMPARE(t.w->lstExt->currentIndex().row(), row);
    VerifyFileListShows(*t.w, ".e20");
    QVERIFY(t.w->lstExt->viewport()->rect().contains(
        t.w->lstExt->visualRect(t.w->lstExt->currentIndex())));
    // The bar of the rest stands for no row.
    ClickBar(bars, 20);
    QCOMPARE(SelectedRows(t.w->lstExt), QList<int>({row}));
    // From the keyboard: the clicked bar is the current one; Home, Down, Enter.
    QCOMPARE(bars->CurrentRow(), 20);
    bars->setFocus();
    QTest::keyClick(bars, Qt::Key_Home);
    QTest::keyClick(bars, Qt::Key_Down);
    QCOMPARE(bars->CurrentRow(), 1);
    QCOMPARE(bars->accessibleDescription(), ChartLabel(bars->Rows()[1]));
    QTest::keyClick(bars, Qt::Key_Return);
    VerifyFileListShows(*t.w, ".e21");
    // Outside the bars: nothing.
    QTest::mouseClick(bars, Qt::LeftButton, {}, QPoint(2, 2));
    VerifyFileListShows(*t.w, ".e21");

    // During long work the bars select nothing and "Chart" is disabled.
    {
      TLongWork work(t.w.get());
      QVERIFY(!t.w->aShowChart->isEnabled());
      ClickBar(bars, 0);
      VerifyFileListShows(*t.w, ".e21");
    }
    QVERIFY(t.w->aShowChart->isEnabled());
    ClickBar(bars, 0);
    VerifyFileListShows(*t.w, ".e22");
  }

  // Wholly on the screen, also after by count widens the names' column;
  // never over the classification buttons.
  void theChartStaysOnTheScreen() {
    for (const bool atTheRight : {true, false}) {
      TWindow t;
      QVERIFY(t.w);
      const QRect area = t.w->screen()->availableGeometry();
      const int x = atTheRight ? area.right() - t.w->frameGeometry().width() : area.left();
      t.w->move(x, area.top());
      QTRY_COMPARE(t.w->frameGeometry().left(), x);
      TChartWindow* chart = t.OpenChart();
      QVERIFY(chart);
      QVERIFY(area.contains(chart->frameGeometry()));
      const auto clearOfClassifyButtons = [&] {
        const QRect chartArea(chart->mapToGlobal(QPoint(0, 0)), chart->size());
        for (QPushButton* button : {t.w->Button1, t.w->Button3, t.w->Button4, t.w->btnExclustion})
          if (chartArea.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            return false;
        return true;
      };
      QVERIFY(clearOfClassifyButtons());
      // A redraw after a classification does not grow it over them.
      t.w->lstExt->selectRow(3);
      t.w->aSetASCII->trigger();
      QCoreApplication::processEvents();
      QVERIFY(clearOfClassifyButtons());
      chart->ByCount()->click();
      QVERIFY(clearOfClassifyButtons());
      QCOMPARE(chart->Rows()[0].Name, QStringLiteral("(no extension)"));
      QVERIFY2(area.contains(chart->frameGeometry()),
               qPrintable(QStringLiteral("chart at %1,%2 %3x%4")
                              .arg(chart->frameGeometry().x())
                              .arg(chart->frameGeometry().y())
                              .arg(chart->frameGeometry().width())
                              .arg(chart->frameGeometry().height())));
      chart->BySize()->click();
      QVERIFY(area.contains(chart->frameGeometry()));
    }
  }

  // A chart shorter than its bars scrolls: every bar stays, the keys bring
  // the current one into view.
  void aShortChartScrolls() {
    TWindow t;
    QVERIFY(t.w);
    TChartWindow* chart = t.OpenChart();
    QVERIFY(chart);
    chart->resize(chart->width(), chart->minimumSizeHint().height());
    QTRY_VERIFY(chart->ChartScroll()->verticalScrollBar()->isVisible());
    QCOMPARE(chart->Rows().size(), size_t(21));
    QScrollBar* bar = chart->ChartScroll()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QVERIFY(chart->Chart()->height() >= chart->Chart()->sizeHint().height());
    chart->Chart()->setFocus();
    QTest::keyClick(chart->Chart(), Qt::Key_End);
    QCOMPARE(chart->Chart()->CurrentRow(), 20);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(chart->Chart(), Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
  }

  void theLegendNamesTheTypeColours() {
    TWindow t;
    QVERIFY(t.w);
    TChartWindow* chart = t.OpenChart();
    QVERIFY(chart);
    QStringList captions;
    for (const QLabel* label : chart->Legend()->findChildren<QLabel*>())
      if (!label->text().isEmpty()) captions << label->text();
    QCOMPARE(captions, QStringList({"ASCII", "Binary", "Ignore", "none"}));
    QVERIFY(chart->Legend()->isVisible());
  }

  void closingTheWindowClosesTheChart() {
    TWindow t;
    QVERIFY(t.w);
    TChartWindow* chart = t.OpenChart();
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QVERIFY(t.w->close());
    QVERIFY(!chart->isVisible());
  }
};

EXTSCAN_TEST_MAIN(TestChart)
#include "ChartTests.moc"

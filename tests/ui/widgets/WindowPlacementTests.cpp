// Where the extension chart goes beside the main window, as the plain rule
// on rectangles: screens of 1024x768, 1280x800 and 1600x1000 with the main
// window (its default size and its buttons where the window puts them) in
// the middle and at each edge. Beside the window when the chart fits whole;
// otherwise covering as few command buttons as any place of the whole chart
// does (checked against every position), never a classification button;
// always inside the screen.
#include <QTest>

#include <algorithm>

#include "ui/support/TestMain.h"
#include "widgets/WindowPlacement.h"

using namespace extscan;

namespace {

// The main window's frame: its 833 x 566 client area under a title bar of
// 30 and borders of 4 pixels.
constexpr QSize kOwner(841, 600);
constexpr QPoint kClient(4, 30);
// The chart's frame by size (21 bars) and its minimum (three bars).
constexpr QSize kChart(470, 640);
constexpr QSize kChartMinimum(470, 190);

struct TButtons {
  std::vector<QRect> Commands, Protected;
};

// The buttons at their places in the window, for an owner frame at origin.
TButtons ButtonsAt(QPoint origin) {
  const QPoint at = origin + kClient;
  const auto r = [&](int x, int y, int w, int h) { return QRect(at + QPoint(x, y), QSize(w, h)); };
  TButtons b;
  // The top panel: Folder선택, 확장자분석, Close; Excel-ALL, Excel-Ext, Export
  // INI, the two library boxes, About.
  b.Commands = {r(555, 4, 89, 25),  r(647, 4, 75, 25),  r(752, 5, 75, 25), r(9, 34, 75, 25),
                r(89, 34, 75, 25),  r(171, 34, 75, 25), r(256, 40, 97, 17), r(360, 40, 97, 17),
                r(753, 34, 75, 25)};
  // The classification column beside the extension list, below the summary.
  const int column = 733 + 14, list = 165;
  for (int i = 0; i < 4; ++i) b.Protected.push_back(r(column, list + 4 + 29 * i, 75, 25));
  b.Commands.push_back(r(column, list + 120, 75, 25));  // Load Ext Lib
  b.Commands.push_back(r(column, list + 149, 75, 25));  // Save Ext Lib
  // The file buttons beside the file list.
  const int files = 566 - 211;
  for (int i = 0; i < 3; ++i) b.Commands.push_back(r(column, files + 4 + 28 * i, 75, 25));
  return b;
}

int Covered(const QRect& place, const std::vector<QRect>& buttons) {
  return static_cast<int>(
      std::count_if(buttons.begin(), buttons.end(), [&](const QRect& b) { return place.intersects(b); }));
}

}  // namespace

class TestWindowPlacement : public QObject {
  Q_OBJECT
 private slots:
  void chartBesideTheMainWindow_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("where");
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800), QSize(1600, 1000)})
      for (const char* where : {"middle", "left", "right", "top", "bottom"})
        QTest::addRow("%dx%d %s", screen.width(), screen.height(), where)
            << screen << QString::fromLatin1(where);
  }
  void chartBesideTheMainWindow() {
    QFETCH(QSize, screen);
    QFETCH(QString, where);
    // A panel of 30 pixels at the screen's top.
    const QRect area(0, 30, screen.width(), screen.height() - 30);
    QPoint origin((area.width() - kOwner.width()) / 2, area.top() + (area.height() - kOwner.height()) / 2);
    if (where == "left") origin.setX(area.left());
    if (where == "right") origin.setX(area.right() + 1 - kOwner.width());
    if (where == "top") origin.setY(area.top());
    if (where == "bottom") origin.setY(area.bottom() + 1 - kOwner.height());
    const QRect owner(origin, kOwner);
    const TButtons buttons = ButtonsAt(origin);
    const QRect place = PlaceBesideOwner(
        {area, owner, kChart, kChartMinimum, buttons.Commands, buttons.Protected});

    QVERIFY2(area.contains(place), qPrintable(QStringLiteral("placed at %1,%2 %3x%4")
                                                  .arg(place.x())
                                                  .arg(place.y())
                                                  .arg(place.width())
                                                  .arg(place.height())));
    QCOMPARE(Covered(place, buttons.Protected), 0);
    QVERIFY(place.width() >= kChartMinimum.width() && place.height() >= kChartMinimum.height());

    // Room beside the window for the whole chart: it stands there, whole.
    const bool room = area.right() - owner.right() >= kChart.width() ||
                      owner.left() - area.left() >= kChart.width() ||
                      area.bottom() - owner.bottom() >= kChart.height() ||
                      owner.top() - area.top() >= kChart.height();
    if (room) {
      QCOMPARE(place.size(), kChart);
      QVERIFY(!place.intersects(owner));
      // On the right where it fits there.
      if (area.right() - owner.right() >= kChart.width()) QCOMPARE(place.left(), owner.right() + 1);
      return;
    }
    // Otherwise no place of the whole chart covers fewer command buttons
    // without covering a classification button.
    int fewest = INT_MAX;
    for (int x = area.left(); x + kChart.width() <= area.right() + 1; x += 2)
      for (int y = area.top(); y + kChart.height() <= area.bottom() + 1; y += 2) {
        const QRect other(QPoint(x, y), kChart);
        if (Covered(other, buttons.Protected) == 0)
          fewest = std::min(fewest, Covered(other, buttons.Commands));
      }
    QVERIFY(Covered(place, buttons.Commands) <= fewest);
    // On these screens the chart covers no command button at all: it stands
    // over the lists, shortened to begin below the top panel's buttons
    // where it must, still showing most of its bars.
    QCOMPARE(Covered(place, buttons.Commands), 0);
    QCOMPARE(place.width(), kChart.width());
    QVERIFY2(place.height() >= 500, qPrintable(QString::number(place.height())));
  }

  // A chart larger than the screen is made as large as the screen.
  void aChartLargerThanTheScreen() {
    const QRect area(0, 0, 800, 600);
    const QRect owner(0, 0, 400, 300);
    const QRect place = PlaceBesideOwner({area, owner, QSize(1000, 900), QSize(300, 200), {}, {}});
    QCOMPARE(place, area);
  }

  // Where every place covers a protected button, the least of it is covered.
  void nowhereFreeOfProtectedButtons() {
    const QRect area(0, 0, 600, 400);
    const QRect owner(0, 0, 600, 400);
    const std::vector<QRect> guarded = {QRect(0, 0, 600, 10)};
    const QRect place = PlaceBesideOwner({area, owner, QSize(600, 400), QSize(600, 400), {}, guarded});
    QCOMPARE(place, area);
    const QRect smaller = PlaceBesideOwner({area, owner, QSize(600, 400), QSize(600, 300), {}, guarded});
    QVERIFY(!smaller.intersects(guarded[0]));
    QVERIFY(area.contains(smaller));
  }
};

EXTSCAN_TEST_MAIN(TestWindowPlacement)
#include "WindowPlacementTests.moc"

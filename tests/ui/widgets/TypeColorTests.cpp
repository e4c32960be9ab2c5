// The colours of the file type words behind the share bars and in the chart:
// one each for ASCII, Binary, Ignore and no word, and text over them readable
// (contrast of at least 4.5 to 1) in light and dark styles.
#include <QApplication>
#include <QStyle>
#include <QTest>

#include "ui/support/TestMain.h"
#include "widgets/TypeColors.h"

using namespace extscan;

namespace {

QPalette Palette(QColor base, QColor text) {
  QPalette palette;
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Text, text);
  return palette;
}

}  // namespace

class TestTypeColors : public QObject {
  Q_OBJECT
 private slots:
  void readableAndDistinctInLightAndDarkStyles() {
    const struct {
      const char* Name;
      QPalette Palette;
    } styles[] = {
        {"application", QApplication::palette()},
        {"white", Palette(Qt::white, Qt::black)},
        {"light grey", Palette(QColor(0xee, 0xee, 0xee), QColor(0x20, 0x20, 0x20))},
        {"dark", Palette(QColor(0x1e, 0x1e, 0x1e), QColor(0xf0, 0xf0, 0xf0))},
        {"black", Palette(Qt::black, Qt::white)},
    };
    for (const auto& style : styles) {
      const QPalette& palette = style.Palette;
      QList<QRgb> seen;
      for (const char* word : {"ASCII", "Binary", "Ignore", ""}) {
        const QColor color = FileTypeColor(QString::fromLatin1(word), palette);
        QVERIFY2(ContrastRatio(color, palette.color(QPalette::Text)) >= 4.5,
                 qPrintable(QStringLiteral("%1: %2").arg(style.Name, word)));
        QVERIFY2(!seen.contains(color.rgb()), style.Name);
        seen << color.rgb();
      }
      const QColor rest = RestColor(palette);
      QVERIFY(ContrastRatio(rest, palette.color(QPalette::Text)) >= 4.5);
      QVERIFY(!seen.contains(rest.rgb()));
      // Words are compared exactly: another word, or another letter case, is
      // no known word.
      for (const char* other : {"ascii", "Text", "Binary "})
        QCOMPARE(FileTypeColor(QString::fromLatin1(other), palette),
                 FileTypeColor(QString(), palette));
    }
    QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(ContrastRatio(Qt::red, Qt::red), 1.0);
  }
};

EXTSCAN_TEST_MAIN(TestTypeColors)
#include "TypeColorTests.moc"

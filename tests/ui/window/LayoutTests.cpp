// No caption, column header or summary line is cut, in Korean and in
// English, at the window's default size, at 1024 x 768 and with the text
// scaled to 125%, in the main window, its chart and preview windows and its
// dialogs: every button and check box is as wide as its caption
// needs and lies whole inside its panel, clear of its neighbours; every
// column is as wide as its header; every summary line fits the summary's
// width.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <atomic>

#include "dialogs/ChartWindow.h"
#include "dialogs/CompareWindow.h"
#include "dialogs/ExclusionsDialog.h"
#include "dialogs/HAbout.h"
#include "dialogs/ListDialog.h"
#include "dialogs/ReadProgressDialog.h"
#include "dialogs/ReportProgressDialog.h"
#include "dialogs/ScanProgressDialog.h"
#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "model/HCoreClasses.h"
#include "report/Reports.h"
#include "text/Translations.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"
#include "widgets/Panel.h"

using namespace extscan;
using namespace extscan::test;

namespace {

QString Where(const QWidget* w) {
  return w->window()->objectName() + QLatin1Char('/') + w->objectName();
}

// The width a button's caption (and picture) takes with the button's own
// frame and margins; a push button's size hint may ask for more (a style's
// minimum width), a check box's is exactly this.
int CaptionWidth(const QAbstractButton* button) {
  const auto* push = qobject_cast<const QPushButton*>(button);
  if (!push) return button->sizeHint().width();
  const QStyle* style = button->style();
  int width = button->fontMetrics().horizontalAdvance(button->text());
  if (!button->icon().isNull()) width += button->iconSize().width() + 4;
  return width + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

// The controls of a window whose text would be cut: too narrow for their
// caption, reaching past their parent's edge or overlapping a sibling.
QStringList CutControls(QWidget* window) {
  QStringList cut;
  QList<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) controls << w;
    // A label's text must fit the part of it its parent shows.
    if (auto* label = qobject_cast<QLabel*>(w);
        label && !label->wordWrap() && !label->text().isEmpty()) {
      const QRect shown = label->geometry().intersected(label->parentWidget()->rect());
      for (const QString& line : label->text().split(QLatin1Char('\n')))
        if (label->fontMetrics().horizontalAdvance(line) > shown.width())
          cut << Where(w) + QStringLiteral(": \"%1\" wider than the %2 pixels shown")
                                .arg(line)
                                .arg(shown.width());
    }
  }
  for (QWidget* w : controls) {
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
      if (button->width() < CaptionWidth(button))
        cut << Where(w) + QStringLiteral(": %1 wide, \"%2\" needs %3")
                              .arg(button->width())
                              .arg(button->text())
                              .arg(CaptionWidth(button));
    }
    const QWidget* parent = w->parentWidget();
    if (!parent->rect().contains(w->geometry()))
      cut << Where(w) + QStringLiteral(": reaches past the edge of ") + parent->objectName();
    for (QWidget* other : controls)
      if (other != w && other->parentWidget() == parent && other < w &&
          other->geometry().intersects(w->geometry()))
        cut << Where(w) + QStringLiteral(": overlaps ") + other->objectName();
  }
  return cut;
}

QStringList CutHeaders(const QAbstractItemView* list, const QHeaderView* header) {
  QStringList cut;
  for (int i = 0; i < header->count(); ++i) {
    if (header->isSectionHidden(i)) continue;
    // The stretched last column takes what is left; it is as wide as the
    // list's width allows.
    if (header->stretchLastSection() && header->visualIndex(i) == header->count() - 1) continue;
    if (header->sectionSize(i) < header->sectionSizeHint(i))
      cut << list->objectName() + QStringLiteral(": column \"%1\" %2 wide, needs %3")
                                      .arg(list->model()->headerData(i, Qt::Horizontal).toString())
                                      .arg(header->sectionSize(i))
                                      .arg(header->sectionSizeHint(i));
  }
  if (header->length() > list->viewport()->width())
    cut << list->objectName() + QStringLiteral(": columns wider than the list");
  return cut;
}

QStringList CutHeaders(const QTableView* list) {
  return CutHeaders(list, list->horizontalHeader());
}

QStringList CutLines(const QPlainTextEdit* memo) {
  QStringList cut;
  const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
  for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
    if (memo->fontMetrics().horizontalAdvance(line) > room)
      cut << QStringLiteral("Memo1: line wider than %1: ").arg(room) + line;
  return cut;
}

}  // namespace

class TestLayout : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ResetKeyboardModifiers();
    font_ = QApplication::font();
  }
  void cleanup() {
    QApplication::setFont(font_);
    UseLanguage("");
  }

  void nothingIsCut_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");  // empty: the default size
    for (const char* language : {"", "en"})
      for (const double scale : {1.0, 1.25})
        for (const QSize size : {QSize(), QSize(1024, 768)})
          QTest::addRow("%s, %d%%, %s", *language ? language : "ko", int(scale * 100),
                        size.isEmpty() ? "default size" : "1024x768")
              << language << scale << size;
  }
  void nothingIsCut() {
    QFETCH(QString, language);
    QFETCH(double, scale);
    QFETCH(QSize, size);
    UseLanguage(language.toStdString());
    QFont font = font_;
    font.setPointSizeF(font_.pointSizeF() * scale);
    QApplication::setFont(font);

    TWindowFixture fx;
    fx.MakeFile("a.txt", 10);
    fx.MakeFile("sub/b.longextension", 2000);
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    QStringList previewCut;
    fx.SuggestPreview = [&previewCut](TSuggestDialog& dialog) {
      dialog.show();
      if (QTest::qWaitForWindowExposed(&dialog)) {
        previewCut = CutControls(&dialog);
        previewCut += CutHeaders(dialog.lstSuggest);
      }
      return false;
    };
    auto w = fx.MakeWindow();
    if (!size.isEmpty()) w->resize(size);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The default size fits a 1024 x 768 screen.
    QVERIFY2(!size.isEmpty() || (w->width() <= 1024 - 16 && w->height() <= 768 - 64),
             qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(0);
    QCoreApplication::processEvents();

    QStringList cut = CutControls(w.get());
    cut += CutHeaders(w->lstExt);
    cut += CutHeaders(w->lstSub);
    cut += CutLines(w->Memo1);
    // The comparison with a saved scan of the same tree.
    const QString saved = fx.MakeDir("saves") + "/scan.json";
    fx.SaveDialog.Answer = saved;
    w->aSaveScan->trigger();
    fx.OpenDialog.Answer = saved;
    w->aCompareScan->trigger();
    QVERIFY(w->CompareWindow());
    QVERIFY(QTest::qWaitForWindowExposed(w->CompareWindow()));
    cut += CutControls(w->CompareWindow());
    for (const QTableView* view : w->CompareWindow()->findChildren<QTableView*>())
      if (view->isVisibleTo(w->CompareWindow())) cut += CutHeaders(view);
    w->aShowChart->trigger();
    QVERIFY(w->ChartWindow());
    QVERIFY(QTest::qWaitForWindowExposed(w->ChartWindow()));
    cut += CutControls(w->ChartWindow());
    w->lstExt->clearSelection();
    w->aSuggestTypes->trigger();
    cut += previewCut;
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
  }

  // The dialogs of long work and the About box likewise.
  void dialogsCutNothing_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("scale");
    for (const char* language : {"", "en"})
      for (const double scale : {1.0, 1.25})
        QTest::addRow("%s, %d%%", *language ? language : "ko", int(scale * 100))
            << language << scale;
  }
  void dialogsCutNothing() {
    QFETCH(QString, language);
    QFETCH(double, scale);
    UseLanguage(language.toStdString());
    QFont font = font_;
    font.setPointSizeF(font_.pointSizeF() * scale);
    QApplication::setFont(font);
    TScanProgress scan;
    TScanProgressDialog scanProgress(scan, nullptr);
    std::atomic<size_t> done{0};
    TSuggestProgressDialog suggestProgress(done, 10, nullptr);
    TReportProgress report;
    TReportProgressDialog reportProgress(report, 10, nullptr);
    TRecordingLauncher launcher;
    TRecordingMessages messages;
    TAboutBox about(launcher, messages, QCoreApplication::applicationFilePath());
    TListRequest request;
    request.Title = QStringLiteral("Unreadable Folders");
    request.Heading = QStringLiteral("heading");
    request.Columns = {QStringLiteral("Folder"), QStringLiteral("Reason")};
    request.Rows = {{QStringLiteral("/a"), QStringLiteral("Permission denied")}};
    TListDialog list(request, nullptr);
    TExclusionsDialog exclusions({{"node_modules", "*.tmp"}, true}, nullptr);
    std::atomic<uint64_t> read{0};
    TReadProgressDialog readProgress(read, 1000, nullptr);
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{&scanProgress, &suggestProgress, &reportProgress, &about,
                                         &list, &exclusions, &readProgress}) {
      dialog->show();
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      QStringList cut = CutControls(dialog);
      if (dialog == &list) cut += CutHeaders(list.lstRows, list.lstRows->header());
      // Whole on a 1024 x 768 screen, with room for a window frame.
      if (dialog->width() > 1024 - 16 || dialog->height() > 768 - 64)
        cut << dialog->objectName() + QStringLiteral(": %1x%2, larger than a 1024x768 screen")
                                          .arg(dialog->width())
                                          .arg(dialog->height());
      QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
      dialog->hide();
    }
  }

 private:
  QFont font_;
};

EXTSCAN_TEST_MAIN(TestLayout)
#include "LayoutTests.moc"

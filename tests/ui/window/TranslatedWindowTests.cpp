// The window in each language: the English window and its dialogs show no
// Hangul, the Korean window is the C locale's (today's) to the byte but for
// Qt's own standard buttons, and what the commands store and hand on (type
// words, settings and filter files, workbooks) is the same in every language.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <span>

#include "dialogs/ChartWindow.h"
#include "dialogs/CompareWindow.h"
#include "dialogs/ExclusionsDialog.h"
#include "dialogs/HAbout.h"
#include "dialogs/ReadProgressDialog.h"
#include "dialogs/ReportProgressDialog.h"
#include "dialogs/ScanProgressDialog.h"
#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "report/Reports.h"
#include "report/WorkbookWriter.h"
#include "text/Translations.h"
#include "ui/support/Fakes.h"
#include "ui/support/Hangul.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// One text the user sees: where it is ("Button2 text") and what it says.
struct TShownText {
  QString Where;
  QString Text;
  bool QtOwn = false;  // a standard button's caption: Qt's own translation
};

// Every text a window shows or tells assistive technology: titles,
// captions, labels, the summary, column headers, menu commands, names and
// descriptions.
QList<TShownText> ShownTexts(QWidget* window) {
  QList<TShownText> texts;
  auto add = [&texts](const QObject* o, const char* what, const QString& text, bool qtOwn = false) {
    if (!text.isEmpty())
      texts.append({o->objectName() + QLatin1Char(' ') + QLatin1String(what), text, qtOwn});
  };
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (w->isWindow()) add(w, "title", w->windowTitle());
    add(w, "name", w->accessibleName());
    add(w, "description", w->accessibleDescription());
    add(w, "whatsThis", w->whatsThis());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      const auto* box = qobject_cast<const QDialogButtonBox*>(w->parentWidget());
      add(w, "text", button->text(),
          box && box->standardButton(button) != QDialogButtonBox::NoButton);
    }
    if (auto* label = qobject_cast<QLabel*>(w)) add(w, "text", label->text());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) add(w, "text", memo->toPlainText());
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
      for (int column = 0; column < view->model()->columnCount(); ++column)
        add(w, "header", view->model()->headerData(column, Qt::Horizontal).toString());
    }
  }
  for (const QAction* action : window->findChildren<QAction*>())
    add(action, "action", action->text());
  return texts;
}

QStringList WithHangul(const QList<TShownText>& texts) {
  QStringList found;
  for (const TShownText& t : texts)
    if (HasHangul(t.Text)) found << t.Where + ": " + t.Text;
  return found;
}

// The texts of the main window after an analysis, with its chart window and
// the suggestion's preview, in the current language.
QList<TShownText> WindowTexts(TWindowFixture& fx) {
  QList<TShownText> texts;
  fx.SuggestPreview = [&texts](TSuggestDialog& dialog) {
    texts += ShownTexts(&dialog);
    return false;
  };
  auto w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  w->lstExt->selectRow(0);
  texts += ShownTexts(w.get());
  w->aShowChart->trigger();
  if (w->ChartWindow()) texts += ShownTexts(w->ChartWindow());
  w->lstExt->clearSelection();
  w->aSuggestTypes->trigger();
  return texts;
}

// The dialogs of long work and the About box, in the current language.
QList<TShownText> DialogTexts() {
  TScanProgress scan;
  TScanProgressDialog scanProgress(scan, nullptr);
  std::atomic<size_t> done{0};
  TSuggestProgressDialog suggestProgress(done, 10, nullptr);
  TReportProgress report;
  TReportProgressDialog reportProgress(report, 10, nullptr);
  TRecordingLauncher launcher;
  TRecordingMessages messages;
  TAboutBox about(launcher, messages, QCoreApplication::applicationFilePath());
  TExclusionsDialog exclusions({{"node_modules", "*.tmp"}, true}, nullptr);
  std::atomic<uint64_t> read{0};
  TReadProgressDialog readProgress(read, 1000, nullptr);
  QList<TShownText> texts;
  for (QWidget* dialog : std::initializer_list<QWidget*>{
           &scanProgress, &suggestProgress, &reportProgress, &about, &exclusions, &readProgress})
    texts += ShownTexts(dialog);
  return texts;
}

// Keeps the text of every cell the reports write; writes no file.
class TRecordingWriter : public IWorkbookWriter {
 public:
  explicit TRecordingWriter(QStringList& cells) : cells_(cells) {}
  int64_t RowsPerSheet() const override { return 1'048'576; }
  void Create(const std::string& path) override {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) throw EWorkbookError("cannot create");
  }
  void AddSheet(const TSheetSetup&) override { cells_ << QStringLiteral("(sheet)"); }
  void WriteRow(std::span<const TCell> cells) override {
    for (const TCell& cell : cells) cells_ << QString::fromStdString(cell.Text);
  }
  void Close() override {}

 private:
  QStringList& cells_;
};

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// What the commands store and hand on in the current language: the list's
// type words, the settings file after Save Ext Lib, the filter file of Export
// INI and the cells of both reports.
QStringList StoredData() {
  TWindowFixture fx;
  fx.MakeFile("a.txt", 10);
  fx.MakeFile("b.bin", 20);
  fx.MakeFile("c.tmp", 30);
  fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
  QStringList cells;
  fx.WorkbookWriter = [&cells] { return std::make_unique<TRecordingWriter>(cells); };
  auto w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  QStringList data;
  for (int row = 0; row < 3; ++row) {
    w->lstExt->clearSelection();
    w->lstExt->selectRow(row);
    (row == 0 ? w->Button3 : row == 1 ? w->Button4 : w->Button1)->click();
    data << w->lstExt->model()->index(row, TExtListModel::ColFileType).data().toString();
  }
  w->aExtLibSave->trigger();
  data << QString::fromUtf8(ReadBytes(fx.SettingsPath()).replace(fx.Root().toUtf8(), "ROOT"));
  const QString filter = fx.MakeDir("out") + QStringLiteral("/filter.ini");
  fx.SaveDialog.Answer = filter;
  w->aExportINI->trigger();
  data << QString::fromUtf8(ReadBytes(filter));
  // Each report runs on a worker thread and ends with the spreadsheet program.
  w->aExcelAll->trigger();
  if (!QTest::qWaitFor([&] { return fx.Launcher.Calls.size() >= 1; }, 20000))
    cells << QStringLiteral("(Excel-ALL did not end)");
  w->aExcelExt->trigger();
  if (!QTest::qWaitFor([&] { return fx.Launcher.Calls.size() >= 2; }, 20000))
    cells << QStringLiteral("(Excel-Ext did not end)");
  for (QString& cell : cells) cell.replace(fx.Root(), QStringLiteral("ROOT"));
  data += cells;
  return data;
}

}  // namespace

class TestTranslatedWindow : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  void cleanup() { UseLanguage(""); }

  // The English window and its dialogs show no Hangul; the Korean window is
  // the C locale's (today's) to the byte; where the Korean has Hangul the
  // English says it in English.
  void windowsInEachLanguage() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 10);
    fx.MakeFile("b.bin", 20);
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    UseLanguage("");
    const QList<TShownText> own = WindowTexts(fx) + DialogTexts();
    UseLanguage("ko");
    const QList<TShownText> korean = WindowTexts(fx) + DialogTexts();
    UseLanguage("en");
    const QList<TShownText> english = WindowTexts(fx) + DialogTexts();
    const QStringList hangul = WithHangul(english);
    QVERIFY2(hangul.isEmpty(), qPrintable(hangul.join(QLatin1Char('\n'))));
    // The sweep saw the summary, the chart and the preview.
    auto shows = [&english](const QString& start) {
      return std::any_of(english.begin(), english.end(),
                         [&start](const TShownText& t) { return t.Text.startsWith(start); });
    };
    QVERIFY(shows(QStringLiteral("Folder: ")));
    QVERIFY(shows(QStringLiteral("Extension Chart")));
    QVERIFY(shows(QStringLiteral("Suggested")));
    QVERIFY(shows(QStringLiteral("Peltrix Co., Ltd.")));
    QCOMPARE(korean.size(), own.size());
    QCOMPARE(english.size(), own.size());
    QStringList faults;
    for (qsizetype i = 0; i < own.size(); ++i) {
      // Qt's own buttons are Korean in the Korean window and Qt's English
      // in the C locale, as in every Qt program.
      if (own[i].QtOwn) continue;
      if (korean[i].Where != own[i].Where || korean[i].Text != own[i].Text)
        faults << QStringLiteral("Korean differs: ") + korean[i].Where + ": " + korean[i].Text;
      if (HasHangul(own[i].Text) && english[i].Text == own[i].Text)
        faults << QStringLiteral("not in English: ") + english[i].Where;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // A few captions by name, as the user knows them.
    UseLanguage("ko");
    {
      auto w = fx.MakeWindow();
      QCOMPARE(w->windowTitle(), QStringLiteral("Tovarin 확장자 분석기"));
      QCOMPARE(w->BitBtn2->text(), QStringLiteral("Folder선택"));
      QCOMPARE(w->btnFindExt->text(), QStringLiteral("확장자분석"));
      QCOMPARE(w->btnLinkOpen->text(), QStringLiteral("연결프로그램"));
      QCOMPARE(w->btnShowFolder->text(), QStringLiteral("Folder열기"));
    }
    UseLanguage("en");
    {
      auto w = fx.MakeWindow();
      QCOMPARE(w->windowTitle(), QStringLiteral("Tovarin Extension Analyser"));
      QCOMPARE(w->BitBtn2->text(), QStringLiteral("Select Folder"));
      QCOMPARE(w->btnFindExt->text(), QStringLiteral("Analyse"));
      // The type words are data: the same in every language.
      QCOMPARE(w->Button1->text(), QStringLiteral("ASCII"));
      QCOMPARE(w->Button3->text(), QStringLiteral("Binary"));
      QCOMPARE(w->Button4->text(), QStringLiteral("Ignore"));
    }
  }

  // The window "Extension Changes" of a comparison with a saved scan: no
  // Hangul in English either.
  void compareWindowInEnglish() {
    UseLanguage("en");
    TWindowFixture fx;
    fx.MakeFile("tree/a.txt", 3);
    fx.MakeFile("tree/old.bak", 9);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root() + "/tree");
    w->aFindExt->trigger();
    const QString saved = fx.MakeDir("saves") + "/before.json";
    fx.SaveDialog.Answer = saved;
    w->aSaveScan->trigger();
    fx.MakeFile("tree/new.md", 4);
    w->aFindExt->trigger();
    fx.OpenDialog.Answer = saved;
    w->aCompareScan->trigger();
    QVERIFY(w->CompareWindow());
    const QList<TShownText> texts = ShownTexts(w->CompareWindow());
    QVERIFY(texts.size() > 3);
    const QStringList hangul = WithHangul(texts);
    QVERIFY2(hangul.isEmpty(), qPrintable(hangul.join(QLatin1Char('\n'))));
  }

  // Data that other programs and older files read is the same in every
  // language: the type words, the settings file, the filter file, the
  // workbooks' headers and sheets.
  void dataIsNeverTranslated() {
    QTemporaryDir reports;
    QVERIFY(reports.isValid());
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(reports.path()));
    UseLanguage("");
    const QStringList own = StoredData();
    UseLanguage("en");
    const QStringList english = StoredData();
    if (tmp.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmp);
    QVERIFY(own.size() > 10);
    QCOMPARE(own.mid(0, 3), QStringList({"Binary", "Ignore", "ASCII"}));
    QVERIFY(own.contains(QStringLiteral("File Extention")));
    QVERIFY(own[3].contains(QStringLiteral("[EXTLIB]\r\n")));
    QVERIFY(own[4].startsWith(QStringLiteral("[FILEEXT]\r\nASCII=")));
    QCOMPARE(english, own);
  }
};

EXTSCAN_TEST_MAIN(TestTranslatedWindow)
#include "TranslatedWindowTests.moc"

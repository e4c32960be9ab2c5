// The window in each language: every text id and caption has its English,
// English leaves no Hangul in the window, the Korean window is today's to the
// byte, the sentences with numbered places read whole in both languages, the
// .ts files are up to date with the sources, and the choice of language
// follows the environment.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>

#include "dialogs/ChartWindow.h"
#include "dialogs/HAbout.h"
#include "dialogs/ReportProgressDialog.h"
#include "dialogs/ScanProgressDialog.h"
#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "model/HCoreClasses.h"
#include "platform/LaunchMessage.h"
#include "report/Reports.h"
#include "text/NameList.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "text/Translations.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

bool HasHangul(const QString& text) {
  static const QRegularExpression hangul(
      QStringLiteral("[\\x{1100}-\\x{11FF}\\x{3130}-\\x{318F}"
                     "\\x{AC00}-\\x{D7AF}]"));
  return text.contains(hangul);
}

// One text the user sees: where it is ("Button2 text") and what it says.
struct TShownText {
  QString Where;
  QString Text;
};

// Every text a window shows or tells assistive technology: titles,
// captions, labels, the summary, column headers, menu commands, names and
// descriptions.
QList<TShownText> ShownTexts(QWidget* window) {
  QList<TShownText> texts;
  auto add = [&texts](const QObject* o, const char* what, const QString& text) {
    if (!text.isEmpty())
      texts.append({o->objectName() + QLatin1Char(' ') + QLatin1String(what), text});
  };
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (w->isWindow()) add(w, "title", w->windowTitle());
    add(w, "name", w->accessibleName());
    add(w, "description", w->accessibleDescription());
    add(w, "whatsThis", w->whatsThis());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) add(w, "text", button->text());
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
  QList<TShownText> texts;
  for (QWidget* dialog :
       std::initializer_list<QWidget*>{&scanProgress, &suggestProgress, &reportProgress, &about})
    texts += ShownTexts(dialog);
  return texts;
}

struct TTsMessage {
  QString Context, Source, Comment, Translation;
  bool Finished = true;
};

QList<TTsMessage> ReadTs(const QString& path) {
  QList<TTsMessage> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  QString context;
  TTsMessage message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == QLatin1String("context")) {
      context.clear();
    } else if (name == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (name == QLatin1String("message")) {
      message = TTsMessage{};
      message.Context = context;
    } else if (name == QLatin1String("source")) {
      message.Source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (name == QLatin1String("comment")) {
      message.Comment = xml.readElementText();
    } else if (name == QLatin1String("translation")) {
      const QString type = xml.attributes().value(QLatin1String("type")).toString();
      message.Finished = type.isEmpty();
      message.Translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      messages.append(message);
    }
  }
  return messages;
}

QStringList TsFiles() {
  return QDir(QStringLiteral(EXTSCAN_TS_DIR))
      .entryList({QStringLiteral("extscan_*.ts")}, QDir::Files, QDir::Name);
}

// The language the probe program chooses under exactly these variables.
QString ProbeLanguage(const QStringList& variables, const QStringList& arguments = {}) {
  QProcess probe;
  QProcessEnvironment env;
  for (const QString& variable : variables)
    env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
  probe.setProcessEnvironment(env);
  probe.start(QStringLiteral(EXTSCAN_LANGUAGE_PROBE), arguments);
  if (!probe.waitForFinished(30000)) return QStringLiteral("(probe did not end)");
  return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

}  // namespace

class TestTranslations : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  void cleanup() { UseLanguage(""); }

  // Every text id has an English translation with the same places and no
  // Hangul; Korean texts are not left as they were.
  void everyTextIdHasItsEnglish() {
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/extscan/i18n/extscan_en.qm")));
    QStringList faults;
    for (const int id : StringIds()) {
      const QString source = SourceStr(id);
      const QByteArray utf8 = source.toUtf8();
      const QString text =
          english.translate(kStringsContext, utf8.constData(), QByteArray::number(id).constData());
      const QString where = QString::number(id) + QStringLiteral(": ");
      if (text.isEmpty()) {
        faults << where + QStringLiteral("no English");
        continue;
      }
      if (HasHangul(text)) faults << where + QStringLiteral("Hangul in the English: ") + text;
      try {
        if (FormatPlaces(text) != FormatPlaces(source))
          faults << where + QStringLiteral("other places than the Korean: ") + text;
      } catch (const EFormatError&) {
        faults << where + QStringLiteral("bad directive in the English: ") + text;
      }
    }
    QCOMPARE(faults, QStringList());
  }

  // Korean and the C locale give the table's own texts, byte for byte.
  void koreanAndTheCLocaleGiveTheOwnTexts() {
    for (const char* language : {"ko", ""}) {
      UseLanguage(language);
      for (const int id : StringIds()) QCOMPARE(LoadStr(id), SourceStr(id));
    }
    UseLanguage("en");
    QCOMPARE(LoadStr(res::SWindowTitle), QStringLiteral("Tovarin Extension Analyser"));
    QCOMPARE(LoadStr(res::SSelectFolderCaption), QStringLiteral("Please select a folder."));
  }

  // The messages once glued from pieces are whole sentences with numbered
  // places: the Korean output is today's, byte for byte, and the English
  // puts the places where English wants them.
  void sentencesWithPlaces_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    const QString path = QStringLiteral("/x/y.txt");
    struct TSentence {
      const char* Name;
      std::function<QString()> Make;
      QString Korean, English;
    };
    const std::vector<std::string> names = {".a b", ".c=d"};
    const std::vector<std::string> many(kMaxListedNames + 3, ".z");
    QString listed;
    for (size_t i = 0; i < kMaxListedNames; ++i)
      listed += (i ? QStringLiteral(", ") : QString()) + "\".z\"";
    TLaunchResult failed;
    failed.Status = TLaunchResult::TStatus::StartFailed;
    failed.Program = QStringLiteral("gedit");
    failed.Error = QStringLiteral("No such file or directory");
    TLaunchResult none;
    none.Status = TLaunchResult::TStatus::NoProgram;
    const TSentence sentences[] = {
        {"file missing", [&] { return FormatText(LoadStr(res::SFileMissing), {path}); },
         QStringLiteral("/x/y.txt 파일이 없습니다."),
         QStringLiteral("The file /x/y.txt does not exist.")},
        {"folder missing",
         [&] { return FormatText(LoadStr(res::SFolderMissing), {QStringLiteral("/x")}); },
         QStringLiteral("/x Folder가 없습니다."), QStringLiteral("The folder /x does not exist.")},
        {"undefined type",
         [&] { return FormatText(LoadStr(res::SUndefinedType), {QStringLiteral("Text")}); },
         QStringLiteral("Text는 정의되지 않은 타입입니다."),
         QStringLiteral("Text is an undefined type.")},
        {"export's undefined type",
         [&] {
           return FormatText(LoadStr(res::STypeOf),
                             {QStringLiteral(".txt"), QStringLiteral("Text")}) +
                  QLatin1Char('\n') + LoadStr(res::SIgnored);
         },
         QStringLiteral(".txt의 유형 Text는 정의되지 않았습니다.\n무시합니다."),
         QStringLiteral("The type Text of .txt is not defined.\nIt is ignored.")},
        {"no text editor", [&] { return LaunchFailureText(path, none, res::SNoTextEditor); },
         QStringLiteral("/x/y.txt 파일을 열 텍스트 편집기를 찾을 수 없습니다."),
         QStringLiteral("No text editor was found to open the file /x/y.txt.")},
        {"program cannot start",
         [&] { return LaunchFailureText(path, failed, res::SNoTextEditor); },
         QStringLiteral("/x/y.txt\ngedit 프로그램을 시작할 수 없습니다: No such file or directory"),
         QStringLiteral(
             "/x/y.txt\nThe program gedit cannot be started: No such file or directory")},
        {"no browser",
         [&] {
           return LaunchFailureText(QStringLiteral("https://a.example/"), none, res::SNoWebBrowser);
         },
         QStringLiteral("https://a.example/ 주소를 열 웹 브라우저를 찾을 수 없습니다."),
         QStringLiteral("No web browser was found to open the address https://a.example/.")},
        {"not stored",
         [&] { return FormatText(LoadStr(res::SNotStoredInLibrary), {ListedNames(names)}); },
         QStringLiteral("\".a b\", \".c=d\" 확장자는 이름에 =, 줄바꿈 또는 앞뒤 공백이 있어 "
                        "라이브러리에 저장하지 않았습니다."),
         QStringLiteral(
             "Not stored in the library, as their names hold =, a line break or a blank at "
             "either end: the extensions \".a b\", \".c=d\".")},
        {"names and more", [&] { return ListedNames(many); }, listed + QStringLiteral(" 외 3개"),
         listed + QStringLiteral(" and 3 more")},
        {"summary",
         [&] {
           return FormatText(LoadStr(res::SSummary),
                             {QStringLiteral("/data"), 12.0, 1234567.0, QStringLiteral("1.2 GB")});
         },
         QStringLiteral(
             "대상폴더: /data\r\n총 확장자 갯수:       12개\r\n총 파일의 갯수: 1,234,567개\r\n"
             "총 파일의 사이즈: 1.2 GB"),
         QStringLiteral(
             "Folder: /data\r\nExtensions: 12\r\nFiles: 1,234,567\r\nTotal size: 1.2 GB")},
        {"elapsed", [&] { return FormatText(LoadStr(res::SElapsed), {int64_t{1500}}); },
         QStringLiteral("소요시간은 1500 ms 입니다"), QStringLiteral("Time taken: 1500 ms")},
        {"unreadable line", [&] { return FormatText(LoadStr(res::SUnreadableFolders), {3.0}); },
         QStringLiteral("읽을 수 없는 폴더:        3개"), QStringLiteral("Unreadable folders: 3")},
        {"first of the unreadable",
         [&] {
           return FormatText(LoadStr(res::SUnreadableListFirst),
                             {QStringLiteral("12,000"), QStringLiteral("10,000")});
         },
         QStringLiteral(
             "다음 폴더는 읽을 수 없어 그 안의 파일이 결과에 없습니다. 읽을 수 없는 폴더 "
             "12,000개 중 처음 10,000개입니다."),
         QStringLiteral(
             "The following folders could not be read, so the files in them are missing "
             "from the result. These are the first 10,000 of 12,000 unreadable folders.")},
        {"report rows",
         [&] {
           return FormatText(LoadStr(res::SReportProgressRows),
                             {QStringLiteral("5"), QStringLiteral("9")});
         },
         QStringLiteral("기록한 행: 5 / 9"), QStringLiteral("Rows written: 5 / 9")},
    };
    for (const TSentence& s : sentences) {
      UseLanguage("");
      QTest::addRow("%s, C locale", s.Name) << "" << s.Make() << s.Korean;
      UseLanguage("ko");
      QTest::addRow("%s, Korean", s.Name) << "ko" << s.Make() << s.Korean;
      UseLanguage("en");
      QTest::addRow("%s, English", s.Name) << "en" << s.Make() << s.English;
    }
    UseLanguage("");
  }
  void sentencesWithPlaces() {
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(message, expected);
  }

  // The .ts files hold every text of the sources, each translated: lupdate
  // run over a copy finds nothing new, and nothing is left unfinished.
  void tsFilesAreCompleteAndUpToDate() {
    const QStringList files = TsFiles();
    QVERIFY(files.contains(QStringLiteral("extscan_en.ts")));
    QTemporaryDir work;
    QVERIFY(work.isValid());
    for (const QString& name : files) {
      const QString copy = work.filePath(name);
      QVERIFY(QFile::copy(QDir(QStringLiteral(EXTSCAN_TS_DIR)).filePath(name), copy));
      QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
      QProcess lupdate;
      QStringList arguments = QStringLiteral(EXTSCAN_LUPDATE_OPTIONS).split(QLatin1Char(','));
      arguments << QStringLiteral("@" EXTSCAN_LUPDATE_SOURCES) << QStringLiteral("-ts") << copy;
      lupdate.start(QStringLiteral(EXTSCAN_LUPDATE), arguments);
      QVERIFY(lupdate.waitForFinished(60000));
      QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
      QStringList faults;
      const QList<TTsMessage> messages = ReadTs(copy);
      QVERIFY(!messages.isEmpty());
      for (const TTsMessage& m : messages) {
        const QString where = name + QStringLiteral(", ") + m.Context + QStringLiteral(", \"") +
                              m.Source + QStringLiteral("\" (") + m.Comment + QStringLiteral("): ");
        if (!m.Finished || m.Translation.isEmpty())
          faults << where + QStringLiteral("not translated (new or changed in the sources?)");
        else if (HasHangul(m.Translation) && !name.endsWith(QLatin1String("_ko.ts")))
          faults << where + QStringLiteral("Hangul in the translation");
      }
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
      // Nothing the sources dropped lingers in the file either.
      QCOMPARE(ReadTs(QDir(QStringLiteral(EXTSCAN_TS_DIR)).filePath(name)).size(), messages.size());
    }
  }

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
    QCOMPARE(WithHangul(english), QStringList());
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
      if (korean[i].Where != own[i].Where || korean[i].Text != own[i].Text)
        faults << QStringLiteral("Korean differs: ") + korean[i].Where + ": " + korean[i].Text;
      if (HasHangul(own[i].Text) && english[i].Text == own[i].Text)
        faults << QStringLiteral("not in English: ") + english[i].Where;
    }
    QCOMPARE(faults, QStringList());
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

  // Qt's own texts (the standard buttons) follow the choice where the
  // system has Qt's translations; the C locale keeps Qt's own English.
  void qtsOwnTextsFollow() {
    if (!QFile::exists(QtTranslationsFolder() + QStringLiteral("/qtbase_ko.qm")))
      QSKIP("Qt's Korean translation is not installed (qt6-translations-l10n)");
    UseLanguage("ko");
    const QString korean = QCoreApplication::translate("QPlatformTheme", "Cancel");
    UseLanguage("");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QVERIFY(HasHangul(korean));
  }

  // The desktop entry's names are the window's title in each language.
  void desktopEntryMatchesTheTitle() {
    QFile entry(QStringLiteral(EXTSCAN_SOURCE_DIR "/resources/extscan.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    UseLanguage("en");
    QVERIFY(text.contains(QStringLiteral("\nName=") + LoadStr(res::SWindowTitle) + '\n'));
    UseLanguage("ko");
    QVERIFY(text.contains(QStringLiteral("\nName[ko]=") + LoadStr(res::SWindowTitle) + '\n'));
  }

  // The choice under each variable, read by a program of its own as the
  // window reads it at start (QLocale's system locale and UI languages).
  void choiceFollowsTheEnvironment_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    const QStringList none;
    QTest::newRow("nothing set") << QStringList{} << none << "";
    QTest::newRow("LANG Korean") << QStringList{"LANG=ko_KR.UTF-8"} << none << "ko";
    QTest::newRow("LANG English") << QStringList{"LANG=en_US.UTF-8"} << none << "en";
    QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << none << "en";
    QTest::newRow("LANG C") << QStringList{"LANG=C.UTF-8"} << none << "";
    QTest::newRow("LC_MESSAGES beats LANG")
        << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=ko_KR.UTF-8"} << none << "ko";
    QTest::newRow("LC_ALL beats LC_MESSAGES")
        << QStringList{"LC_MESSAGES=ko_KR.UTF-8", "LC_ALL=en_US.UTF-8"} << none << "en";
    QTest::newRow("LC_ALL=C is no language")
        << QStringList{"LANG=en_US.UTF-8", "LC_ALL=C"} << none << "";
    QTest::newRow("LANGUAGE list")
        << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=fr:ko:en"} << none << "ko";
    QTest::newRow("LANGUAGE ignored in the C locale")
        << QStringList{"LANG=C", "LANGUAGE=en"} << none << "";
    QTest::newRow("EXTSCAN_LANG") << QStringList{"LANG=ko_KR.UTF-8", "EXTSCAN_LANG=en"} << none
                                  << "en";
    QTest::newRow("EXTSCAN_LANG in the C locale")
        << QStringList{"LC_ALL=C", "EXTSCAN_LANG=ko"} << none << "ko";
    QTest::newRow("unknown EXTSCAN_LANG is left")
        << QStringList{"LANG=ko_KR.UTF-8", "EXTSCAN_LANG=xx"} << none << "ko";
    QTest::newRow("--lang beats EXTSCAN_LANG")
        << QStringList{"LANG=ko_KR.UTF-8", "EXTSCAN_LANG=en"} << QStringList{"--lang=ko"} << "ko";
  }
  void choiceFollowsTheEnvironment() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QCOMPARE(ProbeLanguage(variables, arguments), language);
  }

  // extscan --lang with a language it has no translation for is a usage error.
  void unknownLangOptionIsRefused() {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(EXTSCAN_APP), {QStringLiteral("--lang=xx")});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("'xx'"));
  }
};

EXTSCAN_TEST_MAIN(TestTranslations)
#include "TranslationTests.moc"

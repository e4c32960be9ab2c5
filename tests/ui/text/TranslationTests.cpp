// The texts in each language: every text id has its English with the same
// places and no Hangul, Korean and the C locale give the table's own texts,
// the sentences with numbered places read whole in both languages (the
// Korean bytes today's), the .ts files are up to date with the sources, Qt's
// own texts follow, and the desktop entry's names are the window's title.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <functional>

#include "platform/LaunchMessage.h"
#include "text/NameList.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "text/Translations.h"
#include "ui/support/Hangul.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// One message element of a .ts file. Comment is the disambiguation that tells apart two messages
// of one context with the same Source; it stays empty where the element has none.
struct TTsMessage {
  QString Context, Source, Comment, Translation;
  bool Finished = true;
};

// A file that cannot be opened gives an empty list, and broken XML ends the loop with the messages
// read so far, so a caller must check the result before taking "no faults" from it.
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
      // Cleared first, so that a context without a name does not pass under the name of the one
      // before.
      context.clear();
    } else if (name == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (name == QLatin1String("message")) {
      // Begun afresh because the comment element is optional: without this a message lacking one
      // would keep the comment of its predecessor.
      message = TTsMessage{};
      message.Context = context;
    } else if (name == QLatin1String("source")) {
      // Child elements are allowed in the text; by default readElementText raises an error on one,
      // which would end the reading there and lose the messages after it.
      message.Source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (name == QLatin1String("comment")) {
      message.Comment = xml.readElementText();
    } else if (name == QLatin1String("translation")) {
      // The attribute must be read before readElementText moves the reader on to the end tag. A
      // type of any kind, such as "unfinished", makes the message not finished; a finished one has
      // no type.
      const QString type = xml.attributes().value(QLatin1String("type")).toString();
      message.Finished = type.isEmpty();
      message.Translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      // The message is complete only here, as source and comment stand before the translation. One
      // without a translation element is not in the list.
      messages.append(message);
    }
  }
  return messages;
}

// Bare file names in name order; the caller puts the folder in front.
QStringList TsFiles() {
  return QDir(QStringLiteral(EXTSCAN_TS_DIR))
      .entryList({QStringLiteral("extscan_*.ts")}, QDir::Files, QDir::Name);
}

}  // namespace

class TestTranslations : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this after each test function and each data row, also when a failed check left
  // the function early, so the language chosen in one test does not reach the next.
  void cleanup() { UseLanguage(""); }

  // Every text id has an English translation with the same places and no
  // Hangul; Korean texts are not left as they were.
  void everyTextIdHasItsEnglish() {
    // Asked directly and not installed: a translator returns an empty text for what it does not
    // know, whereas QCoreApplication::translate would return the source and hide the gap.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/extscan/i18n/extscan_en.qm")));
    QStringList faults;
    for (const int id : StringIds()) {
      const QString source = SourceStr(id);
      // Kept in a variable because translate gets a bare pointer into these bytes.
      const QByteArray utf8 = source.toUtf8();
      // The id in decimal is the disambiguation, so two ids with the same Korean text can have
      // different English.
      const QString text =
          english.translate(kStringsContext, utf8.constData(), QByteArray::number(id).constData());
      const QString where = QString::number(id) + QStringLiteral(": ");
      if (text.isEmpty()) {
        faults << where + QStringLiteral("no English");
        // Without a text there is nothing to compare, and the places check would only add a second
        // fault for the same id.
        continue;
      }
      if (HasHangul(text)) faults << where + QStringLiteral("Hangul in the English: ") + text;
      // A bad directive makes FormatPlaces throw; caught inside the loop, it becomes one more
      // fault and the remaining ids are still checked.
      try {
        if (FormatPlaces(text) != FormatPlaces(source))
          faults << where + QStringLiteral("other places than the Korean: ") + text;
      } catch (const EFormatError&) {
        faults << where + QStringLiteral("bad directive in the English: ") + text;
      }
    }
    // All faults are reported in one failure, one on each line, instead of stopping at the first
    // id.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // Korean and the C locale give the table's own texts, byte for byte.
  void koreanAndTheCLocaleGiveTheOwnTexts() {
    for (const char* language : {"ko", ""}) {
      UseLanguage(language);
      for (const int id : StringIds()) QCOMPARE(LoadStr(id), SourceStr(id));
    }
    // The counterpart of the loop above: a LoadStr that ignored the language would pass there, but
    // fails here.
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
    // Make is a function and not a ready text because LoadStr answers in the language set at the
    // moment of the call; each sentence is made once for each language.
    struct TSentence {
      const char* Name;
      std::function<QString()> Make;
      QString Korean, English;
    };
    const std::vector<std::string> names = {".a b", ".c=d"};
    // Three names beyond the limit, so the list must break off after kMaxListedNames of them and
    // count the rest: "and 3 more".
    const std::vector<std::string> many(kMaxListedNames + 3, ".z");
    QString listed;
    // The expected list follows the limit, should that change. The separator precedes each name
    // but the first: two names would give ".z", ".z", quotes included.
    for (size_t i = 0; i < kMaxListedNames; ++i)
      listed += (i ? QStringLiteral(", ") : QString()) + "\".z\"";
    // The two ways a launch fails. StartFailed brings its own program and error, and its sentence
    // uses those and not the text id passed along; NoProgram has neither, and there the id chooses
    // the sentence.
    TLaunchResult failed;
    failed.Status = TLaunchResult::TStatus::StartFailed;
    failed.Program = QStringLiteral("gedit");
    failed.Error = QStringLiteral("No such file or directory");
    TLaunchResult none;
    none.Status = TLaunchResult::TStatus::NoProgram;
    // The functions hold references to the locals above, so they may only be called before this
    // function returns.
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
           // The order of the places differs: the arguments are ".txt", then "Text", which Korean
           // uses in that order, while English writes "The type Text of .txt". The second line is
           // a text of its own, joined by a newline.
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
           // The same failure as for the text editor, with an address in place of the path; only
           // the id makes it speak of a browser.
           return LaunchFailureText(QStringLiteral("https://a.example/"), none, res::SNoWebBrowser);
         },
         QStringLiteral("https://a.example/ 주소를 열 웹 브라우저를 찾을 수 없습니다."),
         QStringLiteral("No web browser was found to open the address https://a.example/.")},
        {"not stored",
         [&] { return FormatText(LoadStr(res::SNotStoredInLibrary), {ListedNames(names)}); },
         QStringLiteral("\".a b\", \".c=d\" 확장자는 이름에 =, 줄바꿈 또는 앞뒤 공백이 있어 "
                        "라이브러리에 저장하지 않았습니다."),
         QStringLiteral(
             "These extensions were not stored in the library, as their names hold =, a line "
             "break or a blank at either end: \".a b\", \".c=d\".")},
        {"names and more", [&] { return ListedNames(many); }, listed + QStringLiteral(" 외 3개"),
         listed + QStringLiteral(" and 3 more")},
        {"summary",
         [&] {
           // Counts go in as doubles and come out grouped, 1234567.0 as 1,234,567. The blanks
           // before 12 in the Korean belong to the compared text; the English has no such padding.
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
           // Total first, then the number listed. Korean keeps that order; English turns it round
           // to "the first 10,000 of 12,000". Both come as texts already grouped.
           return FormatText(LoadStr(res::SUnreadableListFirst),
                             {QStringLiteral("12,000"), QStringLiteral("10,000")});
         },
         QStringLiteral(
             "다음 폴더는 읽을 수 없어 그 안의 파일이 결과에 없습니다. 읽을 수 없는 폴더 "
             "12,000개 중 처음 10,000개입니다."),
         QStringLiteral(
             "The following folders could not be read, so the files in them are missing "
             "from the result. These are the first 10,000 of 12,000 unreadable folders.")},
        {"left out, one folder",
         [&] {
           // A count of one is the case where English could need a singular; the wording "Folders
           // left out: 1" fits any number.
           return FormatText(LoadStr(res::SExcludedItems),
                             {QStringLiteral("1"), QStringLiteral("3")});
         },
         QStringLiteral("제외된 항목: 폴더 1개, 파일 3개"),
         QStringLiteral("Folders left out: 1, files left out: 3")},
        {"report rows",
         [&] {
           return FormatText(LoadStr(res::SReportProgressRows),
                             {QStringLiteral("5"), QStringLiteral("9")});
         },
         QStringLiteral("기록한 행: 5 / 9"), QStringLiteral("Rows written: 5 / 9")},
    };
    for (const TSentence& s : sentences) {
      // The language must be set before Make runs in the row below it. The C locale and Korean
      // rows expect the same text.
      UseLanguage("");
      QTest::addRow("%s, C locale", s.Name) << "" << s.Make() << s.Korean;
      UseLanguage("ko");
      QTest::addRow("%s, Korean", s.Name) << "ko" << s.Make() << s.Korean;
      UseLanguage("en");
      QTest::addRow("%s, English", s.Name) << "en" << s.Make() << s.English;
    }
    // cleanup runs only after a row's test, so the English of the last sentence is undone here,
    // before the first row starts.
    UseLanguage("");
  }
  void sentencesWithPlaces() {
    // The message was made with its row, in that row's language, so no language is set here.
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(message, expected);
  }

  // The .ts files hold every text of the sources, each translated: lupdate
  // run over a copy finds nothing new, and nothing is left unfinished.
  void tsFilesAreCompleteAndUpToDate() {
    const QStringList files = TsFiles();
    // Without this a wrong or empty folder would give no files, and the loop below would pass
    // having checked nothing.
    QVERIFY(files.contains(QStringLiteral("extscan_en.ts")));
    // lupdate writes into the file it is given, so it works on copies, which go away with this
    // folder.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    for (const QString& name : files) {
      const QString copy = work.filePath(name);
      QVERIFY(QFile::copy(QDir(QStringLiteral(EXTSCAN_TS_DIR)).filePath(name), copy));
      // A copy takes over the permissions of its original; from a read-only source tree lupdate
      // could not write to it.
      QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
      QProcess lupdate;
      QStringList arguments = QStringLiteral(EXTSCAN_LUPDATE_OPTIONS).split(QLatin1Char(','));
      // The "@" makes lupdate read the list of sources from the named file.
      arguments << QStringLiteral("@" EXTSCAN_LUPDATE_SOURCES) << QStringLiteral("-ts") << copy;
      lupdate.start(QStringLiteral(EXTSCAN_LUPDATE), arguments);
      // Also false when lupdate could not be started, so a missing tool fails here and not at the
      // exit code.
      QVERIFY(lupdate.waitForFinished(60000));
      QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
      QStringList faults;
      const QList<TTsMessage> messages = ReadTs(copy);
      // An unreadable copy yields no messages, which would otherwise look like no faults.
      QVERIFY(!messages.isEmpty());
      for (const TTsMessage& m : messages) {
        const QString where = name + QStringLiteral(", ") + m.Context + QStringLiteral(", \"") +
                              m.Source + QStringLiteral("\" (") + m.Comment + QStringLiteral("): ");
        // A text new to the sources enters the copy as unfinished and is caught by the first
        // condition; the second catches one marked finished but left empty. Only the Korean file
        // may hold Hangul.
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

  // Qt's own texts (the standard buttons) follow the choice where the
  // system has Qt's translations; the C locale keeps Qt's own English.
  void qtsOwnTextsFollow() {
    // Qt's translations are a separate package on some systems, so their absence skips the test
    // instead of failing it.
    if (!QFile::exists(QtTranslationsFolder() + QStringLiteral("/qtbase_ko.qm")))
      QSKIP("Qt's Korean translation is not installed (qt6-translations-l10n)");
    UseLanguage("ko");
    // Fetched while Korean is set and checked after the switch back, so the test leaves Korean
    // before any check can end it.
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
    // The newlines on both sides make this a match of the whole line: a key such as GenericName=
    // does not count, nor does a name that goes on after the title.
    QVERIFY(text.contains(QStringLiteral("\nName=") + LoadStr(res::SWindowTitle) + '\n'));
    UseLanguage("ko");
    QVERIFY(text.contains(QStringLiteral("\nName[ko]=") + LoadStr(res::SWindowTitle) + '\n'));
  }
};

// The class with Q_OBJECT is defined in a .cpp, so the output of moc has to be included after it.
EXTSCAN_TEST_MAIN(TestTranslations)
#include "TranslationTests.moc"

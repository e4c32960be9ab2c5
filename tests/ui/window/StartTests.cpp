// The window started on a folder ("extscan FOLDER"): the folder goes into
// txtFolder and is analysed by its bytes; a missing folder ends as the
// analysis of a missing folder typed by hand does.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "platform/AppInfo.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

QStringList Extensions(const TExtViewForm& w) {
  QStringList keys;
  for (int row = 0; row < w.ExtModel()->rowCount(); ++row)
    keys << w.ExtModel()->data(w.ExtModel()->index(row, 0)).toString();
  return keys;
}

void WriteBytes(const QByteArray& path, const char* content) {
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  QVERIFY(fd >= 0);
  const ssize_t length = static_cast<ssize_t>(std::strlen(content));
  QCOMPARE(::write(fd, content, length), length);
  ::close(fd);
}

// The summary lines without the elapsed time, which differs between runs.
QStringList SummaryWithoutTime(const TExtViewForm& w) {
  QStringList lines = MemoLines(w);
  if (!lines.isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

class TestStartWithFolder : public QObject {
  Q_OBJECT
 private slots:
  // The folder replaces the last folder from the settings file and is
  // analysed at once; the run records it as the last folder.
  void folderGivenIsAnalysed() {
    TWindowFixture fx;
    const QString earlier = fx.MakeDir(QStringLiteral("earlier"));
    fx.MakeFile(QStringLiteral("given/a.txt"), 3);
    fx.MakeFile(QStringLiteral("given/sub/b.log"), 4);
    fx.WriteSettings("[GENERAL]\r\nLASTFIND=" + QFile::encodeName(earlier) +
                     "\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    auto w = fx.MakeWindow();
    QCOMPARE(w->txtFolder->text(), earlier);
    const QString given = fx.Root() + QStringLiteral("/given");
    w->StartWithFolder(QFile::encodeName(given).toStdString());
    QCOMPARE(w->txtFolder->text(), given);
    QCOMPARE(Extensions(*w), QStringList({".log", ".txt"}));
    QCOMPARE(MemoLines(*w).value(0), "대상폴더: " + given);
    QVERIFY(fx.ReadSettings().contains("LASTFIND=" + QFile::encodeName(given) + "\r\n"));
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
  }

  // A name that is not valid UTF-8 is scanned and recorded byte for byte.
  void folderNotUtf8IsAnalysedByItsBytes() {
    TWindowFixture fx;
    const QByteArray folder = QFile::encodeName(fx.Root()) + "/caf\xe9\xff";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    WriteBytes(folder + "/n\xe9.dat", "12345");
    auto w = fx.MakeWindow();
    w->StartWithFolder(folder.toStdString());
    QCOMPARE(w->txtFolder->text(), QStringLiteral("%1/caf\\xE9\\xFF").arg(fx.Root()));
    QCOMPARE(Extensions(*w), QStringList({".dat"}));
    QCOMPARE(w->DsInfo->Items(0)->Items(0)->FullPath(), (folder + "/n\xe9.dat").toStdString());
    QVERIFY(fx.ReadSettings().contains("LASTFIND=" + folder + "\r\n"));
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  // A folder whose name is not valid UTF-8 and holds a tab shows the same
  // text whether it comes from the settings file or from the command line,
  // and either way the analysis runs on its bytes.
  void folderShowsTheSameFromSettingsAndFromTheCommandLine() {
    TWindowFixture fx;
    const QByteArray folder = QFile::encodeName(fx.Root()) + "/caf\xe9\tx\xff";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    WriteBytes(folder + "/a.dat", "1");
    fx.WriteSettings("[GENERAL]\r\nLASTFIND=" + folder + "\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    auto fromSettings = fx.MakeWindow();
    const QString shown = QStringLiteral("%1/caf\\xE9\\tx\\xFF").arg(fx.Root());
    QCOMPARE(fromSettings->txtFolder->text(), shown);

    auto started = fx.MakeWindow();
    started->StartWithFolder(folder.toStdString());
    QCOMPARE(started->txtFolder->text(), shown);
    QCOMPARE(Extensions(*started), QStringList({".dat"}));

    fromSettings->aFindExt->trigger();
    QCOMPARE(Extensions(*fromSettings), QStringList({".dat"}));
    QCOMPARE(fromSettings->txtFolder->text(), started->txtFolder->text());
    QCOMPARE(MemoLines(*fromSettings).value(0), MemoLines(*started).value(0));
    QCOMPARE(fromSettings->DsInfo->Items(0)->Items(0)->FullPath(),
             (folder + "/a.dat").toStdString());
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  // A folder that does not exist: the same lists, summary lines, messages
  // and settings as when the same text is analysed from the field.
  void missingFolderEndsAsTheAnalysisOfAMissingFolder() {
    const QString missingName = QStringLiteral("/no/such/folder/here");
    TWindowFixture typed;
    auto byHand = typed.MakeWindow();
    byHand->txtFolder->setText(missingName);
    byHand->aFindExt->trigger();

    TWindowFixture started;
    auto w = started.MakeWindow();
    w->StartWithFolder(QFile::encodeName(missingName).toStdString());
    QCOMPARE(w->txtFolder->text(), missingName);
    QCOMPARE(Extensions(*w), Extensions(*byHand));
    QCOMPARE(SummaryWithoutTime(*w), SummaryWithoutTime(*byHand));
    QCOMPARE(MemoLines(*w).size(), MemoLines(*byHand).size());
    QCOMPARE(started.Messages.Shown.size(), typed.Messages.Shown.size());
    for (int i = 0; i < started.Messages.Shown.size(); ++i) {
      QCOMPARE(started.Messages.Shown[i].Message.Kind, typed.Messages.Shown[i].Message.Kind);
      QCOMPARE(started.Messages.Shown[i].Message.Text, typed.Messages.Shown[i].Message.Text);
    }
    QCOMPARE(started.ReadSettings(), typed.ReadSettings());
  }

  // The command line's folder made absolute, lexically, bytes kept.
  void folderArgumentMadeAbsolute_data() {
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("absolute");
    QTest::newRow("absolute stays") << QByteArray("/srv/data") << QByteArray("/srv/data");
    QTest::newRow("trailing slash") << QByteArray("/srv/data/") << QByteArray("/srv/data");
    QTest::newRow("root") << QByteArray("/") << QByteArray("/");
    QTest::newRow("current folder") << QByteArray(".") << QByteArray("/home/u");
    QTest::newRow("relative") << QByteArray("photos/2024") << QByteArray("/home/u/photos/2024");
    QTest::newRow("dot parts") << QByteArray("./a/./b/") << QByteArray("/home/u/a/b");
    QTest::newRow("parent") << QByteArray("../v") << QByteArray("/home/v");
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9") << QByteArray("/home/u/caf\xe9");
    QTest::newRow("empty") << QByteArray() << QByteArray();
  }
  void folderArgumentMadeAbsolute() {
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, absolute);
    QCOMPARE(QByteArray::fromStdString(AbsoluteFolderArgument(argument.toStdString(), "/home/u")),
             absolute);
  }

  // An empty argument is an empty folder field: the run only asks for a folder.
  void emptyFolderOnlyAsks() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->StartWithFolder(std::string());
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text, QStringLiteral("분석할 Folder를 선택하십시오."));
    QVERIFY(!w->DsInfo);
  }
};

EXTSCAN_TEST_MAIN(TestStartWithFolder)
#include "StartTests.moc"

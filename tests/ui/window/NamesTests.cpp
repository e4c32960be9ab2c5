// Names as the window shows them: control characters and bytes that are not
// UTF-8 become visible escapes wherever a name is shown (the lists, the
// folder field, the summary, the progress dialog), so that different names
// never look alike; the stored bytes stay as they are. Long paths in the file
// list are elided in the middle and shown whole as the row's tooltip.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/ScanProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/DisplayText.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

void MakeRawFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
  QVERIFY2(fd >= 0, path.constData());
  ::close(fd);
}

}  // namespace

class TestNames : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void visibleName_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("/data/report.txt") << "/data/report.txt";
    QTest::newRow("Korean") << QByteArray("/자료/보고서.txt") << "/자료/보고서.txt";
    QTest::newRow("emoji") << QByteArray("a\xF0\x9F\x98\x80.png") << "a\U0001F600.png";
    QTest::newRow("newline") << QByteArray("/data/new\nline") << "/data/new\\nline";
    QTest::newRow("tab") << QByteArray("a\tb") << "a\\tb";
    QTest::newRow("carriage return") << QByteArray("a\rb") << "a\\rb";
    QTest::newRow("backslash") << QByteArray("a\\nb") << "a\\\\nb";
    QTest::newRow("other C0") << QByteArray(
                                     "a\x01\x1b"
                                     "b")
                              << "a\\x01\\x1Bb";
    QTest::newRow("DEL") << QByteArray("a\x7f") << "a\\x7F";
    QTest::newRow("C1 next line") << QByteArray(
                                         "a\xC2\x85"
                                         "b")
                                  << "a\\xC2\\x85b";
    QTest::newRow("line separator") << QByteArray(
                                           "a\xE2\x80\xA8"
                                           "b")
                                    << "a\\xE2\\x80\\xA8b";
    QTest::newRow("right-to-left override")
        << QByteArray("x\xE2\x80\xAEtxt.exe") << "x\\xE2\\x80\\xAEtxt.exe";
    QTest::newRow("invalid byte") << QByteArray("bad\xFF") << "bad\\xFF";
    QTest::newRow("overlong slash") << QByteArray(
                                           "a\xC0\xAF"
                                           "b")
                                    << "a\\xC0\\xAFb";
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << "\\xE0\\x80\\xAF";
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << "\\xED\\xA0\\x80";
    QTest::newRow("truncated") << QByteArray("a\xE2\x80") << "a\\xE2\\x80";
    QTest::newRow("empty") << QByteArray() << "";
  }
  void visibleName() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(VisibleName(std::string_view(bytes.constData(), size_t(bytes.size()))), shown);
  }

  // Four files whose names differ only in a newline, a tab, a blank and a
  // backslash: four different rows; the entries keep their bytes.
  void namesThatLookAlikeInTheLists() {
    TWindowFixture fx;
    const QByteArray root = QFile::encodeName(fx.Root());
    for (const char* name :
         {"/new\nline.txt", "/new\tline.txt", "/new line.txt", "/new\\nline.txt"})
      MakeRawFile(root + name);
    MakeRawFile(root + "/odd.t\x01");
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(Column(w->ExtModel(), 0), QStringList({".t\\x01", ".txt"}));
    w->lstExt->selectRow(1);
    QStringList shown = Column(w->SubModel(), 0);
    shown.sort();
    QStringList expected = {fx.Root() + "/new line.txt", fx.Root() + "/new\\nline.txt",
                            fx.Root() + "/new\\tline.txt", fx.Root() + "/new\\\\nline.txt"};
    expected.sort();
    QCOMPARE(shown, expected);
    std::set<std::string> stored;
    const THExtInfo* group = w->DsInfo->Items(1);
    for (int i = 0; i < group->Count(); ++i) stored.insert(group->Items(i)->FullPath());
    QVERIFY(stored.count((root + "/new\nline.txt").toStdString()));
    QVERIFY(stored.count((root + "/new\tline.txt").toStdString()));
  }

  // A folder with a newline: the field shows it in one line, the run scans
  // the real folder, the summary keeps it on its own line.
  void folderFieldAndSummary() {
    TWindowFixture fx;
    const QByteArray folder = QFile::encodeName(fx.Root()) + "/two\nlines";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    MakeRawFile(folder + "/a.txt");
    fx.Picker.Answer = QFile::decodeName(folder);
    auto w = fx.MakeWindow();
    w->aSelectFolder->trigger();
    const QString shown = fx.Root() + "/two\\nlines";
    QCOMPARE(w->txtFolder->text(), shown);
    w->aFindExt->trigger();
    QCOMPARE(Column(w->ExtModel(), 0), QStringList({".txt"}));
    QCOMPARE(w->DsInfo->Items(0)->Items(0)->FullPath(), (folder + "/a.txt").toStdString());
    const QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 6);  // the last says the folder is not remembered
    QCOMPARE(lines[0], "대상폴더: " + shown);
  }

  // A message names the file in the same visible form.
  void messagesNameTheFileVisibly() {
    TWindowFixture fx;
    const QByteArray path = QFile::encodeName(fx.Root()) + "/gone\nfile.txt";
    MakeRawFile(path);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(0);
    w->lstSub->selectRow(0);
    QVERIFY(::unlink(path.constData()) == 0);
    w->aShowNotepad->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text,
             fx.Root() + "/gone\\nfile.txt" + QStringLiteral(" 파일이 없습니다."));
  }

  // The folder being read in the progress dialog.
  void progressDialogFolder() {
    TScanProgress progress;
    THFileStore store;
    progress.CurrentFolder = store.AddFolder("/data/new\nfolder");
    TScanProgressDialog dialog(progress, nullptr);
    dialog.Refresh();
    QCOMPARE(dialog.lblFolder->text(), QStringLiteral("/data/new\\nfolder"));
  }

  // A path longer than its column keeps its file name: elided in the middle,
  // whole in the row's tooltip.
  void longPathsElideInTheMiddle() {
    TWindowFixture fx;
    const QString deep = QString(20, QLatin1Char('d')) + "/" + QString(60, QLatin1Char('e')) + "/" +
                         QString(60, QLatin1Char('f'));
    fx.MakeFile(deep + "/the-file-name.txt", 1);
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(0);
    QCOMPARE(w->lstSub->textElideMode(), Qt::ElideMiddle);
    const QString path = fx.Root() + "/" + deep + "/the-file-name.txt";
    QCOMPARE(Cell(w->SubModel(), 0, 0), path);
    QCOMPARE(Cell(w->SubModel(), 0, 0, Qt::ToolTipRole), path);
    QVERIFY(w->lstSub->fontMetrics().horizontalAdvance(path) > w->lstSub->columnWidth(0));
  }
};

EXTSCAN_TEST_MAIN(TestNames)
#include "NamesTests.moc"

// The file list's commands: which program gets which path (the entry's own
// bytes, unchanged), the messages for a vanished file or folder, and the
// warning when no program can take it.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

using TCall = TRecordingLauncher::TCall;

// A run over the fixture's tree with the group of `ext` shown and its file
// `row` selected.
std::unique_ptr<TExtViewForm> RunAndSelect(TWindowFixture& fx, const std::string& ext,
                                           int row = 0) {
  auto w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  const int group = w->DsInfo->IndexOf(ext);
  if (group < 0) return w;
  w->lstExt->selectRow(group);
  if (row >= 0) w->lstSub->selectRow(row);
  return w;
}

std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

class TestFileActions : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

  void eachCommandHandsTheSelectedFileToItsProgram() {
    TWindowFixture fx;
    fx.MakeFile("docs/a.txt", 3);
    auto w = RunAndSelect(fx, ".txt");
    const std::string file = Bytes(fx.Root()) + "/docs/a.txt";
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QTest::mouseClick(w->btnLinkOpen, Qt::LeftButton);
    QTest::mouseClick(w->btnShowFolder, Qt::LeftButton);
    const std::vector<TCall> expected = {{TProgramRole::TextEditor, file},
                                         {TProgramRole::FileDefault, file},
                                         {TProgramRole::FileManager, Bytes(fx.Root()) + "/docs"}};
    QVERIFY(fx.Launcher.Calls == expected);
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void doubleClickOpensThatFileInTheEditor() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 1);
    fx.MakeFile("b.txt", 1);
    auto w = RunAndSelect(fx, ".txt", -1);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect rect = w->lstSub->visualRect(w->SubModel()->index(1, 0));
    QTest::mouseClick(w->lstSub->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(w->lstSub->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(fx.Launcher.Calls.size(), size_t(1));
    QCOMPARE(fx.Launcher.Calls[0].Role, TProgramRole::TextEditor);
    QCOMPARE(fx.Launcher.Calls[0].Target, w->SubModel()->File(1)->FullPath());
  }

  void withoutASelectedFileNothingHappens() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 1);
    auto w = fx.MakeWindow();
    for (QAction* a : {w->aShowNotepad, w->aShowLink, w->aShowFolder}) a->trigger();  // no run yet
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(0);  // a new group: its file list has no selected row
    QCOMPARE(w->SubModel()->rowCount(), 1);
    for (QAction* a : {w->aShowNotepad, w->aShowLink, w->aShowFolder}) a->trigger();
    QVERIFY(fx.Launcher.Calls.empty());
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void vanishedFileAndFolderAreNamed() {
    TWindowFixture fx;
    fx.MakeFile("gone/a.txt", 1);
    fx.MakeFile("b.txt", 1);
    auto w = RunAndSelect(fx, ".txt", -1);
    for (int row = 0; row < w->SubModel()->rowCount(); ++row)
      if (w->SubModel()->File(row)->Name() == "a.txt") w->lstSub->selectRow(row);
    QVERIFY(QFile::remove(fx.Root() + "/gone/a.txt"));
    w->aShowNotepad->trigger();
    w->aShowLink->trigger();
    QVERIFY(QDir(fx.Root()).rmdir("gone"));
    w->aShowFolder->trigger();
    QVERIFY(fx.Launcher.Calls.empty());
    QCOMPARE(fx.Messages.Shown.size(), 3);
    const QString file = fx.Root() + "/gone/a.txt";
    const QStringList texts = {fx.Messages.Shown[0].Message.Text, fx.Messages.Shown[1].Message.Text,
                               fx.Messages.Shown[2].Message.Text};
    QCOMPARE(texts, QStringList({file + " 파일이 없습니다.", file + " 파일이 없습니다.",
                                 fx.Root() + "/gone Folder가 없습니다."}));
    for (const TShownMessage& shown : fx.Messages.Shown) {
      QCOMPARE(shown.Message.Kind, TMessageKind::Confirmation);
      QCOMPARE(shown.Message.Title, QStringLiteral("Confirm"));
    }
    // A folder in place of the file is no file either.
    QVERIFY(QDir(fx.Root()).mkpath("gone/a.txt"));
    w->aShowNotepad->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 4);
    QVERIFY(fx.Launcher.Calls.empty());
  }

  void namesReachTheProgramUnchanged_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("blanks, quotes, a command") << QByteArray("my file '$(touch x)'; \"q\".txt");
    QTest::newRow("leading dash") << QByteArray("-rf .txt");
    QTest::newRow("not UTF-8") << QByteArray("bad\xff\xfe name.txt");
    QTest::newRow("line break") << QByteArray("two\nlines.txt");
  }
  void namesReachTheProgramUnchanged() {
    QFETCH(QByteArray, name);
    TWindowFixture fx;
    const QByteArray path = QFile::encodeName(fx.Root()) + "/" + name;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    auto w = RunAndSelect(fx, ".txt");
    w->aShowNotepad->trigger();
    w->aShowLink->trigger();
    w->aShowFolder->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    const std::vector<TCall> expected = {{TProgramRole::TextEditor, path.toStdString()},
                                         {TProgramRole::FileDefault, path.toStdString()},
                                         {TProgramRole::FileManager, Bytes(fx.Root())}};
    QVERIFY(fx.Launcher.Calls == expected);
    QVERIFY(!QFile::exists(fx.Root() + "/x"));
  }

  void aMissingOrFailingProgramIsReported() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 1);
    fx.Launcher.Missing = {TProgramRole::TextEditor, TProgramRole::FileDefault,
                           TProgramRole::FileManager};
    auto w = RunAndSelect(fx, ".txt");
    w->aShowNotepad->trigger();
    w->aShowLink->trigger();
    w->aShowFolder->trigger();
    fx.Launcher.Missing.clear();
    fx.Launcher.Failing = {TProgramRole::TextEditor};
    w->aShowNotepad->trigger();
    const QString file = fx.Root() + "/a.txt";
    QCOMPARE(fx.Messages.Shown.size(), 4);
    QCOMPARE(fx.Messages.Shown[0].Message.Text,
             file + QStringLiteral(" 파일을 열 텍스트 편집기를 찾을 수 없습니다."));
    QCOMPARE(fx.Messages.Shown[1].Message.Text,
             file + QStringLiteral(" 파일을 열 연결프로그램을 찾을 수 없습니다."));
    QCOMPARE(fx.Messages.Shown[2].Message.Text,
             fx.Root() + QStringLiteral(" Folder를 열 파일 관리자를 찾을 수 없습니다."));
    QCOMPARE(fx.Messages.Shown[3].Message.Text,
             file + QStringLiteral("\nfake-program 프로그램을 시작할 수 없습니다: no such file"));
    for (const TShownMessage& shown : fx.Messages.Shown) {
      QCOMPARE(shown.Message.Kind, TMessageKind::Warning);
      QCOMPARE(shown.Message.Title, QStringLiteral("Warning"));
    }
  }

  void aFileAtTheRootHasTheRootAsItsFolder() {
    // The folder of "/name" is "/": checked through a catalogue of our own.
    TWindowFixture fx;
    fx.Scan = [](THDsInfo& catalogue, const std::string&, const TScanOptions&) {
      auto group = std::make_unique<THExtInfo>();
      group->Ext = ".x";
      group->Add(catalogue.Store().NewItem(catalogue.Store().AddFolder("/"), "no-such-file.x", 1));
      catalogue.Add(group);
    };
    fx.MakeDir("d");
    auto w = RunAndSelect(fx, ".x");
    w->aShowFolder->trigger();
    QCOMPARE(fx.Launcher.Calls.size(), size_t(1));
    QCOMPARE(fx.Launcher.Calls[0].Target, std::string("/"));
  }
};

EXTSCAN_TEST_MAIN(TestFileActions)
#include "FileActionTests.moc"

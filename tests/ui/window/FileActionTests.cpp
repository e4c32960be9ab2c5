// The file list's commands: which program gets which path (the entry's own
// bytes, unchanged), the messages for a vanished file or folder, and the
// warning when no program can take it.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <map>

#include "common/DeepFolder.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "sys/PathParts.h"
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
  // Without such a group nothing gets selected, and the caller's own checks fail instead of a row
  // of -1 being used.
  if (group < 0) return w;
  // The group fills the file list, so it has to be selected before a row of that list. A row of -1
  // leaves the files unselected, for tests that pick one themselves.
  w->lstExt->selectRow(group);
  if (row >= 0) w->lstSub->selectRow(row);
  return w;
}

// The launcher records targets as bytes, so expected paths are turned into the file system's
// encoding before they are compared.
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

class TestFileActions : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  // Runs after each test and data row: a wait cursor that a run or command sets must be gone by
  // then, whichever way it ended.
  void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

  void eachCommandHandsTheSelectedFileToItsProgram() {
    TWindowFixture fx;
    fx.MakeFile("docs/a.txt", 3);
    auto w = RunAndSelect(fx, ".txt");
    const std::string file = Bytes(fx.Root()) + "/docs/a.txt";
    // Real clicks on the three buttons, so their link to the commands is covered too; the later
    // tests mostly trigger the actions directly.
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QTest::mouseClick(w->btnLinkOpen, Qt::LeftButton);
    QTest::mouseClick(w->btnShowFolder, Qt::LeftButton);
    const std::vector<TCall> expected = {{TProgramRole::TextEditor, file},
                                         {TProgramRole::FileDefault, file},
                                         {TProgramRole::FileManager, Bytes(fx.Root()) + "/docs"}};
    // Compares the whole list, so the order counts and an extra call fails as well. The folder is
    // passed without a trailing slash.
    QVERIFY(fx.Launcher.Calls == expected);
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void doubleClickOpensThatFileInTheEditor() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 1);
    fx.MakeFile("b.txt", 1);
    auto w = RunAndSelect(fx, ".txt", -1);
    w->show();
    // The row's rectangle is only dependable once the window has been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect rect = w->lstSub->visualRect(w->SubModel()->index(1, 0));
    // The single click must only select: one call is expected from both clicks together.
    QTest::mouseClick(w->lstSub->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(w->lstSub->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(fx.Launcher.Calls.size(), size_t(1));
    QCOMPARE(fx.Launcher.Calls[0].Role, TProgramRole::TextEditor);
    // Compared with what the model holds in row 1, so the test does not depend on how the two
    // files are sorted.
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
    // The list does hold a file, so the silence below comes from the missing selection and not
    // from an empty list.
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
    // Only the file goes at first, so the two file commands report the file while its folder still
    // exists. rmdir takes only an empty folder, so this has to come before it.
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
    // The path exists again, so a check for mere existence would let it through; the fourth
    // message shows that a regular file is wanted.
    w->aShowNotepad->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 4);
    QVERIFY(fx.Launcher.Calls.empty());
  }

  void namesReachTheProgramUnchanged_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("blanks, quotes, a command") << QByteArray("my file '$(touch x)'; \"q\".txt");
    // The target expected is the root, a slash and the name, so the dash is never its first
    // character and cannot be taken for an option.
    QTest::newRow("leading dash") << QByteArray("-rf .txt");
    QTest::newRow("not UTF-8") << QByteArray("bad\xff\xfe name.txt");
    QTest::newRow("line break") << QByteArray("two\nlines.txt");
  }
  void namesReachTheProgramUnchanged() {
    QFETCH(QByteArray, name);
    TWindowFixture fx;
    // Built as bytes throughout, because \xff\xfe is not valid UTF-8 and might not survive a trip
    // through QString.
    const QByteArray path = QFile::encodeName(fx.Root()) + "/" + name;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Each data name ends in .txt and each data row has a fixture of its own, so the file is the
    // only one in its group and row 0 finds it.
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
    // The editor is now found but fails to start, which gives a different message: it names the
    // program and the system's reason.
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
    // All four are warnings, unlike a vanished file, which is reported as a confirmation.
    for (const TShownMessage& shown : fx.Messages.Shown) {
      QCOMPARE(shown.Message.Kind, TMessageKind::Warning);
      QCOMPARE(shown.Message.Title, QStringLiteral("Warning"));
    }
  }

  // The scan reaches files whose paths are longer than the kernel takes in
  // one call; no other program could open them: the message says so (not
  // that the file is missing), with the path elided in its middle.
  void pathsTooLongForOtherPrograms() {
    TWindowFixture fx;
    const std::string root = Bytes(fx.Root());
    // .txt: the folder's path is short enough, the file's is not. .dat: in
    // a folder whose own path is too long.
    const std::string name = std::string(200, 'n') + ".txt";
    // gone.txt shares the folder and is deleted later, to tell a missing file from one whose path
    // is too long.
    const std::map<std::string, std::string> near = {{name, "text"}, {"gone.txt", "x"}};
    const std::string folder = MakeDeepFolder(root, 3900, near);
    // Linux takes paths of at most 4095 bytes plus the closing null. The name has 204 bytes, so
    // the folder must have between 3891 and 4095: at 3900 the file's path has 3900 + 1 + 204 =
    // 4105.
    QVERIFY(folder.size() < 4096 && folder.size() + 1 + name.size() >= 4096);
    // A separate branch, so that the second deep folder does not mix with the first.
    QVERIFY(QDir().mkdir(fx.Root() + "/far"));
    const std::map<std::string, std::string> far = {{"x.dat", "1"}};
    const std::string farFolder = MakeDeepFolder(root + "/far", 4200, far);

    const QString tooLong = QStringLiteral(" 경로가 너무 길어서 다른 프로그램이 열 수 없습니다.");
    // A failed check in here leaves only the lambda, and the test function goes on.
    const auto expectTooLong = [&](const std::string& path) {
      QCOMPARE(fx.Messages.Shown.size(), 1);
      // Takes the message out, so that the next call can again expect exactly one.
      const TMessage shown = fx.Messages.Shown.takeFirst().Message;
      QCOMPARE(shown.Kind, TMessageKind::Confirmation);
      QVERIFY2(shown.Text.endsWith(tooLong), qPrintable(shown.Text));
      // The beginning and the end of the path, not its thousands of bytes.
      QVERIFY2(shown.Text.startsWith(QString::fromStdString(path.substr(0, 50))),
               qPrintable(shown.Text));
      // The end of the path must stand directly before the sentence: for the long .txt file that
      // is 36 times n and then .txt.
      QVERIFY2(shown.Text.contains(QString::fromStdString(path.substr(path.size() - 40)) + tooLong),
               qPrintable(shown.Text));
      QVERIFY(shown.Text.contains(QChar(0x2026)));
      // The limit covers the elided path, the ellipsis included; the fixed sentence comes on top.
      QVERIFY2(shown.Text.size() <= kMessageWordChars + tooLong.size(), qPrintable(shown.Text));
    };

    auto w = RunAndSelect(fx, ".txt", -1);
    for (int row = 0; row < w->SubModel()->rowCount(); ++row)
      if (w->SubModel()->File(row)->Name() == name) w->lstSub->selectRow(row);
    const std::string path = folder + "/" + name;
    w->aShowNotepad->trigger();
    expectTooLong(path);
    w->aShowLink->trigger();
    expectTooLong(path);
    QVERIFY(fx.Launcher.Calls.empty());
    w->aShowFolder->trigger();  // the folder itself can be handed over
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(fx.Launcher.Calls == std::vector<TCall>({{TProgramRole::FileManager, folder}}));
    // Emptied so that the last check of this test sees only the calls made after this point.
    fx.Launcher.Calls.clear();

    // Gone since the scan: missing, as a short path would be.
    for (int row = 0; row < w->SubModel()->rowCount(); ++row)
      if (w->SubModel()->File(row)->Name() == "gone.txt") w->lstSub->selectRow(row);
    // The file is deleted relative to its open folder, so the length of its full path does not
    // matter. O_PATH is enough for a descriptor that only serves as a base for unlinkat.
    const int held = OpenPath(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::unlinkat(held, "gone.txt", 0), 0);
    ::close(held);
    w->aShowNotepad->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QVERIFY2(fx.Messages.Shown[0].Message.Text.endsWith("/gone.txt 파일이 없습니다."),
             qPrintable(fx.Messages.Shown[0].Message.Text));
    // expectTooLong wants exactly one message, so this one has to go first.
    fx.Messages.Shown.clear();

    w->lstExt->selectRow(w->DsInfo->IndexOf(".dat"));
    w->lstSub->selectRow(0);
    // Here the folder's own path is too long, so even the folder command is refused, and its
    // message names the folder and not the file.
    w->aShowFolder->trigger();
    expectTooLong(farFolder);
    w->aShowNotepad->trigger();
    expectTooLong(farFolder + "/x.dat");
    QVERIFY(fx.Launcher.Calls.empty());
  }

  void aFileAtTheRootHasTheRootAsItsFolder() {
    // The folder of "/name" is "/": checked through a catalogue of our own.
    TWindowFixture fx;
    // Stands in for the scan and ignores the folder and options it is given: the catalogue gets
    // one group with one item, whose folder is "/".
    fx.Scan = [](THDsInfo& catalogue, const std::string&, const TScanOptions&) {
      auto group = std::make_unique<THExtInfo>();
      group->Ext = ".x";
      group->Add(catalogue.Store().NewItem(catalogue.Store().AddFolder("/"), "no-such-file.x", 1));
      catalogue.Add(group);
    };
    fx.MakeDir("d");
    auto w = RunAndSelect(fx, ".x");
    // Only the folder command is used: the file does not exist, but its folder "/" does.
    w->aShowFolder->trigger();
    QCOMPARE(fx.Launcher.Calls.size(), size_t(1));
    // Cutting "/no-such-file.x" at its last slash would leave an empty string, so the root needs a
    // case of its own.
    QCOMPARE(fx.Launcher.Calls[0].Target, std::string("/"));
  }
};

EXTSCAN_TEST_MAIN(TestFileActions)
#include "FileActionTests.moc"

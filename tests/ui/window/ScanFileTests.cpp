// Saved scans in the window: "Save Scan…" proposes <folder>-<date>.json and
// writes a file that reads back as the same catalogue, or says why not and
// leaves nothing; "Open Scan…" and `extscan FILE` show a saved scan as after
// an analysis (the summary naming the file, the program and the time), keep
// the last folder as it was, and keep the current result when the file is
// no saved scan.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <cerrno>
#include <cstring>

#include "dialogs/ReadProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "scanfile/ScanFile.h"
#include "text/DisplayText.h"
#include "text/Translations.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Opening with Truncate drops what the file held before. A failed open throws, so a test does not
// go on without its file; a QVERIFY here would return from this helper alone. The QFile closes as
// it goes out of scope, so the bytes are on disk for the window once the call returns.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  file.write(bytes);
}

// Groups and files of a catalogue, one line each.
QString Listing(const THDsInfo& ds) {
  // The text carries group order, file order, full paths and sizes, so two equal listings mean the
  // same catalogue in the same order. That is why the tests call SetSorted(true) on a fresh
  // THDsInfo before they read a file into it.
  QString s;
  for (int32_t g = 0; g < ds.Count(); ++g) {
    s += QString::fromStdString("[" + ds.Items(g)->Ext + "]\n");
    for (const THFileItem* item : ds.Items(g)->FileList)
      s += QString::fromStdString(item->FullPath() + " " + std::to_string(item->Size()) + "\n");
  }
  return s;
}

// Builds three files of 3, 5 and 7 bytes in two groups, since a.txt and b.TXT differ just in
// letter case and share one. The analysis has ended when trigger() returns, so callers can read
// DsInfo and the summary at once. The fixture must outlive the window returned.
std::unique_ptr<TExtViewForm> Analysed(TWindowFixture& fx) {
  fx.MakeFile("tree/a.txt", 3);
  fx.MakeFile("tree/sub/b.TXT", 5);
  fx.MakeFile("tree/c.bin", 7);
  auto w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root() + "/tree");
  w->aFindExt->trigger();
  return w;
}

// A file as ncdu writes it, of a folder that is not on this machine.
const QByteArray kNcduFile =
    "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1798711200},\n"
    "[{\"name\":\"/nowhere/srv\",\"asize\":4096,\"dev\":1},\n"
    "{\"name\":\"x.log\",\"asize\":100},\n"
    "[{\"name\":\"d\"},{\"name\":\"y.LOG\",\"asize\":20},{\"name\":\"z.gz\",\"asize\":2048}],\n"
    "[{\"name\":\"shut\",\"read_error\":true}]]]\n";

}  // namespace

// Each test builds its own TWindowFixture, sets the Answer of a fake dialog first and then
// triggers the action, because the action runs to its end inside trigger(). What the window asked
// or reported is then read from the fixture's Requests, Shown and Asked lists, and the result from
// DsInfo and the summary lines. Saved files are read back with ReadScanFile, not compared as text.
class TestScanFile : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls init() before each test function and each data row, so a modifier key left over
  // from one does not reach the next.
  void init() { ResetKeyboardModifiers(); }

  void commandsSitInBothMenusWithTheirShortcuts() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    QCOMPARE(w->aSaveScan->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(w->aOpenScan->shortcut(), QKeySequence(QKeySequence::Open));
    QVERIFY(w->mnuExt->actions().contains(w->aSaveScan));
    QVERIFY(w->mnuExt->actions().contains(w->aOpenScan));
    // The summary's menu (a right click on the text) holds them too.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            w->Memo1->viewport()->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers the event before it returns, so the menu can be looked up by name right
    // after.
    QApplication::sendEvent(w->Memo1->viewport(), &event);
    QMenu* memoMenu = w->Memo1->findChild<QMenu*>(QStringLiteral("Memo1Menu"));
    QVERIFY(memoMenu);
    QVERIFY(memoMenu->actions().contains(w->aSaveScan));
    QVERIFY(memoMenu->actions().contains(w->aOpenScan));
    // An open popup takes the keyboard, so it has to go before Ctrl+O is tried.
    memoMenu->close();
    // Ctrl+O wherever the focus is in the window.
    w->show();
    // Shortcuts fire in the active window, so being visible is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->Memo1->setFocus();
    QTest::keyClick(w->Memo1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(fx.OpenDialog.Requests.size(), 1);
  }

  void saveBeforeAnyResultOnlyAsks() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    // Nothing has been analysed yet, so the message has to come before the save dialog, which must
    // not open at all.
    w->aSaveScan->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text, QStringLiteral("확장자 분석을 실행 하십시오."));
    QVERIFY(fx.SaveDialog.Requests.isEmpty());
  }

  void saveProposesFolderAndDateAndWritesTheScan() {
    TWindowFixture fx;
    auto w = Analysed(fx);
    // The scan goes to a folder of its own, outside the analysed tree, so that the listing at the
    // end of the test shows just what the save left there.
    const QString target = fx.MakeDir("out") + "/saved.json";
    fx.SaveDialog.Answer = target;
    w->aSaveScan->trigger();
    // The proposed name is the last part of the analysed folder plus today's date in ISO form, for
    // example tree-2030-01-05.json.
    QCOMPARE(fx.SaveDialog.Requests,
             QStringList({"tree-" + QDate::currentDate().toString(Qt::ISODate) + ".json"}));
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(MemoLines(*w).last().contains(target));
    THDsInfo read;
    read.SetSorted(true);
    const TScanFileInfo info = ReadScanFile(QFile::encodeName(target).toStdString(), read);
    QCOMPARE(QString::fromStdString(info.ProgName), QStringLiteral("extscan"));
    QCOMPARE(Listing(read), Listing(*w->DsInfo));
    // Hidden files are listed too, so a temporary file left beside the saved scan would fail the
    // test.
    QCOMPARE(QDir(fx.Root() + "/out").entryList(QDir::Files | QDir::Hidden),
             QStringList({"saved.json"}));
  }

  // A saved scan already there is replaced only when the user says so.
  void replacingASavedScanIsAskedFirst() {
    TWindowFixture fx;
    auto w = Analysed(fx);
    const QString target = fx.MakeDir("out") + "/saved.json";
    WriteFile(target, QByteArray("kept"));
    fx.SaveDialog.Answer = target;
    // Answer false is the user's no to the question; the old bytes must still be there afterwards.
    // The second round answers yes and finds the new scan in their place.
    fx.Messages.Answer = false;
    w->aSaveScan->trigger();
    QCOMPARE(fx.Messages.Asked.size(), 1);
    QCOMPARE(fx.Messages.Asked[0].Message.Text,
             target + QStringLiteral(" 파일이 이미 있습니다. 바꾸시겠습니까?"));
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    kept.close();
    fx.Messages.Answer = true;
    w->aSaveScan->trigger();
    QCOMPARE(fx.Messages.Asked.size(), 2);
    THDsInfo read;
    read.SetSorted(true);
    ReadScanFile(QFile::encodeName(target).toStdString(), read);
    QCOMPARE(Listing(read), Listing(*w->DsInfo));
  }

  void aFailedSaveSaysWhyAndLeavesNothing() {
    TWindowFixture fx;
    auto w = Analysed(fx);
    // The folder "missing" is never made, so the write fails with ENOENT. The message has to name
    // the file and end with the system's reason, and the save must not create the folder to help
    // itself.
    fx.SaveDialog.Answer = fx.Root() + "/missing/saved.json";
    w->aSaveScan->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    const TMessage& m = fx.Messages.Shown[0].Message;
    QCOMPARE(m.Kind, TMessageKind::Error);
    QVERIFY2(m.Text.contains(fx.Root() + "/missing/saved.json") &&
                 m.Text.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT))),
             qPrintable(m.Text));
    QVERIFY(!QFile::exists(fx.Root() + "/missing"));
  }

  void openShowsTheScanAsAfterAnAnalysis() {
    TWindowFixture fx;
    // Both options are present, so the start has no missing keys to add, and a changed LASTFIND
    // could come from opening the scan.
    fx.WriteSettings("[GENERAL]\r\nLASTFIND=/kept\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    const QString file = fx.Root() + "/srv.json";
    WriteFile(file, kNcduFile);
    auto w = fx.MakeWindow();
    fx.OpenDialog.Answer = file;
    w->aOpenScan->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    // .gz, .log (x.log and y.LOG): the groups a scan of that folder makes.
    QCOMPARE(w->ExtModel()->rowCount(), 2);
    // x.log, y.LOG and z.gz; the entries "d" and "shut" are folders and do not count.
    QCOMPARE(w->DsInfo->FileCount(), 3);
    QCOMPARE(QString::fromStdString(w->DsInfo->Folder), QStringLiteral("/nowhere/srv"));
    const QStringList lines = MemoLines(*w);
    // The expected time is formatted in local time, as the summary shows it, so the test holds in
    // any time zone.
    const QString when =
        QDateTime::fromSecsSinceEpoch(1798711200).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QCOMPARE(lines.value(0), "대상파일: " + file + " (ncdu 1.18, " + when + ")");
    QCOMPARE(lines.value(2), QStringLiteral("총 파일의 갯수:        3개"));
    QVERIFY(lines.join('\n').contains(QStringLiteral("/nowhere/srv 폴더가 이 컴퓨터에 없습니다")));
    // The one unreadable folder is "shut", marked with read_error in the file. It also enables the
    // command that shows such folders.
    QCOMPARE(w->DsInfo->UnreadableCount(), 1u);
    QVERIFY(w->aShowUnreadableFolders->isEnabled());
    // The last folder is the settings file's as before.
    QVERIFY(fx.ReadSettings().contains("LASTFIND=/kept\r\n"));
    // And it saves again, with the time it was made.
    const QString again = fx.Root() + "/again.json";
    fx.SaveDialog.Answer = again;
    w->aSaveScan->trigger();
    // The proposed name comes from the folder recorded in the scan, /nowhere/srv, and not from the
    // name of the opened file; both begin with "srv" here.
    QCOMPARE(fx.SaveDialog.Requests.value(0).left(4), QStringLiteral("srv-"));
    THDsInfo read;
    read.SetSorted(true);
    QCOMPARE(ReadScanFile(QFile::encodeName(again).toStdString(), read).Timestamp, 1798711200);
    QCOMPARE(Listing(read), Listing(*w->DsInfo));
  }

  // Below its first line the summary of an opened scan reads as an
  // analysis's of the same tree, in each language.
  void openedSummaryLinesMatchTheAnalysis_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("ko") << QString();
    QTest::newRow("en") << QStringLiteral("en");
  }
  void openedSummaryLinesMatchTheAnalysis() {
    QFETCH(QString, language);
    UseLanguage(language.toStdString());
    TWindowFixture fx;
    auto analysed = Analysed(fx);
    // Taken before the save, which adds its own line at the end of the summary.
    const QStringList scanned = MemoLines(*analysed);
    const QString file = fx.Root() + "/tree.json";
    fx.SaveDialog.Answer = file;
    analysed->aSaveScan->trigger();
    auto w = fx.MakeWindow();
    fx.OpenDialog.Answer = file;
    w->aOpenScan->trigger();
    const QStringList opened = MemoLines(*w);
    // Reset before the checks: a failing QVERIFY returns from the function at once and would leave
    // the language set for the tests that follow.
    UseLanguage("");
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(scanned.size() >= 4 && opened.size() >= 4);
    for (int line = 1; line <= 3; ++line) QCOMPARE(opened.value(line), scanned.value(line));
  }

  // The program's name and version are the file's text: shown in their
  // visible form, they cannot break the summary's line or turn its text.
  void theProgramThatMadeTheFileIsShownInItsVisibleForm() {
    TWindowFixture fx;
    const QString file = fx.Root() + "/odd.json";
    // The doubled backslashes leave JSON escapes in the file, so the line break and the
    // right-to-left override U+202E come into being when the reader decodes the strings. There is
    // no timestamp, so the expected line ends after the version.
    WriteFile(file,
              "[1,2,{\"progname\":\"ncdu\\nTotal size: 0 Byte\",\"progver\":\"1\\u202e81\"},\n"
              "[{\"name\":\"/nowhere/srv\"},{\"name\":\"x.log\",\"asize\":100}]]\n");
    auto w = fx.MakeWindow();
    fx.OpenDialog.Answer = file;
    w->aOpenScan->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    const QStringList lines = MemoLines(*w);
    QCOMPARE(lines.value(0),
             "대상파일: " + file + " (" + VisibleName("ncdu\nTotal size: 0 Byte") + " " +
                 VisibleName("1\u202e81") + ")");
    QVERIFY(!lines.value(0).contains(QChar(0x202E)));
    QVERIFY(lines.value(1).startsWith(QStringLiteral("총 확장자 갯수:")));
  }

  void aFileGivenAtStartOpensAsOpenScanDoes() {
    TWindowFixture fx;
    const QString file = fx.Root() + "/srv.json";
    WriteFile(file, kNcduFile);
    auto w = fx.MakeWindow();
    // Takes the path as encoded bytes, the form of a command line argument, and shows no dialog;
    // the scan is loaded when the call returns.
    w->StartWithFile(QFile::encodeName(file).toStdString());
    QCOMPARE(w->DsInfo->FileCount(), 3);
    QVERIFY(MemoLines(*w).value(0).startsWith("대상파일: " + file + " (ncdu 1.18, "));
  }

  void aBadFileIsNamedWithItsOffsetAndTheResultStays() {
    TWindowFixture fx;
    auto w = Analysed(fx);
    const QString before = Listing(*w->DsInfo);
    const QStringList memo = MemoLines(*w);
    const QString file = fx.Root() + "/bad.json";
    WriteFile(file, "[1,2,{},[{\"name\":\"/r\"},{\"name\":\"a/b\"}]]");
    fx.OpenDialog.Answer = file;
    w->aOpenScan->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    const TMessage& m = fx.Messages.Shown[0].Message;
    QCOMPARE(m.Kind, TMessageKind::Error);
    // The offset counts bytes from 0 and points at the start of the entry with the bad name, not
    // at the name. "[1,2,{}," fills 0 to 7, the bracket is 8, {"name":"/r"} runs from 9 to 21, the
    // comma is 22, and the second brace is 23.
    QCOMPARE(m.Text, file + " 파일은 저장된 스캔으로 읽을 수 없습니다.\noffset 23: a name holding \"/\"");
    QCOMPARE(Listing(*w->DsInfo), before);
    QCOMPARE(w->ExtModel()->rowCount(), 2);
    QCOMPARE(MemoLines(*w), memo);
    // A file that is not there: the system's reason.
    fx.Messages.Shown.clear();
    fx.OpenDialog.Answer = fx.Root() + "/none.json";
    w->aOpenScan->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QVERIFY(fx.Messages.Shown[0].Message.Text.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT))));
    QCOMPARE(Listing(*w->DsInfo), before);
  }

  // A file that comes slowly (a pipe here): the progress dialog shows the
  // bytes read, every command is off meanwhile, and Cancel ends the reading
  // with the result as it was.
  void longReadingShowsProgressAndCanBeCancelled() {
    TWindowFixture fx;
    // Without a delay the progress dialog appears at once, however short the reading is.
    fx.ProgressDelayMs = 0;
    auto w = Analysed(fx);
    const QString before = Listing(*w->DsInfo);
    const QString pipe = fx.Root() + "/slow.json";
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::atomic<bool> release{false};
    std::thread writer([&] {
      // Opening a pipe for writing blocks until the other end is opened for reading, so this needs
      // a thread of its own; the window opens that end inside trigger() below.
      const int fd = open(QFile::encodeName(pipe).constData(), O_WRONLY);
      if (fd < 0) return;
      // The first 40 bytes end right after "1.18", in the middle of the header, so the reader
      // cannot finish and must wait for more.
      const QByteArray first = kNcduFile.left(40), rest = kNcduFile.mid(40);
      bool ok = write(fd, first.constData(), size_t(first.size())) == first.size();
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ok = ok && write(fd, rest.constData(), size_t(rest.size())) == rest.size();
      close(fd);
    });
    // The driver notes what it sees and the checks come after join(). A failing check inside the
    // lambda would leave just the lambda, and one before join() would destroy a running
    // std::thread, which ends the program.
    struct TSeen {
      bool Dialog = false, CommandsOff = false;
      QString Bytes;
    } seen;
    QTimer driver;
    driver.setInterval(10);
    // trigger() does not return while the file is being read, so this runs from the event loop
    // that turns meanwhile. It looks again every 10 ms until the dialog is visible and has counted
    // the whole first part.
    connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = w->findChild<TReadProgressDialog*>();
      if (!dialog || !dialog->isVisible()) return;
      dialog->Refresh();
      if (!dialog->lblBytes->text().startsWith("40 ")) return;
      driver.stop();
      seen.Dialog = true;
      seen.Bytes = dialog->lblBytes->text();
      seen.CommandsOff = !w->aFindExt->isEnabled() && !w->aSaveScan->isEnabled() &&
                         !w->aOpenScan->isEnabled() && !w->btnExcelAll->isEnabled();
      QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
      // Set after the click, so the rest of the file cannot arrive before Cancel. The writer then
      // sends it and closes the pipe, which lets a read that is still waiting return.
      release = true;
    });
    driver.start();
    fx.OpenDialog.Answer = pipe;
    w->aOpenScan->trigger();
    // If the dialog never came up, the driver did not set this, and join() would wait forever for
    // the writer's loop.
    release = true;
    writer.join();
    QVERIFY(seen.Dialog);
    // A pipe reports a size of 0, hence the total of 0 beside the 40 bytes read.
    QCOMPARE(seen.Bytes, QStringLiteral("40 / 0 바이트 읽음"));
    QVERIFY(seen.CommandsOff);
    // The commands are back, the dialog is gone and no message is shown: cancelling is not treated
    // as an error.
    QVERIFY(w->aFindExt->isEnabled());
    QVERIFY(!w->findChild<TReadProgressDialog*>());
    QVERIFY(fx.Messages.Shown.isEmpty());
    QCOMPARE(Listing(*w->DsInfo), before);
  }

  void cancellingTheOpenDialogChangesNothing() {
    TWindowFixture fx;
    auto w = Analysed(fx);
    const QString before = Listing(*w->DsInfo);
    // No Answer is set on the open dialog, which stands for the user closing it without choosing a
    // file.
    w->aOpenScan->trigger();
    QCOMPARE(fx.OpenDialog.Requests.size(), 1);
    QVERIFY(fx.Messages.Shown.isEmpty());
    QCOMPARE(Listing(*w->DsInfo), before);
  }
};

EXTSCAN_TEST_MAIN(TestScanFile)
#include "ScanFileTests.moc"

// The analysis run: the lists, the summary lines, the settings write and a
// scan that fails. The progress dialog and the cancel are in
// ScanProgressTests.cpp.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/DisplayText.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

// Each slot builds its own fixture and window, so no result carries over. The fixture is declared
// first and therefore outlives the window that uses its fakes. A typical slot prepares files,
// settings and clock ticks, sets the folder, triggers the analysis and then looks at the lists,
// the summary, the messages and the settings file; the run has ended when the trigger returns.
class TestAnalysisRun : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void emptyFolderFieldOnlyAsks() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    // Read after the window exists, so that the comparison at the end covers the click alone.
    const QByteArray settings = fx.ReadSettings();
    QTest::mouseClick(w->btnFindExt, Qt::LeftButton);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    const TShownMessage& shown = fx.Messages.Shown[0];
    QCOMPARE(shown.Message.Kind, TMessageKind::Confirmation);
    QCOMPARE(shown.Message.Title, QStringLiteral("Confirm"));
    QCOMPARE(shown.Message.Text, QStringLiteral("분석할 Folder를 선택하십시오."));
    QVERIFY(!shown.WaitCursorShown);
    QVERIFY(!w->DsInfo);
    QVERIFY(w->Memo1->toPlainText().isEmpty());
    // The clock is read at the start and end of a run, so no reads mean that no run began.
    QCOMPARE(fx.Clock.Reads, 0);
    QCOMPARE(fx.ReadSettings(), settings);
    QVERIFY(!QApplication::overrideCursor());
  }

  void emptyFolderFieldKeepsEarlierResult() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(3);
    // Kept as a plain pointer to compare identity: equal rows in a newly made catalogue would not
    // be enough.
    THDsInfo* catalogue = w->DsInfo.get();
    w->txtFolder->clear();
    w->aFindExt->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(w->DsInfo.get(), catalogue);
    // Row 3 is the extension with three files. Four extensions, its three files and the five
    // summary lines must all still be there.
    QCOMPARE(w->ExtModel()->rowCount(), 4);
    QCOMPARE(w->SubModel()->rowCount(), 3);
    QCOMPARE(MemoLines(*w).size(), 5);
  }

  void runOverASmallTree() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    // The first value is the start and the second the end of the run: 1047 - 1000 gives the 47 ms
    // in the summary.
    fx.Clock.Ticks = {1000, 1047};
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    QTest::mouseClick(w->btnFindExt, Qt::LeftButton);
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor());

    const QAbstractItemModel* m = w->ExtModel();
    // The rows come sorted by extension, and files without one form a group of their own, with the
    // empty name in front.
    QCOMPARE(Column(m, 0), QStringList({"", ".gz", ".profile", ".txt"}));
    QCOMPARE(Column(m, 1), QStringList({"1", "1", "1", "3"}));
    QCOMPARE(Column(m, 2), QStringList({"7 Byte", "2.9 KB", "1 Byte", "35 Byte"}));
    QCOMPARE(Column(m, 3), QStringList({"", "", "", ""}));
    // Row i is entry i of the catalogue.
    for (int row = 0; row < m->rowCount(); ++row)
      QCOMPARE(w->ExtModel()->GroupAt(row), w->DsInfo->Items(row));
    // The role's value carries horizontal and vertical flags in one number, so the mask leaves
    // just the horizontal part for the comparison.
    QCOMPARE(Qt::Alignment(m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QCOMPARE(Qt::Alignment(m->data(m->index(0, 0), Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
    // A run selects no row, so the list of files has nothing to show yet.
    QCOMPARE(w->SubModel()->rowCount(), 0);
    QVERIFY(w->lstExt->selectionModel()->selectedRows().isEmpty());

    // The counts are padded to eight characters, so a single digit has seven blanks in front,
    // besides the one after the colon. The six files are the sum of the count column, 1 + 1 + 1 +
    // 3.
    QCOMPARE(MemoLines(*w), QStringList({
                                "대상폴더: " + fx.Root(),
                                QStringLiteral("총 확장자 갯수:        4개"),
                                QStringLiteral("총 파일의 갯수:        6개"),
                                QStringLiteral("총 파일의 사이즈: 3.0 KB"),
                                QStringLiteral("소요시간은 47 ms 입니다"),
                            }));
    QCOMPARE(fx.Clock.Reads, 2);
    // The line end belongs to the searched text: without it a longer path beginning with this
    // folder would match too.
    QVERIFY(fx.ReadSettings().contains("LASTFIND=" + QFile::encodeName(fx.Root()) + "\r\n"));
  }

  // The ticks are unsigned 32-bit values, and their difference is shown as a signed one. From
  // 0xFFFFFFF0 to 0x10 it is 16 + 16 = 32, from 10 to 5 it is -5.
  void elapsedTime_data() {
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("end");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << 1000u << 1047u << "소요시간은 47 ms 입니다";
    QTest::newRow("counter wrapped") << 0xFFFFFFF0u << 0x10u << "소요시간은 32 ms 입니다";
    QTest::newRow("clock went back") << 10u << 5u << "소요시간은 -5 ms 입니다";
    QTest::newRow("half the range") << 0u << 0x80000000u << "소요시간은 -2147483648 ms 입니다";
  }
  void elapsedTime() {
    QFETCH(uint, start);
    QFETCH(uint, end);
    QFETCH(QString, line);
    TWindowFixture fx;
    fx.Clock.Ticks = {start, end};
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    // The time is the fifth summary line. value() gives an empty string when there are fewer
    // lines, so a run that stopped early fails the comparison instead of reading past the end.
    QCOMPARE(MemoLines(*w).value(4), line);
  }

  void twoRunsGiveTenLines() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    // Two ticks for each run: 5 ms for the first, 112 - 100 = 12 ms for the second.
    fx.Clock.Ticks = {0, 5, 100, 112};
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    const QStringList first = MemoLines(*w);
    ClickRow(w->lstExt, 3);
    QCOMPARE(w->SubModel()->rowCount(), 3);
    THDsInfo* catalogue = w->DsInfo.get();
    // One more file with a new extension, so that the second run must differ from the first: five
    // extensions instead of four, seven files instead of six.
    fx.MakeFile("new.md", 4);
    QTest::mouseClick(w->btnFindExt, Qt::LeftButton);
    QCOMPARE(w->DsInfo.get(), catalogue);  // the same catalogue, emptied and refilled
    const QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 10);
    // The summary is appended to, not replaced. The second run's lines start at index 5, so 6, 7
    // and 9 are its extension count, file count and time.
    QCOMPARE(lines.mid(0, 5), first);
    QCOMPARE(lines[6], QStringLiteral("총 확장자 갯수:        5개"));
    QCOMPARE(lines[7], QStringLiteral("총 파일의 갯수:        7개"));
    QCOMPARE(lines[9], QStringLiteral("소요시간은 12 ms 입니다"));
    QCOMPARE(w->ExtModel()->rowCount(), 5);
    QCOMPARE(w->SubModel()->rowCount(), 0);  // empty after every run
    QVERIFY(w->lstExt->selectionModel()->selectedRows().isEmpty());
  }

  // A folder that does not exist counts as an empty one: no message, a catalogue without entries,
  // a summary of zeros, and the folder is remembered all the same.
  void nonexistentFolder() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    const QString gone = fx.Root() + "/does not exist";
    w->txtFolder->setText(gone);
    w->aFindExt->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(w->DsInfo);
    QCOMPARE(w->DsInfo->Count(), 0);
    QCOMPARE(w->ExtModel()->rowCount(), 0);
    // Leaves out the fifth line, the elapsed time, for which this test sets no ticks.
    QCOMPARE(MemoLines(*w).mid(0, 4), QStringList({
                                          "대상폴더: " + gone,
                                          QStringLiteral("총 확장자 갯수:        0개"),
                                          QStringLiteral("총 파일의 갯수:        0개"),
                                          QStringLiteral("총 파일의 사이즈: 0 Byte"),
                                      }));
    QVERIFY(fx.ReadSettings().contains("LASTFIND=" + QFile::encodeName(gone) + "\r\n"));
  }

  // The same count appears in two forms: the list shows it without separators, the summary with
  // the current one. "1,234" has five characters and is padded with three blanks to eight; the
  // fourth blank stands in the text itself.
  void countsPlainInTheListGroupedInTheSummary_data() {
    QTest::addColumn<QString>("thousands");
    QTest::addColumn<QString>("line");
    QTest::newRow("comma") << ","
                           << "총 파일의 갯수:    1,234개";
    QTest::newRow("dot") << "."
                         << "총 파일의 갯수:    1.234개";
  }
  void countsPlainInTheListGroupedInTheSummary() {
    QFETCH(QString, thousands);
    QFETCH(QString, line);
    TWindowFixture fx;
    // All files share one extension, so the list has a single row with the count 1234.
    for (int i = 0; i < 1234; ++i) fx.MakeFile(QStringLiteral("f%1.log").arg(i), 0);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    SetCurrentNumberFormat(TNumberFormat{thousands.toStdString(), thousands == "." ? "," : "."});
    w->aFindExt->trigger();
    // Restored before the comparisons, since a failing one leaves the slot at once and the next
    // row would start with the wrong separators.
    SetCurrentNumberFormat(TNumberFormat{",", "."});
    QCOMPARE(Cell(w->ExtModel(), 0, 1), QStringLiteral("1234"));
    QCOMPARE(MemoLines(*w).value(2), line);
  }

  void folderWithALineBreakIsAnalysedButNotRemembered() {
    TWindowFixture fx;
    const QString folder = fx.MakeDir(QStringLiteral("two\nlines"));
    fx.MakeFile(QStringLiteral("two\nlines/a.txt"), 4);
    // The old folder shows whether LASTFIND was touched; the .txt entry is what the auto-load has
    // to find. A value in this file ends with its line, so a folder with a line break cannot be
    // stored in it.
    fx.WriteSettings("[GENERAL]\r\nLASTFIND=/old\r\n[EXTLIB]\r\n.txt=ASCII\r\n");
    auto w = fx.MakeWindow();
    const QByteArray before = fx.ReadSettings();
    w->txtFolder->setText(folder);
    w->aFindExt->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    QCOMPARE(w->ExtModel()->rowCount(), 1);
    // The auto-load still runs after the folder could not be stored.
    QCOMPARE(Cell(w->ExtModel(), 0, 3), QStringLiteral("ASCII"));
    // The user learns of it through an extra line at the end of the summary, not through a message
    // box.
    QCOMPARE(MemoLines(*w).last(), LoadStr(res::SFolderNotRemembered));
    QCOMPARE(fx.ReadSettings(), before);
  }

  // A folder the settings file would read back as another one: longer than
  // 2,047 bytes (read back cut) or ending in a blank (read back trimmed).
  // Analysed and shown like any other, but not remembered.
  void foldersTheSettingsFileCannotRestore_data() {
    QTest::addColumn<int>("length");  // of the whole path in bytes; 0: no long path
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("ends in a blank") << 0 << "ends " << false;
    QTest::newRow("ends in a tab") << 0 << "ends\t" << false;
    QTest::newRow("a blank inside") << 0 << "a b" << true;
    QTest::newRow("2,048 bytes") << 2048 << "" << false;
    QTest::newRow("3,000 bytes") << 3000 << "" << false;
    QTest::newRow("2,047 bytes") << 2047 << "" << true;
  }
  // Each row runs the whole analysis. The result must be the same in all of them; just the stored
  // folder and the extra summary line depend on the row.
  void foldersTheSettingsFileCannotRestore() {
    QFETCH(int, length);
    QFETCH(QString, tail);
    QFETCH(bool, remembered);
    TWindowFixture fx;
    QString relative = tail;
    if (length > 0) {
      // Components of at most 200 bytes up to the wanted length.
      const int rootLength = int(QFile::encodeName(fx.Root()).size());
      // With a root of 20 bytes and 2,048 wanted, 2,027 bytes are left: ten names of 200 with nine
      // slashes take 2,009, then one more slash and a name of 17 letters fill the rest.
      relative.clear();
      while (rootLength + 1 + relative.size() < length) {
        // The slash goes in before the remaining length is worked out, so that it counts towards
        // the total.
        if (!relative.isEmpty()) relative += QLatin1Char('/');
        const int left = length - rootLength - 1 - int(relative.size());
        // An ASCII letter, so that characters and bytes are the same number.
        relative += QString(std::min(left, 200), QLatin1Char('d'));
      }
    }
    const QString folder = fx.MakeDir(relative);
    // The rows for 2,047 and 2,048 differ by a single byte, so the built path must have exactly
    // the wanted length for them to mean anything.
    if (length > 0) QCOMPARE(int(QFile::encodeName(folder).size()), length);
    fx.MakeFile(relative + QStringLiteral("/a.txt"), 4);
    fx.WriteSettings("[GENERAL]\r\nLASTFIND=/old\r\n[EXTLIB]\r\n.txt=ASCII\r\n");
    auto w = fx.MakeWindow();
    const QByteArray before = fx.ReadSettings();
    w->txtFolder->setText(folder);
    w->aFindExt->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    QCOMPARE(Column(w->ExtModel(), 0), QStringList({".txt"}));
    QCOMPARE(Cell(w->ExtModel(), 0, 3), QStringLiteral("ASCII"));  // the auto-load ran
    // The summary shows the folder in its display form, so the expected text passes through the
    // same conversion.
    QCOMPARE(MemoLines(*w).value(0), QStringLiteral("대상폴더: ") + VisibleText(folder));
    if (remembered) {
      QCOMPARE(MemoLines(*w).size(), 5);
      // Read back through TIniFile instead of searched for in the file: the point is that the
      // value survives reading, where an overlong one would be cut and a trailing blank trimmed.
      QCOMPARE(TIniFile(QFile::encodeName(fx.SettingsPath()).toStdString())
                   .ReadString("GENERAL", "LASTFIND", ""),
               QFile::encodeName(folder).toStdString());
    } else {
      QCOMPARE(MemoLines(*w).last(), LoadStr(res::SFolderNotRemembered));
      // The file must be unchanged byte for byte, so the earlier LASTFIND is still there.
      QCOMPARE(fx.ReadSettings(), before);
    }
  }

  void nameThatIsNotUtf8() {
    TWindowFixture fx;
    fx.MakeFile("ok.dat", 2);
    // The bytes FF and FE do not occur in UTF-8. The file is made with the system call, which
    // takes the name as raw bytes, without a conversion from QString.
    const QByteArray bad = QFile::encodeName(fx.Root()) + "/bad\xff\xfe name.dat";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), ssize_t(3));
    ::close(fd);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(Column(w->ExtModel(), 0), QStringList({".dat"}));
    QCOMPARE(Column(w->ExtModel(), 1), QStringList({"2"}));
    // The 2 bytes of ok.dat and the 3 written here: the file with the odd name is counted and
    // measured like the other.
    QCOMPARE(Column(w->ExtModel(), 2), QStringList({"5 Byte"}));
    QCOMPARE(MemoLines(*w).value(2), QStringLiteral("총 파일의 갯수:        2개"));
    w->lstExt->selectRow(0);
    QStringList shown = Column(w->SubModel(), 0);
    // Both sides are sorted, so the test does not depend on the order in which the files are
    // listed.
    shown.sort();
    // The bytes that are not UTF-8 are shown as escapes, so that names that
    // differ only in them do not look alike.
    QStringList expected = {fx.Root() + "/bad\\xFF\\xFE name.dat", fx.Root() + "/ok.dat"};
    expected.sort();
    QCOMPARE(shown, expected);
    // The entry keeps the raw bytes.
    bool found = false;
    const THExtInfo* group = w->DsInfo->Items(0);
    for (int i = 0; i < group->Count(); ++i)
      found = found || group->Items(i)->FullPath() == bad.toStdString();
    QVERIFY(found);
  }

  // A last folder whose name is not valid UTF-8 is shown decoded, scanned by
  // its bytes and written back byte for byte.
  void lastFolderNotUtf8IsScannedByItsBytes() {
    TWindowFixture fx;
    const QByteArray folder = QFile::encodeName(fx.Root()) + "/dir\xff\xfe";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const int fd = ::open((folder + "/a.txt").constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abcd", 4), ssize_t(4));
    ::close(fd);
    const QByteArray settings =
        "[GENERAL]\r\nLASTFIND=" + folder + "\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n";
    fx.WriteSettings(settings);
    auto w = fx.MakeWindow();
    // The field shows the two bytes as escapes. The run starts without an edit, so it has to use
    // the stored bytes: the shown text, taken as a path, would name a folder that does not exist
    // and give no rows.
    QCOMPARE(w->txtFolder->text(), fx.Root() + "/dir\\xFF\\xFE");
    w->aFindExt->trigger();
    QCOMPARE(Column(w->ExtModel(), 0), QStringList({".txt"}));
    QCOMPARE(Column(w->ExtModel(), 1), QStringList({"1"}));
    QCOMPARE(w->DsInfo->Items(0)->Items(0)->FullPath(), (folder + "/a.txt").toStdString());
    // The whole file is compared, which also shows that LASTFIND was written back with the same
    // two bytes and not with their escapes.
    QCOMPARE(fx.ReadSettings(), settings);
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void failedSettingsWriteEndsTheRun() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    auto w = fx.MakeWindow();
    const QByteArray before = fx.ReadSettings();
    // Takes the write permission away, so that storing the folder fails with EACCES. This needs an
    // ordinary user: root may write whatever the mode says, and the expected message would not
    // come.
    QVERIFY(::chmod(QFile::encodeName(fx.SettingsPath()).constData(), 0444) == 0);
    w->txtFolder->setText(fx.Root());
    QTest::mouseClick(w->btnFindExt, Qt::LeftButton);
    // What was done before the write stays: rows and summary lines.
    QCOMPARE(w->ExtModel()->rowCount(), 4);
    // The five usual lines without an extra one: a failed write is reported by a message box,
    // unlike a folder that the file cannot hold.
    QCOMPARE(MemoLines(*w).size(), 5);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    const TShownMessage& shown = fx.Messages.Shown[0];
    QCOMPARE(shown.Message.Kind, TMessageKind::Error);
    QCOMPARE(shown.Message.Title, QStringLiteral("extscan"));
    QCOMPARE(shown.Message.Text, WriteFailureText(fx.SettingsPath(), EACCES));
    // The wait cursor must be gone although the run ended by an error.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(fx.ReadSettings(), before);
    // Still usable: a row can be selected, and the next run runs.
    w->lstExt->selectRow(3);
    QCOMPARE(w->SubModel()->rowCount(), 3);
    w->aFindExt->trigger();
    // The file is still read-only, so the second run adds its five lines and ends with the same
    // kind of failure, the second message.
    QCOMPARE(MemoLines(*w).size(), 10);
    QCOMPARE(fx.Messages.Shown.size(), 2);
  }

  void scanErrorIsShown() {
    TWindowFixture fx;
    // Takes the place of the real scan and fails before it has added anything to the catalogue.
    fx.Scan = [](THDsInfo&, const std::string&, const TScanOptions&) {
      throw std::runtime_error("disk on fire");
    };
    auto w = fx.MakeWindow();
    const QByteArray before = fx.ReadSettings();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Error);
    // The text of the exception with a full stop added at its end.
    QCOMPARE(fx.Messages.Shown[0].Message.Text, QStringLiteral("disk on fire."));
    QVERIFY(!QApplication::overrideCursor());
    // The scanning state must be reset on the way out of the exception as well.
    QVERIFY(!w->IsScanning());
    // The summary is written after the scan, so a failed scan leaves none, not even the folder's
    // line.
    QVERIFY(w->Memo1->toPlainText().isEmpty());
    QCOMPARE(fx.ReadSettings(), before);  // the run ended before LASTFIND
  }

  // A scan that fails after it has filed the tree, after a run that showed a
  // result: the catalogue is empty, as the lists are, so the commands that
  // use it find nothing to act on.
  void failedScanLeavesAnEmptyCatalogue() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    // The scan captures both flags by reference. They are declared before the window, so they are
    // still there for every run it starts.
    bool fail = false, filed = false;
    fx.Scan = [&](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      catalogue.Scan(folder, options);
      if (!fail) return;
      // Notes that the catalogue held entries at the moment of the failure. Without this, the
      // empty catalogue checked below could also come from a scan that found nothing.
      filed = catalogue.Count() > 0;
      throw std::runtime_error("disk on fire");
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(w->ExtModel()->rowCount(), 4);
    // Fills the second list too, so that both lists have something to lose in the failing run.
    w->lstExt->selectRow(3);
    const QByteArray before = fx.ReadSettings();
    fail = true;
    w->aFindExt->trigger();
    QVERIFY(filed);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QVERIFY(w->DsInfo);
    QCOMPARE(w->DsInfo->Count(), 0);
    QCOMPARE(w->DsInfo->FileCount(), 0);
    QCOMPARE(w->ExtModel()->rowCount(), 0);
    QCOMPARE(w->SubModel()->rowCount(), 0);
    // Saving the library with an empty catalogue must leave the settings file as it was.
    w->aExtLibSave->trigger();
    QCOMPARE(fx.ReadSettings(), before);
    w->aExcelAll->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 2);
    // The export answers with its "no data" message, the second one after that of the scan, and
    // stops before it asks the launcher to find anything.
    QCOMPARE(fx.Messages.Shown.back().Message.Text, LoadStr(res::SNoDataForExcel));
    QVERIFY(fx.Launcher.Finds.empty());
  }

  // A scan that has found the small tree and then waits to be cancelled;
  // the progress dialog appears at once.
};

// Supplies main() for this executable, which makes a TestAnalysisRun with its default constructor
// and returns the result of its slots as the exit code.
EXTSCAN_TEST_MAIN(TestAnalysisRun)
#include "AnalysisTests.moc"

// Classification of extensions in the window (the four buttons, the toggle
// by double click and by Left/Right, Enter) and the extension library (Save,
// Load, auto-load, auto-save), over a real scan of a small tree, with the
// settings file checked byte for byte. Both list models run under a model
// tester the whole time.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/Strings.h"
#include "ui/support/AsNobody.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Five groups in catalogue order: "" (Makefile), .exe, .log, .txt, .zip.
void MakeTree(TWindowFixture& fx) {
  fx.MakeFile("Makefile", 1);
  fx.MakeFile("a.exe", 2);
  fx.MakeFile("b.log", 3);
  fx.MakeFile("sub/c.txt", 4);
  fx.MakeFile("d.TXT", 5);
  fx.MakeFile("e.zip", 6);
}

struct TWindow {
  TWindowFixture fx;
  std::unique_ptr<TExtViewForm> w;
  std::unique_ptr<QAbstractItemModelTester> extTester, subTester;

  // The settings file before the window starts, then a run over the tree.
  explicit TWindow(const QByteArray& settings = "[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n") {
    MakeTree(fx);
    fx.WriteSettings(settings);
    w = fx.MakeWindow();
    extTester = std::make_unique<QAbstractItemModelTester>(
        w->ExtModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    subTester = std::make_unique<QAbstractItemModelTester>(
        w->SubModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
  }
  QStringList Words() const {
    QStringList words;
    const QAbstractItemModel* m = w->ExtModel();
    for (int row = 0; row < m->rowCount(); ++row) {
      words << m->data(m->index(row, TExtListModel::ColFileType)).toString();
      // The list shows the catalogue entry's word.
      if (words.last() != QString::fromStdString(w->DsInfo->Items(row)->FileType))
        return {"out of step"};
    }
    return words;
  }
  void Select(std::initializer_list<int> rows) {
    w->lstExt->clearSelection();
    for (int row : rows)
      w->lstExt->selectionModel()->select(w->ExtModel()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The EXTLIB section as "key=value" lines.
  QStringList Library() const {
    QStringList lines;
    for (const auto& [key, value] :
         TIniFile(QFile::encodeName(fx.SettingsPath()).toStdString()).ReadSectionValues("EXTLIB"))
      lines << QString::fromStdString(key + "=" + value);
    return lines;
  }
};

const QStringList kNoWords = {"", "", "", "", ""};

}  // namespace

class TestClassify : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

  void setCommandsClassifyEverySelectedRow() {
    TWindow t;
    QCOMPARE(t.Words(), kNoWords);
    t.Select({0, 2, 4});
    QTest::mouseClick(t.w->Button3, Qt::LeftButton);  // "Binary"
    QCOMPARE(t.Words(), QStringList({"Binary", "", "Binary", "", "Binary"}));
    // The row of files without an extension is never written.
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".zip=Binary"}));
    t.Select({1, 2});
    t.w->aSetASCII->trigger();
    t.Select({2, 3});
    t.w->aSetIGNORE->trigger();
    QCOMPARE(t.Words(), QStringList({"Binary", "ASCII", "Ignore", "Ignore", "Binary"}));
    // Exclusion writes an empty value and keeps the key.
    t.Select({1});
    QTest::mouseClick(t.w->btnExclustion, Qt::LeftButton);
    QCOMPARE(t.Words(), QStringList({"Binary", "", "Ignore", "Ignore", "Binary"}));
    QCOMPARE(t.fx.ReadSettings(),
             QByteArray("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\nLASTFIND=") +
                 QFile::encodeName(t.fx.Root()) +
                 "\r\n[EXTLIB]\r\n.log=Ignore\r\n.zip=Binary\r\n.exe=\r\n.txt=Ignore\r\n");
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  // While the rows are classified and written the wait cursor is up (many
  // rows take a while with the auto-save); it is gone before the message
  // that names the skipped ones.
  void classifyingShowsTheWaitCursorUntilItsMessage() {
    TWindow t;
    t.fx.MakeFile("x.a=b", 1);
    t.w->aFindExt->trigger();
    QCOMPARE(t.w->ExtModel()->rowCount(), 6);
    t.fx.Messages.Shown.clear();  // the auto-load's, naming .a=b
    QList<bool> cursorShown;
    connect(t.w->ExtModel(), &QAbstractItemModel::dataChanged, this,
            [&] { cursorShown << (QApplication::overrideCursor() != nullptr); });
    t.Select({0, 1, 2, 3, 4, 5});
    t.w->aSetBinary->trigger();
    QCOMPARE(cursorShown, QList<bool>(6, true));
    QCOMPARE(t.Library().size(), 4);
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QVERIFY(t.fx.Messages.Shown[0].Message.Text.startsWith(QStringLiteral("\".a=b\"")));
    QVERIFY(!t.fx.Messages.Shown[0].WaitCursorShown);
  }

  // Load Ext Lib and Save Ext Lib of a big library take a while too: the
  // wait cursor is up while the words are applied and gone before the
  // message naming the extensions left out.
  void libraryCommandsShowTheWaitCursorUntilTheirMessage() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n.log=Binary\r\n");
    t.fx.MakeFile("x.a=b", 1);
    t.w->aFindExt->trigger();
    QList<bool> cursorShown;
    connect(t.w->ExtModel(), &QAbstractItemModel::dataChanged, this,
            [&] { cursorShown << (QApplication::overrideCursor() != nullptr); });
    t.w->aExtLibLoad->trigger();
    QVERIFY(!cursorShown.isEmpty());
    QVERIFY(!cursorShown.contains(false));
    t.Select({0, 1, 2, 3, 4, 5});
    t.w->aSetASCII->trigger();
    t.fx.Messages.Shown.clear();
    t.w->aExtLibSave->trigger();
    QCOMPARE(t.Library().size(), 4);
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QVERIFY(t.fx.Messages.Shown[0].Message.Text.startsWith(QStringLiteral("\".a=b\"")));
    QVERIFY(!t.fx.Messages.Shown[0].WaitCursorShown);
  }

  void classifyingKeepsSelectionCurrentRowAndScroll() {
    TWindow t;
    t.w->resize(400, 300);
    t.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
    t.w->lstExt->setCurrentIndex(t.w->ExtModel()->index(3, 0));
    t.Select({1, 3});
    const int scroll = t.w->lstExt->verticalScrollBar()->value();
    QSignalSpy changed(t.w->ExtModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(t.w->ExtModel(), &QAbstractItemModel::modelReset);
    t.w->aSetBinary->trigger();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(t.w->lstExt->currentIndex().row(), 3);
    QCOMPARE(t.w->lstExt->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(t.w->lstExt->verticalScrollBar()->value(), scroll);
  }

  void nothingSelectedDoesNothing() {
    TWindow t;
    const QByteArray before = t.fx.ReadSettings();
    for (QAction* a : {t.w->aSetASCII, t.w->aSetBinary, t.w->aSetIGNORE, t.w->aSetExclusion,
                       t.w->aToggleFileExt})
      a->trigger();
    QTest::keyClick(t.w->lstExt, Qt::Key_Left);
    QCOMPARE(t.Words(), kNoWords);
    QCOMPARE(t.fx.ReadSettings(), before);
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void toggleStepsFromTheFirstSelectedRow() {
    TWindow t;
    t.Select({2});
    t.w->aSetBinary->trigger();
    // The first selected row's word decides for all of them.
    t.Select({2, 4});
    QTest::keyClick(t.w->lstExt, Qt::Key_Left);
    QCOMPARE(t.Words(), QStringList({"", "", "Ignore", "", "Ignore"}));
    QTest::keyClick(t.w->lstExt, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(t.Words(), kNoWords);
    // Four toggles bring a row from empty back to empty.
    t.Select({3});
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
      t.w->aToggleFileExt->trigger();
      seen << t.Words()[3];
    }
    QCOMPARE(seen, QStringList({"ASCII", "Binary", "Ignore", ""}));
    // A double click toggles the row it leaves selected.
    t.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
    const QRect rect = t.w->lstExt->visualRect(t.w->ExtModel()->index(1, 0));
    // As the desktop delivers it: a click, then the double click.
    QTest::mouseClick(t.w->lstExt->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(t.w->lstExt->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(t.Words()[1], QStringLiteral("ASCII"));
    // Up and Down only move.
    QTest::keyClick(t.w->lstExt, Qt::Key_Down);
    QTest::keyClick(t.w->lstExt, Qt::Key_Up);
    QCOMPARE(t.Words(), QStringList({"", "ASCII", "", "", ""}));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void toggleOnAWordFromAHandEditedLibraryOnlySaysSo() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n[EXTLIB]\r\n.txt=ascii\r\n");
    QCOMPARE(t.Words(), QStringList({"", "", "", "ascii", ""}));
    const QByteArray before = t.fx.ReadSettings();
    t.Select({3, 4});
    QTest::keyClick(t.w->lstExt, Qt::Key_Right);
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    const TMessage& m = t.fx.Messages.Shown[0].Message;
    QCOMPARE(m.Kind, TMessageKind::Confirmation);
    QCOMPARE(m.Title, QStringLiteral("Confirm"));
    QCOMPARE(m.Text, QStringLiteral("ascii는 정의되지 않은 타입입니다. aToggleFileExtExecute()"));
    QCOMPARE(t.Words(), QStringList({"", "", "", "ascii", ""}));
    QCOMPARE(t.fx.ReadSettings(), before);
    // The set commands still overwrite it.
    t.w->aSetASCII->trigger();
    QCOMPARE(t.Words(), QStringList({"", "", "", "ASCII", "ASCII"}));
  }

  void withoutAutoSaveTheFileIsNotTouched() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n.log=Binary\r\n");
    QVERIFY(!t.w->cbxLibAutoSave->isChecked());
    QCOMPARE(t.Words(), QStringList({"", "", "Binary", "", ""}));
    const QByteArray before = t.fx.ReadSettings();
    t.Select({2, 3});
    t.w->aSetExclusion->trigger();
    t.Select({3});
    t.w->aSetASCII->trigger();
    QCOMPARE(t.fx.ReadSettings(), before);
    // Save stores classified entries only: .log keeps its stored word.
    t.w->aExtLibSave->trigger();
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".txt=ASCII"}));
    // ... and the next load gives it back.
    t.w->aExtLibLoad->trigger();
    QCOMPARE(t.Words(), QStringList({"", "", "Binary", "ASCII", ""}));
  }

  // The first row's key reaches the file at once, the later ones wait and are
  // stored when the command ends: a file that turns read-only after the first
  // write fails there, and the command ends as if the second row's write had
  // failed, the rows after it keeping their words.
  void failedAutoSaveStopsAtTheFailingRow() {
    TWindow t;
    const QByteArray path = QFile::encodeName(t.fx.SettingsPath());
    // The settings file turns read-only as the second row is classified.
    int rowsShown = 0;
    connect(t.w->ExtModel(), &QAbstractItemModel::dataChanged, this, [&] {
      if (++rowsShown == 2) QVERIFY(::chmod(path.constData(), 0444) == 0);
    });
    t.Select({1, 2, 3});
    t.w->aSetBinary->trigger();
    QCOMPARE(t.Words(), QStringList({"", "Binary", "Binary", "", ""}));
    QCOMPARE(t.Library(), QStringList({".exe=Binary"}));
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Kind, TMessageKind::Error);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Text, WriteFailureText(t.fx.SettingsPath(), EACCES));
  }

  // The rows' writes go through, but the flush at the end cannot open the
  // settings folder (write and search only, no read): the command reports it
  // like a failed write. Root could open the folder, so this runs as nobody.
  void failedFinalFlushIsReported() {
    if (RunAsNobody("failedFinalFlushIsReported")) return;
    TWindow t;
    const QByteArray folder = QFile::encodeName(QFileInfo(t.fx.SettingsPath()).absolutePath());
    QVERIFY(::chmod(folder.constData(), 0300) == 0);
    t.Select({1, 2});
    t.w->aSetBinary->trigger();
    QVERIFY(::chmod(folder.constData(), 0700) == 0);
    QCOMPARE(t.Words(), QStringList({"", "Binary", "Binary", "", ""}));
    QCOMPARE(t.Library(), QStringList({".exe=Binary", ".log=Binary"}));
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Kind, TMessageKind::Error);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Text, WriteFailureText(t.fx.SettingsPath(), EACCES));
  }

  void enterOpensTheFirstFileOfTheFileList() {
    TWindow t;
    // An empty file list: nothing.
    QTest::keyClick(t.w->lstExt, Qt::Key_Return);
    QVERIFY(t.fx.Launcher.Calls.empty());
    t.w->lstExt->selectRow(3);  // .txt: sub/c.txt, d.TXT in walk order
    QCOMPARE(t.w->SubModel()->rowCount(), 2);
    t.w->lstSub->selectRow(1);
    QTest::keyClick(t.w->lstExt, Qt::Key_Enter);
    QCOMPARE(t.w->lstSub->selectionModel()->selectedRows().value(0).row(), 0);
    QCOMPARE(t.fx.Launcher.Calls.size(), size_t(1));
    QCOMPARE(t.fx.Launcher.Calls[0].Role, TProgramRole::TextEditor);
    QCOMPARE(t.fx.Launcher.Calls[0].Target, t.w->SubModel()->File(0)->FullPath());
    QCOMPARE(t.Words(), kNoWords);
  }

  void libraryCommandsBeforeTheFirstRunOnlyAsk() {
    TWindowFixture fx;
    fx.WriteSettings("[EXTLIB]\r\n.txt=ASCII\r\n");
    auto w = fx.MakeWindow();
    const QByteArray before = fx.ReadSettings();
    w->aExtLibSave->trigger();
    w->aExtLibLoad->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 2);
    for (const TShownMessage& shown : fx.Messages.Shown) {
      QCOMPARE(shown.Message.Kind, TMessageKind::Confirmation);
      QCOMPARE(shown.Message.Text, QStringLiteral("확장자 분석을 실행 하십시오."));
    }
    QCOMPARE(fx.ReadSettings(), before);
  }

  void loadAppliesStoredWordsAsRead() {
    // Auto-load off: the words come only with Load Ext Lib.
    TWindow t(
        "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=1\r\n[EXTLIB]\r\n=ASCII\r\n.TXT=Binary\r\n"
        ".log=\r\n.zip=Text\r\n");
    QCOMPARE(t.Words(), kNoWords);
    t.Select({2});
    t.w->aSetIGNORE->trigger();  // .log: a word the user set since the run
    const QByteArray before = t.fx.ReadSettings();
    QTest::mouseClick(t.w->btnLoadLib, Qt::LeftButton);
    QCOMPARE(t.Words(), QStringList({"", "", "Ignore", "Binary", "Text"}));
    QCOMPARE(t.fx.ReadSettings(), before);  // loading writes nothing
    QVERIFY(t.fx.Messages.Shown.isEmpty());
    // With auto-load the next run gets the same words at once.
    t.w->cbxlibAutoLoad->setChecked(true);
    t.w->aFindExt->trigger();
    QCOMPARE(t.Words(), QStringList({"", "", "Ignore", "Binary", "Text"}));
  }

  void saveAfterAnEmptyFolderWritesNothing() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.MakeDir("empty"));
    w->aFindExt->trigger();
    const QByteArray before = fx.ReadSettings();
    w->aExtLibSave->trigger();
    w->aExtLibLoad->trigger();
    QCOMPARE(fx.ReadSettings(), before);
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void showFileTypeFindsTheRowByItsExactExtension() {
    TWindow t;
    t.w->ShowFileType(".TXT", "Binary");  // no row is spelt so
    t.w->ShowFileType(".log", "Ignore");
    t.w->ShowFileType(".nothere", "ASCII");
    QCOMPARE(t.Words(), QStringList({"", "", "Ignore", "", ""}));
  }
};

EXTSCAN_TEST_MAIN(TestClassify)
#include "ClassifyTests.moc"

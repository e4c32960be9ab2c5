// The context menus of the two lists: opened by right click, the Menu key
// and Shift+F10, driven from the keyboard, their items and accessible names,
// and the copy commands (menu and Ctrl+C) with the text they put on the
// clipboard.
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/MenuHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Compared whole with both the captions and the accessible names of mnuExt, so the order counts: a
// command added, renamed or moved there has to change here too.
const QStringList kExtMenu = {"Suggest Types", "ASCII",      "Binary",     "Ignore",
                              "Exclusion",     "Copy",       "Sort by",    "Chart",
                              "Save Scan…",    "Open Scan…", "Compare with Scan…"};
const QStringList kSubMenu = {"Notepad", "연결프로그램", "Folder열기", "Copy Path", "Sort by",
                               "Exclude This Folder"};

// A shown, active window after a run over the small tree ("", .gz,
// .profile, .txt), the extension list focused.
struct TShownWindow {
  // Declared before w, so that w is destroyed first, while the fakes it was made with still exist.
  TWindowFixture fx;
  std::unique_ptr<TExtViewForm> w;
  TShownWindow() {
    w = ShowAnalysed(fx, MakeSmallTree);
    w->lstExt->setFocus();
  }
  // Runs before the members go, also when a failed check leaves the test early, so no menu is
  // still open when its window is destroyed.
  ~TShownWindow() {
    if (QMenu* menu = OpenMenu()) menu->close();
  }
  // Adds the rows one by one to an emptied selection, then makes the first one named the current
  // row; NoUpdate keeps that last step from changing the selection. Select({3, 0}) leaves rows 0
  // and 3 selected and row 3 current. The list must not be empty, since its first element is read.
  void Select(std::initializer_list<int> rows) {
    w->lstExt->clearSelection();
    for (int row : rows)
      w->lstExt->selectionModel()->select(w->ExtModel()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->lstExt->selectionModel()->setCurrentIndex(w->ExtModel()->index(*rows.begin(), 0),
                                                 QItemSelectionModel::NoUpdate);
  }
  QStringList Words() const { return Column(w->ExtModel(), TExtListModel::ColFileType); }
};

}  // namespace

// Each test builds its own fixture and window, so no selection, file type or recorded copy carries
// over to the next.
class TestContextMenu : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  // Runs after each test and each data row, failed ones included. By then the test's own window is
  // gone; an override cursor still set here means some command did not restore it.
  void cleanup() {
    if (QMenu* menu = OpenMenu()) menu->close();
    QVERIFY(!QApplication::overrideCursor());
  }

  // The number picks the case in the switch of the test below; 3 takes the default branch.
  void extMenuOpensFromEveryWayAndListsItsCommands_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Menu key") << 0;
    QTest::newRow("Shift+F10") << 1;
    QTest::newRow("right click") << 2;
    QTest::newRow("the platform's keyboard request") << 3;
  }
  void extMenuOpensFromEveryWayAndListsItsCommands() {
    QFETCH(int, way);
    TShownWindow t;
    t.Select({2});
    const QRect row = t.w->lstExt->visualRect(t.w->ExtModel()->index(2, 0));
    switch (way) {
      case 0:
        QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
        break;
      case 1:
        QTest::keyClick(t.w->lstExt, Qt::Key_F10, Qt::ShiftModifier);
        break;
      // Sent to the viewport, because the row's rectangle is in viewport coordinates. The global
      // position has to name the same point, as the menu is expected there.
      case 2: {
        QContextMenuEvent click(QContextMenuEvent::Mouse, row.center(),
                                t.w->lstExt->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(t.w->lstExt->viewport(), &click);
        break;
      }
      // Both positions are 0,0, far from row 2: the menu can only land at the row if the position
      // in a keyboard request is ignored in favour of the current row.
      default: {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
        QApplication::sendEvent(t.w->lstExt, &request);
        break;
      }
    }
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QCOMPARE(menu, t.w->mnuExt);
    QCOMPARE(MenuCaptions(menu), kExtMenu);
    QCOMPARE(MenuAccessibleNames(menu), kExtMenu);
    // A keyboard request opens it at the current row; a click at the pointer.
    const QPoint expected =
        t.w->lstExt->viewport()->mapToGlobal(way == 2 ? row.center() : row.bottomLeft());
    // The tolerance is for x and y together: 1 off in each passes, 2 off in one and 1 in the other
    // does not.
    QVERIFY2((menu->pos() - expected).manhattanLength() <= 2,
             qPrintable(QStringLiteral("menu at %1,%2").arg(menu->x()).arg(menu->y())));
    // A second request while it is open opens nothing more.
    QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
    QCOMPARE(OpenMenu(), menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!OpenMenu());
    // Opening the menu and leaving it with Escape has classified nothing.
    QCOMPARE(t.Words(), QStringList({"", "", "", ""}));
  }

  void classifyingFromTheMenuWithTheKeyboard() {
    TShownWindow t;
    t.Select({1, 3});
    QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
    QVERIFY(OpenMenu());
    QVERIFY(ChooseByKeys(OpenMenu(), "Binary"));
    QVERIFY(!OpenMenu());
    QCOMPARE(t.Words(), QStringList({"", "Binary", "", "Binary"}));
    // No new Select: the second command relies on rows 1 and 3 still being selected after the
    // first. Exclusion takes the word away again, so both go back to empty.
    QTest::keyClick(t.w->lstExt, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(ChooseByKeys(OpenMenu(), "Exclusion"));
    QCOMPARE(t.Words(), QStringList({"", "", "", ""}));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void copyPutsTheSelectedRowsAsATable() {
    TShownWindow t;
    t.Select({3});
    t.w->aSetASCII->trigger();
    // Rows in list order, whatever order they were selected in.
    t.Select({3, 0});
    QTest::keyClick(t.w->lstExt, Qt::Key_C, Qt::ControlModifier);
    // The empty extension makes its line start with a tab, and its missing type leaves two tabs in
    // a row, so every line keeps five cells. There is no line break after the last row. The shares
    // are of the whole result, not of the copied rows: 0.2 and 1.2 do not add up to 100.
    const QString table =
        "File Extension\tFile Count\tAll File Size\tFileType\tShare\n"
        "\t1\t7 Byte\t\t0.2 %\n"
        ".txt\t3\t35 Byte\tASCII\t1.2 %";
    QCOMPARE(t.fx.Clipboard.Texts, QStringList({table}));
    // The same from the menu.
    QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
    QVERIFY(ChooseByKeys(OpenMenu(), "Copy"));
    QCOMPARE(t.fx.Clipboard.Texts, QStringList({table, table}));
    // Nothing selected: the clipboard is left alone.
    t.w->lstExt->clearSelection();
    // Both the key and the action itself are tried; the count stays at the two copies made above.
    QTest::keyClick(t.w->lstExt, Qt::Key_C, Qt::ControlModifier);
    t.w->aCopyExt->trigger();
    QCOMPARE(t.fx.Clipboard.Texts.size(), 2);
    // Ctrl+C in the file list copies no table.
    t.Select({1});
    // The extension row stays selected and only the focus moves, so this shows that the focus
    // decides what Ctrl+C copies.
    t.w->lstSub->setFocus();
    QTest::keyClick(t.w->lstSub, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(t.fx.Clipboard.Texts.size(), 2);
  }

  void aWordWithATabKeepsTheTableInShape() {
    TShownWindow t;
    t.w->DsInfo->Items(1)->FileType = "Bin\tary";
    t.Select({1});
    t.w->aCopyExt->trigger();
    // The tab inside the word comes out as a blank; left in, it would give this line six cells
    // under five headings. value() yields an empty string when there is no such line, so a missing
    // copy fails the comparison instead of reading out of range.
    QCOMPARE(t.fx.Clipboard.Texts.value(0).split('\n').value(1),
             QStringLiteral(".gz\t1\t2.9 KB\tBin ary\t98.6 %"));
  }

  void fileMenuRunsTheFileActionsAndCopiesThePath() {
    TShownWindow t;
    t.Select({3});  // .txt: a.txt, b.TXT, sub/c.txt in walk order
    t.w->lstSub->selectRow(1);
    t.w->lstSub->setFocus();
    const std::string path = t.w->SubModel()->File(1)->FullPath();
    QTest::keyClick(t.w->lstSub, Qt::Key_Menu);
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QCOMPARE(menu, t.w->mnuSub);
    QCOMPARE(MenuCaptions(menu), kSubMenu);
    QCOMPARE(MenuAccessibleNames(menu), kSubMenu);
    QVERIFY(ChooseByKeys(menu, "연결프로그램"));
    QVERIFY(t.fx.Launcher.Calls ==
            std::vector<TRecordingLauncher::TCall>({{TProgramRole::FileDefault, path}}));
    QTest::keyClick(t.w->lstSub, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(ChooseByKeys(OpenMenu(), "Copy Path"));
    QTest::keyClick(t.w->lstSub, Qt::Key_C, Qt::ControlModifier);
    // The visible form can stand for the real path here because nothing in this path needs
    // escaping; copyPathCopiesTheRealPath covers the names where the two differ.
    const QString shown = DisplayName(path);
    QCOMPARE(t.fx.Clipboard.Texts, QStringList({shown, shown}));
    // No file selected: nothing is copied.
    t.w->lstSub->clearSelection();
    t.w->aCopyPath->trigger();
    QCOMPARE(t.fx.Clipboard.Texts.size(), 2);
  }

  // Copy Path copies the real path, not the list's visible form: as plain
  // text where the name is its own text, and always as a uri-list.
  void copyPathCopiesTheRealPath_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QByteArray>("uriName");
    QTest::newRow("backslash") << QByteArray("back\\slash.txt") << true
                               << QByteArray("back%5Cslash.txt");
    QTest::newRow("newline") << QByteArray("two\nlines.txt") << false
                             << QByteArray("two%0Alines.txt");
    // The escape \xff ends at the dot, which is no hex digit; a letter from a to f there would be
    // read as part of it. The byte is not valid UTF-8, so no plain text can stand for this name.
    QTest::newRow("invalid UTF-8") << QByteArray("bad\xff.txt") << false
                                   << QByteArray("bad%FF.txt");
    // Each Hangul syllable is three bytes in UTF-8 and so three escapes, with %20 for the blank
    // between them.
    QTest::newRow("blank and Hangul") << QByteArray("한 글.txt") << true
                                      << QByteArray("%ED%95%9C%20%EA%B8%80.txt");
  }
  void copyPathCopiesTheRealPath() {
    QFETCH(QByteArray, name);
    QFETCH(bool, plain);
    QFETCH(QByteArray, uriName);
    TWindowFixture fx;
    const QByteArray root = QFile::encodeName(fx.Root());
    const QByteArray path = root + "/" + name;
    {
      // Created through the system call with the raw bytes, so that a name that is not valid UTF-8
      // reaches the disk unchanged.
      const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(w->DsInfo->IndexOf(".txt"));
    QCOMPARE(w->SubModel()->rowCount(), 1);
    w->lstSub->selectRow(0);
    w->aCopyPath->trigger();
    QCOMPARE(fx.Clipboard.Copies.size(), size_t(1));
    const TClipboardData& copy = fx.Clipboard.Copies[0];
    // Without a faithful text the entry is absent, not an empty string.
    QCOMPARE(copy.Text.has_value(), plain);
    if (plain) QCOMPARE(copy.Text->toUtf8(), path);
    // The folder part percent-encoded the same way, whatever the temp folder is.
    QVERIFY(root.startsWith('/'));
    QVERIFY(copy.UriList.endsWith("/" + uriName + "\r\n"));
    QCOMPARE(QByteArray::fromPercentEncoding(copy.UriList.chopped(2).mid(7)), path);
    // Also holds for the name with a newline, which must not split the entry in two.
    QCOMPARE(copy.UriList.count("\r\n"), 1);
  }

  void copyPathOfSeveralFilesIsOneALine() {
    TShownWindow t;
    t.Select({3});  // .txt: a.txt, b.TXT, sub/c.txt
    t.w->lstSub->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t.w->lstSub->selectAll();
    t.w->aCopyPath->trigger();
    QStringList paths;
    QByteArray uris;
    for (int row = 0; row < 3; ++row) {
      const std::string path = t.w->SubModel()->File(row)->FullPath();
      paths << QString::fromStdString(path);
      // The slash is exempt from the encoding, or the separators would become %2F. Every URI ends
      // in a line break, the last one too, while the plain paths are only joined: three files give
      // three breaks here and two there.
      uris += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    }
    QCOMPARE(t.fx.Clipboard.Texts, QStringList({paths.join('\n')}));
    QCOMPARE(t.fx.Clipboard.UriLists, QList<QByteArray>({uris}));
  }

  // Copy (the rows) keeps the visible form: a table of text.
  void copyKeepsTheVisibleForm() {
    TWindowFixture fx;
    const QByteArray root = QFile::encodeName(fx.Root());
    {
      const int fd = ::open((root + "/a.b\\c").constData(), O_CREAT | O_WRONLY, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(w->DsInfo->IndexOf(".b\\c"));
    w->aCopyExt->trigger();
    QCOMPARE(fx.Clipboard.Texts.size(), 1);
    // The literal stands for .b\\c with two backslashes, the visible form of the single one in the
    // file name.
    QVERIFY(fx.Clipboard.Texts[0].split('\n').value(1).startsWith(".b\\\\c\t1\t"));
    // One copy was made, and its uri-list is empty: rows go out as text only.
    QCOMPARE(fx.Clipboard.UriLists, QList<QByteArray>({QByteArray()}));
  }

  void menuCommandsAreOffWhileLongWorkRuns() {
    TWindowFixture fx;
    MakeSmallTree(fx);
    TBlockingScan scan;
    fx.Scan = scan.Function();
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    QStringList enabled;
    RunWithHeldScan(*w, scan, [&] {
      // Collects the captions of commands still enabled, so that a failure names them. Separators
      // are no commands and are passed over.
      for (QMenu* menu : {w->mnuExt, w->mnuSub})
        for (QAction* action : menu->actions())
          if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
      // Lets the held scan finish; without it the analysis would stay blocked.
      scan.Release = true;
    });
    QCOMPARE(enabled, QStringList());
    // Once the run is over the copy commands are back on.
    QVERIFY(w->aCopyExt->isEnabled() && w->aCopyPath->isEnabled());
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
EXTSCAN_TEST_MAIN(TestContextMenu)
#include "ContextMenuTests.moc"

// The folders a scan could not read: the summary line that counts them, the
// list of them from a double click on that line and from Memo1's context
// menu, and how the next run forgets them.
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/Strings.h"
#include "ui/support/AsNobody.h"
#include "ui/support/Fakes.h"
#include "ui/support/SuggestHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// The point in Memo1's viewport where its line (block) is shown, scrolled
// into view first.
QPoint LinePoint(TExtViewForm& w, int line) {
  QTextCursor cursor(w.Memo1->document()->findBlockByNumber(line));
  w.Memo1->setTextCursor(cursor);
  w.Memo1->ensureCursorVisible();
  return w.Memo1->cursorRect(cursor).center() + QPoint(4, 0);
}

// The first line the summary shows.
QTextBlock Memo1TopBlock(TExtViewForm& w) {
  return w.Memo1->cursorForPosition(QPoint(4, 4)).block();
}

void DoubleClickLine(TExtViewForm& w, int line) {
  QTest::mouseDClick(w.Memo1->viewport(), Qt::LeftButton, {}, LinePoint(w, line));
}

// Opens Memo1's context menu over the line as a right click would and
// returns it (it closes and deletes itself).
QMenu* OpenMemoMenu(TExtViewForm& w, int line) {
  const QPoint at = LinePoint(w, line);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.Memo1->viewport()->mapToGlobal(at));
  QApplication::sendEvent(w.Memo1->viewport(), &event);
  return w.Memo1->findChild<QMenu*>(QStringLiteral("Memo1Menu"));
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QList<QStringList> Sorted(QList<QStringList> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

class TestUnreadable : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  // A real scan over two folders the user may not read, one of them with a
  // name that is not UTF-8. Root reads every folder, so this runs as nobody.
  void refusedFoldersAreCountedAndListed() {
    if (RunAsNobody("refusedFoldersAreCountedAndListed")) return;
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    fx.MakeFile("locked/inner/x.txt", 1);
    fx.MakeFile("open/y.dat", 2);
    const QByteArray root = QFile::encodeName(fx.Root());
    const QByteArray locked = root + "/locked";
    const QByteArray bad = root + "/bad\xff";
    QVERIFY(::mkdir(bad.constData(), 0700) == 0);
    QVERIFY(::chmod(locked.constData(), 0) == 0);
    QVERIFY(::chmod(bad.constData(), 0) == 0);
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(!w->aShowUnreadableFolders->isEnabled());
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();

    QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[5], QStringLiteral("읽을 수 없는 폴더:        2개"));
    QCOMPARE(w->ExtModel()->rowCount(), 2);  // .dat and .txt: the rest is behind the refusals
    QVERIFY(w->aShowUnreadableFolders->isEnabled());

    // A double click elsewhere in the summary lists nothing.
    DoubleClickLine(*w, 2);
    QVERIFY(fx.Lists.Shown.isEmpty());
    DoubleClickLine(*w, 5);
    QCOMPARE(fx.Lists.Shown.size(), 1);
    const TListRequest list = fx.Lists.Shown[0];  // a copy: Shown grows below
    QCOMPARE(list.Title, QStringLiteral("Unreadable Folders"));
    QCOMPARE(list.Heading,
             QStringLiteral("다음 폴더는 읽을 수 없어 그 안의 파일이 결과에 없습니다."));
    QCOMPARE(list.Columns, QStringList({"Folder", "Reason"}));
    QCOMPARE(list.ListName, QStringLiteral("읽을 수 없는 폴더 목록"));
    QVERIFY(!list.ListDescription.isEmpty());
    QCOMPARE(Sorted(list.Rows), Sorted({{fx.Root() + "/bad\\xFF", Reason(EACCES)},
                                        {fx.Root() + "/locked", Reason(EACCES)}}));
    QVERIFY(!fx.Lists.WaitCursorShown[0]);

    // The context menu: the editor's own entries and the list.
    QMenu* menu = OpenMemoMenu(*w, 0);
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(w->aShowUnreadableFolders));
    QVERIFY(menu->actions().size() > 2);  // Copy, Select All ...
    QCOMPARE(w->aShowUnreadableFolders->text(), QStringLiteral("Unreadable Folders"));
    w->aShowUnreadableFolders->trigger();
    menu->close();
    QCOMPARE(fx.Lists.Shown.size(), 2);
    QCOMPARE(fx.Lists.Shown[1].Rows, list.Rows);

    // The next run reads everything: no sixth line, and the old line lists
    // nothing any more (its folders belonged to the result that is gone).
    QVERIFY(::chmod(locked.constData(), 0700) == 0);
    QVERIFY(::chmod(bad.constData(), 0700) == 0);
    w->aFindExt->trigger();
    lines = MemoLines(*w);
    QCOMPARE(lines.size(), 11);
    QVERIFY(lines[10].startsWith(QStringLiteral("소요시간은")));
    QVERIFY(!w->aShowUnreadableFolders->isEnabled());
    DoubleClickLine(*w, 5);
    menu = OpenMemoMenu(*w, 5);
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(w->aShowUnreadableFolders));
    menu->close();
    w->aShowUnreadableFolders->trigger();
    QCOMPARE(fx.Lists.Shown.size(), 2);
  }

  // A folder the user may list but not search (r--): its files are in the
  // result with their sizes unknown, the sixth line counts the folder (and
  // its subfolder, which cannot be opened), the list says why for each, and
  // Suggest Types says that the sizes are unknown instead of calling the
  // 5,000-byte file one without content.
  void aFolderListedButNotSearchedIsCountedWithItsReason() {
    if (RunAsNobody("aFolderListedButNotSearchedIsCountedWithItsReason")) return;
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    fx.MakeFile("names/report.dat", 5000);
    fx.MakeFile("names/inner/deep.txt", 1);
    const QByteArray names = QFile::encodeName(fx.Root()) + "/names";
    QVERIFY(::chmod(names.constData(), 0444) == 0);
    QList<QStringList> reasons;
    fx.SuggestPreview = [&](TSuggestDialog& dialog) {
      for (const TPreviewRow& row : Rows(dialog)) reasons.append({row.Ext, row.Reason});
      return false;
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();

    const QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[2], QStringLiteral("총 파일의 갯수:        2개"));
    QCOMPARE(lines[5], QStringLiteral("읽을 수 없는 폴더:        2개"));
    w->aShowUnreadableFolders->trigger();
    QCOMPARE(fx.Lists.Shown.size(), 1);
    QCOMPARE(fx.Lists.Shown[0].Heading,
             QStringLiteral("다음 폴더는 읽을 수 없어 그 안의 파일이 결과에 없습니다.\n"
                            "이름만 읽은 폴더의 파일은 크기 0으로 결과에 있습니다."));
    QCOMPARE(fx.Lists.Shown[0].Rows,
             QList<QStringList>(
                 {{fx.Root() + "/names",
                   QStringLiteral("파일 이름만 읽음, 크기를 읽을 수 없음: ") + Reason(EACCES)},
                  {fx.Root() + "/names/inner", Reason(EACCES)}}));

    w->aSuggestTypes->trigger();
    QCOMPARE(reasons, QList<QStringList>({{".dat", "no readable sample: 1 file of size unknown"},
                                          {".txt", "1 of 1 sample text"}}));
  }

  // Shift+F10 opens the summary's context menu from the keyboard, as the
  // Menu key does, below the text cursor and with the list among its
  // commands; F10 with other modifiers does not.
  void theSummaryMenuOpensWithShiftF10() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    fx.Scan = [](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      catalogue.Scan(folder, options);
      catalogue.AddUnreadable(folder + "/locked", EACCES);
    };
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QCOMPARE(MemoLines(*w).size(), 6);
    w->Memo1->setFocus();
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::ControlModifier | Qt::ShiftModifier,
          Qt::AltModifier | Qt::ShiftModifier}) {
      QTest::keyClick(w->Memo1, Qt::Key_F10, mods);
      QVERIFY(!w->Memo1->findChild<QMenu*>(QStringLiteral("Memo1Menu")));
    }
    LinePoint(*w, 5);  // the text cursor on the sixth line
    QTest::keyClick(w->Memo1, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = w->Memo1->findChild<QMenu*>(QStringLiteral("Memo1Menu"));
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QVERIFY(menu->actions().contains(w->aShowUnreadableFolders));
    QVERIFY(w->aShowUnreadableFolders->isEnabled());
    const QPoint below = w->Memo1->viewport()->mapToGlobal(w->Memo1->cursorRect().bottomLeft());
    QVERIFY2((menu->pos() - below).manhattanLength() <= 2,
             qPrintable(QStringLiteral("menu at %1,%2, cursor at %3,%4")
                            .arg(menu->pos().x())
                            .arg(menu->pos().y())
                            .arg(below.x())
                            .arg(below.y())));
    menu->close();
  }

  // More folders than the catalogue keeps: the line counts all of them, the
  // list shows the kept ones and says so; names in their visible form, each
  // with its own reason. The window walks into other mounts.
  void manyRefusedFoldersShowTheFirstOfAll() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    bool oneFileSystem = true;
    fx.Scan = [&](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      oneFileSystem = options.OneFileSystem;
      catalogue.Scan(folder, options);
      // Met in descending order; the list shows the first 1,000 met
      // (d1233 down to d234) sorted by path.
      for (int i = 1233; i >= 0; --i)
        catalogue.AddUnreadable(folder + "/d" + std::to_string(i), EACCES);
      catalogue.AddUnreadable(folder + "/bad\xff\nname", EIO);
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QVERIFY(!oneFileSystem);
    const QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[5], QStringLiteral("읽을 수 없는 폴더:    1,235개"));
    w->aShowUnreadableFolders->trigger();
    QCOMPARE(fx.Lists.Shown.size(), 1);
    const TListRequest& list = fx.Lists.Shown[0];
    QCOMPARE(list.Heading,
             QStringLiteral("다음 폴더는 읽을 수 없어 그 안의 파일이 결과에 없습니다. "
                            "읽을 수 없는 폴더 1,235개 중 처음 1,000개입니다."));
    QCOMPARE(list.Rows.size(), 1000);
    QCOMPARE(list.Rows[0], QStringList({fx.Root() + "/d1000", Reason(EACCES)}));
    QCOMPARE(list.Rows[1], QStringList({fx.Root() + "/d1001", Reason(EACCES)}));
    QCOMPARE(list.Rows[234], QStringList({fx.Root() + "/d234", Reason(EACCES)}));
    QCOMPARE(list.Rows[999], QStringList({fx.Root() + "/d999", Reason(EACCES)}));
    // The raw paths beside the rows, in byte order, for the copy.
    QCOMPARE(list.Paths.size(), size_t(1000));
    QVERIFY(std::is_sorted(list.Paths.begin(), list.Paths.end()));
    QCOMPARE(QString::fromStdString(list.Paths[0]), fx.Root() + "/d1000");
    QCOMPARE(list.Clipboard, static_cast<IClipboard*>(&fx.Clipboard));
  }

  // Six summary lines do not push the first ("대상폴더") out of view at the
  // window's default size, in the first run as in a later one.
  void theSummarysFirstLineStaysInView() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    fx.Scan = [](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      catalogue.Scan(folder, options);
      catalogue.AddUnreadable(folder + "/locked", EACCES);
    };
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    for (int run = 0; run < 2; ++run) {
      w->aFindExt->trigger();
      QCoreApplication::processEvents();
      const QStringList lines = MemoLines(*w);
      QCOMPARE(lines.size(), 6 * (run + 1));
      const QTextBlock top = Memo1TopBlock(*w);
      QCOMPARE(top.blockNumber(), 6 * run);
      QVERIFY2(top.text().startsWith(QStringLiteral("대상폴더:")), qPrintable(top.text()));
    }
  }

  // During a scan the list cannot be opened: the action is off like every
  // other command, and its handler does nothing.
  void theListIsOffDuringAScan() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    // Files the folder and notes a refused folder, then holds the run.
    TBlockingScan scan;
    fx.Scan = [&scan](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      catalogue.Scan(folder);
      catalogue.AddUnreadable(folder + "/x", EACCES);
      scan.Started = true;
      while (!scan.Release && !options.Cancel->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    RunWithHeldScan(*w, scan, [&] { scan.Release = true; });
    QVERIFY(w->aShowUnreadableFolders->isEnabled());
    scan.Started = false;
    scan.Release = false;
    bool enabledDuring = true;
    RunWithHeldScan(*w, scan, [&] {
      enabledDuring = w->aShowUnreadableFolders->isEnabled();
      w->aShowUnreadableFoldersExecute();  // called directly: does nothing either
      scan.Release = true;
    });
    QVERIFY(!enabledDuring);
    QCOMPARE(fx.Lists.Shown.size(), 0);
    QVERIFY(w->aShowUnreadableFolders->isEnabled());
    QCOMPARE(MemoLines(*w).size(), 12);
  }
};

EXTSCAN_TEST_MAIN(TestUnreadable)
#include "UnreadableTests.moc"

// The exclusion commands of the window: the Exclusions dialog's settings
// kept in the settings file and given back to it, a scan leaving out what
// they match with the summary line and the list of matched patterns, and
// "Exclude This Folder" with its offer to analyse again.
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextBlock>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "common/WriteText.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

const QString kCacheTag = QStringLiteral("CACHEDIR.TAG");

void MakeTree(TWindowFixture& fx) {
  fx.MakeFile("a.txt", 3);
  fx.MakeFile("b.o", 2);
  fx.MakeFile("node_modules/x.js", 1);
  fx.MakeFile("sub/node_modules/y.js", 1);
  fx.MakeFile("sub/deep/f.txt", 4);
  fx.MakeFile("sub/star*dir/g.txt", 5);
  fx.MakeDir("cache");
  WriteText(fx.Root() + "/cache/" + kCacheTag, "Signature: 8a477f597d28d172789f06886806bc55\n");
  fx.MakeFile("cache/c.dat", 6);
}

std::unique_ptr<TExtViewForm> Run(TWindowFixture& fx) {
  auto w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  return w;
}

// The row of the file list that shows the path below the root.
int FileRow(const TExtViewForm& w, const QString& relative, const QString& root) {
  for (int row = 0; row < w.SubModel()->rowCount(); ++row)
    if (QString::fromStdString(w.SubModel()->File(row)->FullPath()) == root + "/" + relative)
      return row;
  return -1;
}

QMenu* OpenMemoMenu(TExtViewForm& w) {
  const QPoint at(5, 5);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.Memo1->viewport()->mapToGlobal(at));
  QApplication::sendEvent(w.Memo1->viewport(), &event);
  return w.Memo1->findChild<QMenu*>(QStringLiteral("Memo1Menu"));
}

QPoint LinePoint(TExtViewForm& w, int line) {
  QTextCursor cursor(w.Memo1->document()->findBlockByNumber(line));
  w.Memo1->setTextCursor(cursor);
  w.Memo1->ensureCursorVisible();
  return w.Memo1->cursorRect(cursor).center() + QPoint(4, 0);
}

}  // namespace

class TestExclusions : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  // OK in the dialog writes the settings; the next opening shows them; the
  // other lines of an older settings file stay; Cancel writes nothing.
  void dialogSettingsRoundTrip() {
    TWindowFixture fx;
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n.txt=ASCII\r\n");
    auto w = fx.MakeWindow();
    QMenu* menu = OpenMemoMenu(*w);
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(w->aExclusions));
    QCOMPARE(w->aExclusions->text(), QStringLiteral("Exclusions…"));
    menu->close();

    fx.Exclusions.Answer = TExcludeSettings{{"node_modules", "*.o", "/build/"}, true};
    w->aExclusions->trigger();
    QCOMPARE(fx.Exclusions.Shown.size(), size_t{1});
    QCOMPARE(fx.Exclusions.Shown[0], TExcludeSettings{});  // an older file: nothing yet
    const QByteArray text = fx.ReadSettings();
    QVERIFY2(text.startsWith("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n"), text);
    QVERIFY2(text.contains("EXCLUDECACHES=1\r\n"), text);
    QVERIFY2(text.contains("[EXTLIB]\r\n.txt=ASCII\r\n"), text);
    QVERIFY2(text.contains("[EXCLUDE]\r\n1=node_modules\r\n2=*.o\r\n3=/build/\r\n"), text);

    fx.Exclusions.Answer.reset();  // Cancel
    w->aExclusions->trigger();
    QCOMPARE(fx.Exclusions.Shown.size(), size_t{2});
    QCOMPARE(fx.Exclusions.Shown[1], (TExcludeSettings{{"node_modules", "*.o", "/build/"}, true}));
    QCOMPARE(fx.ReadSettings(), text);

    // A shorter list reads back as itself.
    fx.Exclusions.Answer = TExcludeSettings{{"*.tmp"}, false};
    w->aExclusions->trigger();
    fx.Exclusions.Answer.reset();
    w->aExclusions->trigger();
    QCOMPARE(fx.Exclusions.Shown.back(), (TExcludeSettings{{"*.tmp"}, false}));
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  // A scan with the stored patterns and the cache option leaves out what
  // they match; the summary counts it, and its line lists the patterns.
  void scanLeavesOutAndListsThePatterns() {
    TWindowFixture fx;
    MakeTree(fx);
    fx.WriteSettings("[EXCLUDE]\r\n1=node_modules\r\n2=*.o\r\n3=*.zip\r\n[GENERAL]\r\n"
                     "EXCLUDECACHES=1\r\n");
    auto w = Run(fx);
    QCOMPARE(Column(w->ExtModel(), 0), QStringList({".txt"}));
    QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[5], QStringLiteral("제외된 항목: 폴더 3개, 파일 1개"));
    QVERIFY(w->aShowExclusions->isEnabled());

    QTest::mouseDClick(w->Memo1->viewport(), Qt::LeftButton, {}, LinePoint(*w, 2));
    QVERIFY(fx.Lists.Shown.isEmpty());  // another line lists nothing
    QTest::mouseDClick(w->Memo1->viewport(), Qt::LeftButton, {}, LinePoint(*w, 5));
    QCOMPARE(fx.Lists.Shown.size(), 1);
    const TListRequest list = fx.Lists.Shown[0];
    QCOMPARE(list.Title, QStringLiteral("Excluded Items"));
    QCOMPARE(list.Columns, QStringList({"Pattern", "Folders", "Files"}));
    QCOMPARE(list.Rows, (QList<QStringList>{{"node_modules", "2", "0"},
                                            {"*.o", "0", "1"},
                                            {"캐시 폴더 (CACHEDIR.TAG)", "1", "0"}}));
    QVERIFY(!list.ListName.isEmpty());
    QMenu* menu = OpenMemoMenu(*w);
    QVERIFY(menu->actions().contains(w->aShowExclusions));
    menu->close();

    // A run that leaves nothing out has no such line, and no list.
    fx.WriteSettings("");
    w->aFindExt->trigger();
    lines = MemoLines(*w);
    QCOMPARE(lines.size(), 11);  // the second run's five lines, none about exclusions
    QVERIFY(!lines.mid(6).join('\n').contains(QStringLiteral("제외된 항목")));
    QVERIFY(!w->aShowExclusions->isEnabled());
    QTest::mouseDClick(w->Memo1->viewport(), Qt::LeftButton, {}, LinePoint(*w, 5));
    QCOMPARE(fx.Lists.Shown.size(), 1);
  }

  // A saved scan opened in place of an analysis: its own left-out entries
  // (ncdu names no pattern) are counted, the analysis's are forgotten.
  void openedScanCountsItsOwnLeftOutEntries() {
    TWindowFixture fx;
    MakeTree(fx);
    fx.WriteSettings("[EXCLUDE]\r\n1=*.o\r\n");
    auto w = Run(fx);
    QCOMPARE(MemoLines(*w).value(5), QStringLiteral("제외된 항목: 폴더 0개, 파일 1개"));
    const QString file = fx.Root() + "/saved.json";
    WriteText(file, "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1700000000},\n"
                    "[{\"name\":\"/nowhere/data\"},{\"name\":\"a.txt\",\"asize\":3},\n"
                    "{\"name\":\"node_modules\",\"excluded\":\"pattern\"},\n"
                    "[{\"name\":\"sub\"},{\"name\":\".git\",\"excluded\":\"pattern\"},"
                    "{\"name\":\"x.tmp\",\"excluded\":\"pattern\"}]]]\n");
    fx.OpenDialog.Answer = file;
    w->aOpenScan->trigger();
    QVERIFY2(fx.Messages.Shown.isEmpty(), qPrintable(fx.Messages.Shown.value(0).Message.Text));
    const QStringList lines = MemoLines(*w);
    // An excluded entry of ncdu's export does not say whether it is a folder.
    QVERIFY2(lines.contains(QStringLiteral("제외된 항목: 폴더 0개, 파일 3개")), qPrintable(lines.join('\n')));
    QCOMPARE(lines.count(QStringLiteral("제외된 항목: 폴더 0개, 파일 1개")), 1);
    QVERIFY(w->aShowExclusions->isEnabled());
    w->aShowExclusions->trigger();
    QCOMPARE(fx.Lists.Shown.size(), 1);
    QCOMPARE(fx.Lists.Shown[0].Rows,
             (QList<QStringList>{{"(not named in the saved scan)", "0", "3"}}));
  }

  // A pattern the settings file holds that is not valid: named, and no run.
  void invalidStoredPatternStopsTheRun() {
    TWindowFixture fx;
    MakeTree(fx);
    fx.WriteSettings("[EXCLUDE]\r\n1=ok\r\n2=[bad\r\n");
    auto w = Run(fx);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text,
             QStringLiteral("\"[bad\": [ 가 ] 로 닫히지 않았습니다.\n설정 파일의 제외 패턴이 잘못되었습니다. "
                            "Exclusions…에서 고치십시오."));
    QVERIFY(MemoLines(*w).isEmpty());
    QVERIFY(!w->DsInfo);
  }

  // "Exclude This Folder": the selected file's folder as an anchored
  // pattern, escaped; the offer to analyse again, which runs the analysis.
  void excludeThisFolderAddsAnAnchoredPattern() {
    TWindowFixture fx;
    MakeTree(fx);
    auto w = Run(fx);
    QVERIFY(w->mnuSub->actions().contains(w->aExcludeFolder));
    w->lstExt->selectRow(w->DsInfo->IndexOf(".txt"));
    const int deep = FileRow(*w, QStringLiteral("sub/deep/f.txt"), fx.Root());
    QVERIFY(deep >= 0);
    w->lstSub->selectRow(deep);
    fx.Messages.Answer = false;  // not now
    w->aExcludeFolder->trigger();
    QCOMPARE(fx.Messages.Asked.size(), 1);
    QCOMPARE(fx.Messages.Asked[0].Message.Text,
             QStringLiteral("/sub/deep/ 패턴이 제외 목록에 있습니다. 다시 분석하시겠습니까?"));
    QVERIFY2(fx.ReadSettings().contains("[EXCLUDE]\r\n1=/sub/deep/\r\n"), fx.ReadSettings());
    QCOMPARE(MemoLines(*w).size(), 5);  // no new run

    // A folder whose name holds a wildcard is escaped; Yes analyses again.
    w->lstExt->selectRow(w->DsInfo->IndexOf(".txt"));
    w->lstSub->selectRow(FileRow(*w, QStringLiteral("sub/star*dir/g.txt"), fx.Root()));
    fx.Messages.Answer = true;
    w->aExcludeFolder->trigger();
    QCOMPARE(fx.Messages.Asked.size(), 2);
    QVERIFY2(fx.ReadSettings().contains("1=/sub/deep/\r\n2=/sub/star\\*dir/\r\n"),
             fx.ReadSettings());
    QStringList lines = MemoLines(*w);
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[10], QStringLiteral("제외된 항목: 폴더 2개, 파일 0개"));
    QCOMPARE(w->DsInfo->FileCount(), 6);  // a.txt, b.o, two .js, the cache's two files

    // A file of the chosen folder itself: that folder cannot be left out.
    w->lstExt->selectRow(w->DsInfo->IndexOf(".txt"));
    w->lstSub->selectRow(FileRow(*w, QStringLiteral("a.txt"), fx.Root()));
    fx.Messages.Answer = false;
    w->aExcludeFolder->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text,
             QStringLiteral("분석한 폴더 자체는 제외할 수 없습니다."));
    QCOMPARE(fx.Messages.Asked.size(), 2);
  }
};

EXTSCAN_TEST_MAIN(TestExclusions)
#include "ExclusionTests.moc"

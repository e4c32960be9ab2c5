// "Suggest Types" in the window: which rows it reads, the preview's rows and
// default ticks, ticking with the mouse and Space, sorting, applying through
// the classification with the auto-save read back from the settings file, a
// failed write, Cancel during the reading, no commands while it runs, and
// files that vanished since the scan. Over real scans of small trees whose
// files hold text or binary content.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "model/ListOrder.h"
#include "models/ListModels.h"
#include "models/SuggestModel.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/MenuHelpers.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Runs the Suggest Types command end to end: a tree with known content is scanned by a real
// window, samples are read, a preview is answered by the test, and the accepted words are looked
// up in the list and the settings file. TWindow ties this together by writing the tree and
// settings first, making the window in Run(), and routing each preview to the test's onPreview
// callback. THeldSuggest replaces the reading where a test must act while it is under way. The
// trigger blocks until the preview is answered, so tests act inside callbacks or timers and
// compare afterwards.
const QByteArray kText = "hello, world\nsecond line\n";
// The explicit length of 16 keeps the zero bytes, at the first of which a plain C string would
// end. The literal is split after \x7f because E is a hex digit and would otherwise be read as
// part of the escape. Repeated 8 times, it gives 128 bytes.
const QByteArray kBinary = QByteArray(
                               "\x7f"
                               "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                               16)
                               .repeated(8);

// Creates missing parent folders, so "sub/m2.dat" works on an empty root. The QFile closes when it
// goes out of scope, which puts the content on disk before a scan can look at it.
void Write(const TWindowFixture& fx, const QString& relative, const QByteArray& content) {
  const QString path = fx.Root() + "/" + relative;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

// Six groups in catalogue order: .bin (binary), .dat (one text, one binary
// file), .emp (empty files only), .log (text; the library says "Binary"),
// .txt (text), .zip (binary).
void MakeContentTree(TWindowFixture& fx) {
  // The sizes matter to the test that sorts by size: kText is 25 bytes and kBinary 128, so the
  // groups total .bin 128, .dat 153, .emp 0, .log 25, .txt 75 and .zip 128. The files in sub/ are
  // the ones lost when that folder is deleted.
  Write(fx, "a.bin", kBinary);
  Write(fx, "m1.dat", kText);
  Write(fx, "sub/m2.dat", kBinary);
  Write(fx, "e1.emp", "");
  Write(fx, "e2.emp", "");
  Write(fx, "l.log", kText);
  Write(fx, "t1.txt", kText);
  Write(fx, "sub/t2.txt", kText + kText);
  Write(fx, "z.zip", kBinary);
}

// The word for .log contradicts its text content on purpose of the tests: it shows whether a word
// came from the library or from a sample. Auto-save is on, so applied words reach the file and can
// be read back.
const QByteArray kSettings =
    "[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n[EXTLIB]\r\n.log=Binary\r\n";

// The real reading, then held until the test releases it or the window
// cancels it; records the groups it was given.
class THeldSuggest {
 public:
  // The returned function captures this, so the object has to outlive any reading that uses it. It
  // also has to run outside the GUI thread: its sleeping loop would otherwise block the timers
  // that release or cancel it.
  TSuggestFunction Function() {
    return [this](const std::vector<const THExtInfo*>& groups, const TSuggestOptions& options) {
      for (const THExtInfo* group : groups) Asked.push_back(group->Ext);
      // The real results are ready before the hold begins, so a released reading hands over a full
      // answer and a cancelled one shows that the window drops it.
      std::vector<TGroupSuggestion> results = SuggestTypes(groups, options);
      // Replaces the progress count with a fixed value that tests can predict: 5 groups give 5 / 2
      // = 2. It is stored before Started, so a test that sees Started also finds this count.
      if (options.GroupsDone) *options.GroupsDone = groups.size() / 2;
      Started = true;
      // The deadline ends the hold after 30 seconds, so a test that neither releases nor cancels
      // fails its checks instead of hanging.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!Release && !options.Cancel->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // Read once the loop has ended, this tells a hold ended by the window's cancel from one
      // ended by Release or the deadline.
      SawCancel = options.Cancel->load();
      return results;
    };
  }
  // A plain vector, filled before Started is set; the tests read it after the trigger has
  // returned, when the reading is over.
  std::vector<std::string> Asked;
  std::atomic<bool> Started{false};
  std::atomic<bool> Release{false};
  std::atomic<bool> SawCancel{false};
};

// The preview as the window hands it over: its rows, cell by cell.
struct TPreviewRow {
  QString Ext, Count, FileType, Suggested, Reason;
  // Tickable comes from the item flags and Box from whether the model gives a check state at all.
  // They are kept apart so that a test can demand that they agree.
  bool Ticked = false, Tickable = false, Box = false;
};

std::vector<TPreviewRow> Rows(const TSuggestDialog& dialog) {
  std::vector<TPreviewRow> rows;
  const TSuggestListModel* m = dialog.Model();
  for (int row = 0; row < m->rowCount(); ++row) {
    TPreviewRow r;
    r.Ext = Cell(m, row, TSuggestListModel::ColExt);
    r.Count = Cell(m, row, TSuggestListModel::ColCount);
    r.FileType = Cell(m, row, TSuggestListModel::ColFileType);
    r.Suggested = Cell(m, row, TSuggestListModel::ColSuggested);
    r.Reason = Cell(m, row, TSuggestListModel::ColReason);
    // Where the model gives no check state, the invalid variant converts to Qt::Unchecked, so a
    // row without a box reads as not ticked.
    r.Ticked = m->data(m->index(row, 0), Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    r.Tickable = m->flags(m->index(row, 0)).testFlag(Qt::ItemIsUserCheckable);
    r.Box = m->data(m->index(row, 0), Qt::CheckStateRole).isValid();
    rows.push_back(r);
  }
  return rows;
}

QStringList Exts(const TSuggestDialog& dialog) {
  return Column(dialog.Model(), TSuggestListModel::ColExt);
}

struct TWindow {
  // Declared before the window, so it is destroyed after it; the window uses the fixture's
  // settings, messages and hooks as long as it lives.
  TWindowFixture fx;
  // Null until Run() or the test itself makes the window, and the helpers below that read the list
  // need it.
  std::unique_ptr<TExtViewForm> w;
  int previews = 0;
  std::function<bool(TSuggestDialog&)> onPreview;

  // Tree and settings are written here, before any window exists, so the window starts with them
  // in place. The preview hook captures this, which means a TWindow must stay where it was built.
  explicit TWindow(const QByteArray& settings = kSettings) {
    MakeContentTree(fx);
    fx.WriteSettings(settings);
    fx.SuggestPreview = [this](TSuggestDialog& dialog) {
      ++previews;
      // The model behaves as a model must, whatever the test does with it.
      QAbstractItemModelTester tester(dialog.Model(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
      // A test that sets no callback gets false, so the preview counts as cancelled and nothing is
      // applied.
      return onPreview ? onPreview(dialog) : false;
    };
  }
  // Tests look at the list straight after this call, so they rely on the scan being finished when
  // the trigger returns.
  void Run() {
    w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
  }
  // Goes from the extension to its catalogue index and from there to the row the list shows it in.
  // The two differ once the list is sorted: by descending size, .txt has index 4 but row 3.
  int RowOf(const char* ext) const { return w->ExtModel()->RowOf(w->DsInfo->IndexOf(ext)); }
  // The old selection is cleared once, then each row is added with Select, which keeps the rows
  // chosen before it. The order of the arguments has no effect on the order of the preview.
  void Select(std::initializer_list<const char*> exts) {
    w->lstExt->clearSelection();
    for (const char* ext : exts)
      w->lstExt->selectionModel()->select(w->ExtModel()->index(RowOf(ext), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Follows the list's current order, so expected values have to be rearranged when a test sorts.
  QStringList Words() const { return Column(w->ExtModel(), TExtListModel::ColFileType); }
  // Opens the settings file afresh on each call, so it shows what was really saved and not what
  // the window holds in memory. Keys come in file order, which lets tests see that new ones follow
  // .log.
  QStringList Library() const {
    QStringList lines;
    for (const auto& [key, value] :
         TIniFile(QFile::encodeName(fx.SettingsPath()).toStdString()).ReadSectionValues("EXTLIB"))
      lines << QString::fromStdString(key + "=" + value);
    return lines;
  }
};

// Ticks or unticks a row with a click on its tick box, as the user does.
void ClickTick(TSuggestDialog& dialog, int row) {
  // visualRect gives viewport coordinates, so the click goes to the viewport and not to the table
  // itself. With an indicator 16 pixels wide it lands 11 pixels from the cell's left edge.
  QTableView* list = dialog.lstSuggest;
  const QRect cell = list->visualRect(dialog.Model()->index(row, 0));
  // The box sits at the cell's left edge.
  const QPoint box(cell.left() + list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 3,
                   cell.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
}

}  // namespace

// Each test builds its own TWindow, so trees, settings and windows are not shared and the tests
// can run in any order.
class TestSuggest : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  // Runs after every test and fails it if an override cursor is still set, for instance after a
  // cancelled reading.
  void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

  void beforeTheFirstRunItOnlyAsks() {
    TWindow t;
    t.w = t.fx.MakeWindow();
    THeldSuggest suggest;
    // Should the command wrongly start a reading, it would be held here and the checks below would
    // fail after the deadline.
    t.fx.Suggest = suggest.Function();
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Kind, TMessageKind::Confirmation);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Title, QStringLiteral("Confirm"));
    QCOMPARE(t.fx.Messages.Shown[0].Message.Text, QStringLiteral("확장자 분석을 실행 하십시오."));
    QCOMPARE(t.previews, 0);
  }

  void withoutASelectionEveryRowWithoutAWord() {
    TWindow t;
    std::vector<TPreviewRow> rows;
    QString title, listName;
    QStringList headers, buttons;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = Rows(dialog);
      title = dialog.windowTitle();
      listName = dialog.lstSuggest->accessibleName();
      for (int c = 0; c < dialog.Model()->columnCount(); ++c)
        headers << dialog.Model()->headerData(c, Qt::Horizontal).toString();
      buttons << dialog.btnApply->text() << dialog.btnCancel->text();
      return false;
    };
    // .log has its word from the library after this scan, which is why five of the six groups
    // reach the preview.
    t.Run();
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.previews, 1);
    QCOMPARE(title, QStringLiteral("Suggest Types"));
    QCOMPARE(listName, QStringLiteral("lstSuggest"));
    QCOMPARE(headers,
             QStringList({"File Extension", "File Count", "FileType", "Suggested", "Reason"}));
    QCOMPARE(buttons, QStringList({"적용", "취소"}));
    // .log has a word: it is left out.
    QCOMPARE(rows.size(), size_t(5));
    const QString binaryDat = t.fx.Root() + "/sub/m2.dat";
    struct TExpected {
      const char* Ext;
      const char* Count;
      const char* Suggested;
      QString Reason;
      bool Ticked, Tickable;
    } expected[] = {
        {".bin", "1", "Binary", "1 of 1 sample binary", true, true},
        {".dat", "2", "mixed", "1 text, 1 binary: " + binaryDat, false, false},
        {".emp", "2", "-", "no readable sample: no file with content", false, false},
        {".txt", "2", "ASCII", "2 of 2 samples text", true, true},
        {".zip", "1", "Binary", "1 of 1 sample binary", true, true},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
      QCOMPARE(rows[i].Ext, QLatin1String(expected[i].Ext));
      QCOMPARE(rows[i].Count, QLatin1String(expected[i].Count));
      QCOMPARE(rows[i].FileType, QString());
      QCOMPARE(rows[i].Suggested, QLatin1String(expected[i].Suggested));
      QCOMPARE(rows[i].Reason, expected[i].Reason);
      QCOMPARE(rows[i].Ticked, expected[i].Ticked);
      QCOMPARE(rows[i].Tickable, expected[i].Tickable);
      QCOMPARE(rows[i].Box, expected[i].Tickable);  // no box where none can be ticked
    }
    // Cancelled: nothing changed.
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    QCOMPARE(t.Library(), QStringList({".log=Binary"}));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  // Every row has a word and none is selected: nothing is read, and the
  // preview says so with an empty list.
  void nothingToSuggest() {
    TWindow t;
    THeldSuggest suggest;
    suggest.Release = true;
    t.fx.Suggest = suggest.Function();
    int rows = -1;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = dialog.Model()->rowCount();
      return true;
    };
    t.Run();
    t.w->lstExt->selectAll();
    // Gives a word to every row, .emp and .dat included, so that with the selection cleared no row
    // qualifies for reading.
    t.w->aSetIGNORE->trigger();
    t.w->lstExt->clearSelection();
    const QByteArray settings = t.fx.ReadSettings();
    t.w->aSuggestTypes->trigger();
    QCOMPARE(rows, 0);
    QVERIFY(suggest.Asked.empty());
    QCOMPARE(t.fx.ReadSettings(), settings);
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void selectedRowsWhateverTheirWordAndTheirDefaultTicks() {
    TWindow t;
    std::vector<TPreviewRow> rows;
    // Starts as true so that the final check fails if the callback never runs.
    bool tickedMixed = true;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = Rows(dialog);
      // A row without a suggestion cannot be ticked, not even from code.
      const int dat = Exts(dialog).indexOf(".dat");
      // Uses the same entry point as a view's tick box, so the refusal has to come from the model
      // and not from the missing box.
      dialog.Model()->setData(dialog.Model()->index(dat, 0), Qt::Checked, Qt::CheckStateRole);
      tickedMixed = dialog.Model()->IsTicked(dat);
      return false;
    };
    t.Run();
    t.Select({".txt", ".log", ".dat"});
    t.w->aSetIGNORE->trigger();  // every selected row has a word now
    t.Select({".txt", ".log", ".dat"});
    t.w->aSuggestTypes->trigger();
    // The three selected rows are read although each already has the word Ignore: a selection
    // overrides the rule that leaves out rows with words. They appear in list order, not in the
    // order they were selected.
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(rows[0].Ext, QStringLiteral(".dat"));
    QCOMPARE(rows[1].Ext, QStringLiteral(".log"));
    QCOMPARE(rows[2].Ext, QStringLiteral(".txt"));
    for (const TPreviewRow& row : rows) {
      QCOMPARE(row.FileType, QStringLiteral("Ignore"));
      QVERIFY(!row.Ticked);  // a word is never overwritten unasked
    }
    QCOMPARE(rows[1].Suggested, QStringLiteral("ASCII"));
    QVERIFY(rows[1].Tickable);
    QVERIFY(!rows[0].Tickable);
    QVERIFY(!tickedMixed);
  }

  void applyingGoesThroughTheClassificationFromTheMenu() {
    TWindow t;
    t.onPreview = [&](TSuggestDialog& dialog) {
      dialog.show();
      QTableView* list = dialog.lstSuggest;
      // Untick .zip with Space on its row; tick nothing else by hand.
      list->selectRow(Exts(dialog).indexOf(".zip"));
      QTest::keyClick(list, Qt::Key_Space);
      return true;
    };
    t.Run();
    t.w->show();
    t.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
    t.w->lstExt->setFocus();
    // Created after the scan, so the changes it counts come from applying the words and not from
    // filling the list.
    QSignalSpy changed(t.w->ExtModel(), &QAbstractItemModel::dataChanged);
    QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
    QVERIFY(OpenMenu());
    QVERIFY(ChooseByKeys(OpenMenu(), "Suggest Types"));
    QCOMPARE(t.previews, 1);
    QCOMPARE(t.Words(), QStringList({"Binary", "", "", "Binary", "ASCII", ""}));
    // One repaint per applied row, each key written.
    QCOMPARE(changed.count(), 2);
    // .log keeps its old line, and the two new keys follow in the order they were applied. The
    // unticked .zip is missing, both here and in the list.
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".bin=Binary", ".txt=ASCII"}));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void ticksByMouseAndSpaceOverASortedList() {
    TWindow t;
    std::vector<TGroupWord> words;
    QStringList sortedByCount, sortedBySuggestion, afterSpace;
    bool exposed = false, ticksMoved = false;
    t.onPreview = [&](TSuggestDialog& dialog) {
      dialog.show();
      exposed = QTest::qWaitForWindowExposed(&dialog);
      QTableView* list = dialog.lstSuggest;
      // Descending by count, then by the suggestion; ties keep their order.
      list->horizontalHeader()->setSortIndicator(TSuggestListModel::ColCount, Qt::DescendingOrder);
      sortedByCount = Exts(dialog);
      list->sortByColumn(TSuggestListModel::ColSuggested, Qt::AscendingOrder);
      sortedBySuggestion = Exts(dialog);
      // Row numbers now follow the new order: 1 is .txt, 2 is .bin, 0 is .emp and 4 is .dat. Ticks
      // stored by row number would sit on the wrong groups here.
      ticksMoved = dialog.Model()->IsTicked(1) && dialog.Model()->IsTicked(2) &&
                   !dialog.Model()->IsTicked(0) && !dialog.Model()->IsTicked(4);
      // Space over .bin, .zip and .dat: both ticked, so both go; .dat stays.
      list->clearSelection();
      for (int row : {2, 3, 4})
        list->selectionModel()->select(dialog.Model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
      QTest::keyClick(list, Qt::Key_Space);
      // Only .txt in row 1 is still ticked, because it was not part of the selection that Space
      // worked on.
      for (int row = 0; row < 5; ++row) afterSpace << (dialog.Model()->IsTicked(row) ? "x" : "-");
      // Space again over .bin unticked and .zip: both ticked.
      list->selectionModel()->select(
          dialog.Model()->index(2, 0),
          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      // The selection holds row 2 alone at this point, so Space ticks .bin again and .zip stays
      // off. That leaves .bin and .txt ticked before the clicks.
      QTest::keyClick(list, Qt::Key_Space);
      // .txt off by a click on its box, then .emp cannot be ticked.
      ClickTick(dialog, 1);
      ClickTick(dialog, 0);
      // Taken before Apply is clicked. With .txt clicked off and .emp refusing a tick, the one
      // word left is Binary for .bin.
      words = dialog.TickedWords();
      QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
      // The button's effect is read from the dialog's result and passed on as the answer, so a
      // button that did not accept would leave the list unchanged.
      return dialog.result() == QDialog::Accepted;
    };
    t.Run();
    t.w->aSuggestTypes->trigger();
    QVERIFY(exposed);
    QCOMPARE(sortedByCount, QStringList({".dat", ".emp", ".txt", ".bin", ".zip"}));
    // "-", ASCII, Binary, Binary, mixed; the ticks went with their rows.
    QCOMPARE(sortedBySuggestion, QStringList({".emp", ".txt", ".bin", ".zip", ".dat"}));
    QVERIFY(ticksMoved);
    QCOMPARE(afterSpace, QStringList({"-", "x", "-", "-", "-"}));
    QCOMPARE(words.size(), size_t(1));
    QCOMPARE(words[0].FileType, std::string("Binary"));
    QCOMPARE(t.Words(), QStringList({"Binary", "", "", "Binary", "", ""}));
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".bin=Binary"}));
  }

  // The rows are the list's, in its order, whatever it is sorted by; the
  // words go to the rows' groups, not to the catalogue entries at the rows'
  // numbers.
  void aSortedListKeepsRowsAndGroupsTogether() {
    TWindow t;
    QStringList previewed;
    t.onPreview = [&](TSuggestDialog& dialog) {
      previewed = Exts(dialog);
      return true;
    };
    t.Run();
    // By descending size the totals are .dat 153, .bin 128, .zip 128, .txt 75, .log 25 and .emp 0
    // bytes; the tie between .bin and .zip keeps its earlier order.
    t.w->ExtModel()->SetSort({TListSortKey::Size, true});
    QCOMPARE(Column(t.w->ExtModel(), TExtListModel::ColExt),
             QStringList({".dat", ".bin", ".zip", ".txt", ".log", ".emp"}));
    t.w->aSuggestTypes->trigger();
    QCOMPARE(previewed, QStringList({".dat", ".bin", ".zip", ".txt", ".emp"}));
    // Read in the sorted order. Had row numbers been taken as catalogue indexes, the word for .bin
    // in row 1 would have gone to .dat, which is index 1.
    QCOMPARE(t.Words(), QStringList({"", "Binary", "Binary", "ASCII", "Binary", ""}));
    QCOMPARE(QString::fromStdString(t.w->DsInfo->Items(t.w->DsInfo->IndexOf(".txt"))->FileType),
             QStringLiteral("ASCII"));
    // The new keys stand in the order of the sorted list, .zip before .txt, because the words are
    // applied row by row.
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".bin=Binary", ".zip=Binary", ".txt=ASCII"}));
  }

  void aTickedRowWithAWordIsOverwrittenWhenTheUserAsks() {
    TWindow t;
    t.onPreview = [&](TSuggestDialog& dialog) {
      // With .log the only row selected, the preview has a single row, so row 0 is the right one.
      // It starts unticked because it has a word.
      dialog.Model()->SetTicked({0}, true);  // .log, shown "Binary", suggested ASCII
      return true;
    };
    t.Run();
    t.Select({".log"});
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.Words()[t.RowOf(".log")], QStringLiteral("ASCII"));
    // The key is replaced in its place; a second .log line would make this list longer.
    QCOMPARE(t.Library(), QStringList({".log=ASCII"}));
  }

  void withoutAutoSaveOnlyTheListChanges() {
    // Without the library loaded, .log has no word, so it is read like the others and its text
    // content earns it ASCII.
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    t.onPreview = [](TSuggestDialog&) { return true; };
    t.Run();
    const QByteArray before = t.fx.ReadSettings();
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.Words(), QStringList({"Binary", "", "", "ASCII", "ASCII", "Binary"}));
    // Compares the whole file byte for byte, so even a rewrite that changed nothing but the layout
    // would be noticed.
    QCOMPARE(t.fx.ReadSettings(), before);
  }

  void aFailedWriteIsReportedAsTheButtonsReportIt() {
    TWindow t;
    const QByteArray path = QFile::encodeName(t.fx.SettingsPath());
    t.onPreview = [&](TSuggestDialog&) { return true; };
    t.Run();
    // The settings file turns read-only as the second row is classified.
    int rowsShown = 0;
    // Connected after the scan so that the count starts with the first applied word. Row one is
    // .bin and row two is .txt.
    connect(t.w->ExtModel(), &QAbstractItemModel::dataChanged, this, [&] {
      // The list announces a row before its word is saved, so the file is locked just in time for
      // the write of .txt to fail. Mode 0444 stops ordinary users; root can write regardless.
      if (++rowsShown == 2) QVERIFY(::chmod(path.constData(), 0444) == 0);
    });
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.Words(), QStringList({"Binary", "", "", "Binary", "ASCII", ""}));
    // .txt shows ASCII in the list but is missing from the file: a failed save does not take back
    // the word on screen, and .bin, saved earlier, stays saved.
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".bin=Binary"}));
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Kind, TMessageKind::Error);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Text, WriteFailureText(t.fx.SettingsPath(), EACCES));
  }

  void cancelDuringTheReadingShowsNothing() {
    TWindow t;
    // Makes the progress dialog show immediately; the timer's handler waits for it to be visible
    // before it acts.
    t.fx.ProgressDelayMs = 0;
    THeldSuggest suggest;
    t.fx.Suggest = suggest.Function();
    t.Run();
    const QByteArray settings = t.fx.ReadSettings();
    QString progress;
    bool ran = false;
    QTimer driver;
    driver.setInterval(5);
    connect(&driver, &QTimer::timeout, this, [&] {
      auto* dialog = t.w->findChild<TSuggestProgressDialog*>();
      // Does nothing until the reading is held and the dialog is up. The ran check also stops the
      // handler from entering again while qWait below processes events.
      if (ran || !suggest.Started || !dialog || !dialog->isVisible()) return;
      ran = true;
      QTest::qWait(150);  // a refresh reads the counter
      progress = dialog->lblGroups->text();
      QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    });
    driver.start();
    t.w->aSuggestTypes->trigger();
    driver.stop();
    QVERIFY(ran);
    QCOMPARE(progress, QStringLiteral("확인한 확장자: 2 / 5"));
    QVERIFY(suggest.SawCancel);
    QCOMPARE(t.previews, 0);
    QVERIFY(t.fx.Messages.Shown.isEmpty());
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    // Cancelling leaves the file exactly as it was, and the check after this one shows that the
    // progress dialog is gone from the window too.
    QCOMPARE(t.fx.ReadSettings(), settings);
    QVERIFY(!t.w->findChild<TSuggestProgressDialog*>());
  }

  void theWindowTakesNoCommandsWhileSamplesAreRead() {
    TWindow t;
    THeldSuggest suggest;
    t.fx.Suggest = suggest.Function();
    t.Run();
    t.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
    std::map<QString, bool> before;
    for (QAction* action : t.w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
      before[action->objectName()] = action->isEnabled();
    QStringList enabled;
    bool visibleAfterClose = false;
    bool ran = false;
    QTimer driver;
    driver.setInterval(2);
    // The window's own event loop fires this while the outer trigger is still waiting. All the
    // commands are tried before Release is set, because afterwards the window may take them again.
    connect(&driver, &QTimer::timeout, this, [&] {
      if (ran || !suggest.Started) return;
      ran = true;
      for (QAction* action : t.w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (action->isEnabled()) enabled << action->objectName();
      for (QWidget* control : t.w->findChildren<QWidget*>())
        if (control->window() == t.w.get() && control->isEnabled() &&
            (qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractItemView*>(control)))
          enabled << control->objectName();
      // Every way in finds nothing to start.
      t.w->lstExt->selectRow(0);
      t.w->aSetASCII->trigger();
      t.w->aSuggestTypes->trigger();
      t.w->aFindExt->trigger();
      QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
      QTest::keyClick(t.w->lstExt, Qt::Key_C, Qt::ControlModifier);
      // Closing is tried as well: the window has to refuse, since the reading it is waiting for
      // has not ended.
      t.w->close();
      visibleAfterClose = t.w->isVisible();
      suggest.Release = true;
    });
    driver.start();
    t.w->aSuggestTypes->trigger();
    driver.stop();
    QVERIFY(ran);
    QCOMPARE(enabled, QStringList());
    QVERIFY(visibleAfterClose);
    QVERIFY(!OpenMenu());
    QCOMPARE(t.previews, 1);  // the reading's own preview, once
    QCOMPARE(suggest.Asked.size(), size_t(5));
    QCOMPARE(t.Words(), QStringList({"", "", "", "Binary", "", ""}));
    // A single scan accounts for five memo lines, so a second run started by aFindExt would show
    // up here.
    QCOMPARE(MemoLines(*t.w).size(), 5);  // no second analysis
    QVERIFY(t.fx.Clipboard.Texts.isEmpty());
    std::map<QString, bool> after;
    for (QAction* action : t.w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
      after[action->objectName()] = action->isEnabled();
    QVERIFY(after == before);
  }

  void filesThatVanishedSinceTheScanAreSkippedAndSaidSo() {
    TWindow t;
    std::vector<TPreviewRow> rows;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = Rows(dialog);
      return true;
    };
    t.Run();
    // The scan has already recorded these files, so the reading meets paths that no longer exist.
    // Each loss is counted in the reason instead of being reported as an error message.
    QVERIFY(QFile::remove(t.fx.Root() + "/sub/t2.txt"));
    QVERIFY(QFile::remove(t.fx.Root() + "/a.bin"));
    // A whole folder goes: the second .dat sample with it.
    QVERIFY(QDir(t.fx.Root() + "/sub").removeRecursively());
    t.Select({".bin", ".dat", ".txt"});
    t.w->aSuggestTypes->trigger();
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(rows[0].Suggested, QStringLiteral("-"));
    QCOMPARE(rows[0].Reason, QStringLiteral("no readable sample: 1 vanished"));
    QVERIFY(!rows[0].Tickable);
    // The tree gives .dat one text and one binary file, a mix with no suggestion. Losing the
    // binary one in sub/ leaves text alone, so the row can be ticked and is applied as ASCII
    // below.
    QCOMPARE(rows[1].Suggested, QStringLiteral("ASCII"));
    QCOMPARE(rows[1].Reason, QStringLiteral("1 of 2 samples text, 1 vanished"));
    QCOMPARE(rows[2].Reason, QStringLiteral("1 of 2 samples text, 1 vanished"));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
    QCOMPARE(t.Words(), QStringList({"", "ASCII", "", "Binary", "ASCII", ""}));
  }

  void samplePathsAreShownAsNamesAreShown() {
    // Uses the bare fixture, not TWindow, so the tree holds just the two .dat files and row 0 of
    // the preview is theirs.
    TWindowFixture fx;
    const QByteArray root = QFile::encodeName(fx.Root());
    Write(fx, "t.dat", kText);
    {
      // Built from bytes because \xff is not valid UTF-8 and would not survive as a QString. The
      // binary content goes into this file since a mixed group's reason names the binary sample.
      const QByteArray name = root + "/b\xff\n.dat";
      FILE* f = ::fopen(name.constData(), "wb");
      QVERIFY(f);
      ::fwrite(kBinary.constData(), 1, kBinary.size(), f);
      ::fclose(f);
    }
    QString reason;
    fx.SuggestPreview = [&](TSuggestDialog& dialog) {
      reason = Cell(dialog.Model(), 0, TSuggestListModel::ColReason);
      return false;
    };
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->aSuggestTypes->trigger();
    // The path has to appear with visible escapes, \xFF for the bad byte and \n for the line feed,
    // instead of a replacement character and a line break.
    QCOMPARE(reason, "1 text, 1 binary: " + fx.Root() + "/b\\xFF\\n.dat");
  }
};

EXTSCAN_TEST_MAIN(TestSuggest)
#include "SuggestTests.moc"

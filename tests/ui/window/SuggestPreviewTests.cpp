// "Suggest Types" in the window, the preview: its rows and default ticks,
// ticking with the mouse and Space, sorting, and applying through the
// classification with the auto-save read back from the settings file, also
// a failed write. Over real scans of small trees of text and binary files.
#include <QAbstractItemModelTester>
#include <QAccessible>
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
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/MenuHelpers.h"
#include "ui/support/SuggestHelpers.h"
#include "ui/support/TestMain.h"
#include "widgets/AlignedCheckDelegate.h"

using namespace extscan;
using namespace extscan::test;

class TestSuggestPreview : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

  void selectedRowsWhateverTheirWordAndTheirDefaultTicks() {
    TWindow t;
    std::vector<TPreviewRow> rows;
    bool tickedMixed = true;
    t.onPreview = [&](TSuggestDialog& dialog) {
      rows = Rows(dialog);
      // A row without a suggestion cannot be ticked, not even from code.
      const int dat = Exts(dialog).indexOf(".dat");
      dialog.Model()->setData(dialog.Model()->index(dat, 0), Qt::Checked, Qt::CheckStateRole);
      tickedMixed = dialog.Model()->IsTicked(dat);
      return false;
    };
    t.Run();
    t.Select({".txt", ".log", ".dat"});
    t.w->aSetIGNORE->trigger();  // every selected row has a word now
    t.Select({".txt", ".log", ".dat"});
    t.w->aSuggestTypes->trigger();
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

  // A row that cannot be ticked has no box, and its extension starts where
  // the others' do.
  void rowsWithoutABoxStayAligned() {
    TWindow t;
    int withBox = -1, withoutBox = -2;
    bool boxless = false;
    t.onPreview = [&](TSuggestDialog& dialog) {
      dialog.show();
      if (!QTest::qWaitForWindowExposed(&dialog)) return false;
      QTableView* list = dialog.lstSuggest;
      auto* delegate = qobject_cast<TAlignedCheckDelegate*>(list->itemDelegateForColumn(0));
      if (!delegate) return false;
      const QStringList exts = Exts(dialog);
      const auto textLeft = [&](int row) {
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.widget = list;
        option.rect = list->visualRect(dialog.Model()->index(row, 0));
        const QStyleOptionViewItem shown = delegate->ShownOption(option, dialog.Model()->index(row, 0));
        return list->style()->subElementRect(QStyle::SE_ItemViewItemText, &shown, list).left();
      };
      const int dat = exts.indexOf(".dat"), log = exts.indexOf(".log");
      boxless = !dialog.Model()->data(dialog.Model()->index(dat, 0), Qt::CheckStateRole).isValid();
      withBox = textLeft(log);
      withoutBox = textLeft(dat);
      return false;
    };
    t.Run();
    t.Select({".log", ".dat"});
    t.w->aSuggestTypes->trigger();
    QVERIFY(boxless);
    QCOMPARE(withoutBox, withBox);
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
    QSignalSpy changed(t.w->ExtModel(), &QAbstractItemModel::dataChanged);
    QTest::keyClick(t.w->lstExt, Qt::Key_Menu);
    QVERIFY(OpenMenu());
    QVERIFY(ChooseByKeys(OpenMenu(), "Suggest Types"));
    QCOMPARE(t.previews, 1);
    QCOMPARE(t.Words(), QStringList({"Binary", "", "", "Binary", "ASCII", ""}));
    // One repaint per applied row, each key written.
    QCOMPARE(changed.count(), 2);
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
      ticksMoved = dialog.Model()->IsTicked(1) && dialog.Model()->IsTicked(2) &&
                   !dialog.Model()->IsTicked(0) && !dialog.Model()->IsTicked(4);
      // Space over .bin, .zip and .dat: both ticked, so both go; .dat stays.
      list->clearSelection();
      for (int row : {2, 3, 4})
        list->selectionModel()->select(dialog.Model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
      QTest::keyClick(list, Qt::Key_Space);
      for (int row = 0; row < 5; ++row) afterSpace << (dialog.Model()->IsTicked(row) ? "x" : "-");
      // Space again over .bin unticked and .zip: both ticked.
      list->selectionModel()->select(
          dialog.Model()->index(2, 0),
          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      QTest::keyClick(list, Qt::Key_Space);
      // .txt off by a click on its box, then .emp cannot be ticked.
      ClickTick(dialog, 1);
      ClickTick(dialog, 0);
      words = dialog.TickedWords();
      QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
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
  // The preview's sorted column tells screen readers its order, as the
  // window's lists do; before any sort no header has a state.
  void theSortedHeaderTellsItsOrder() {
    TWindow t;
    QStringList before, after;
    t.onPreview = [&](TSuggestDialog& dialog) {
      const auto states = [&] {
        QStringList list;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(dialog.lstSuggest);
        for (int i = 0; table && i < table->childCount(); ++i)
          if (table->child(i)->role() == QAccessible::ColumnHeader)
            list << table->child(i)->text(QAccessible::Description);
        return list;
      };
      dialog.show();
      if (!QTest::qWaitForWindowExposed(&dialog)) return false;
      before = states();
      dialog.lstSuggest->sortByColumn(TSuggestListModel::ColSuggested, Qt::DescendingOrder);
      after = states();
      return false;
    };
    t.Run();
    t.w->aSuggestTypes->trigger();
    QCOMPARE(before, QStringList({"", "", "", "", ""}));
    QCOMPARE(after, QStringList({"", "", "", LoadStr(res::SSortedDescending), ""}));
  }

  void aSortedListKeepsRowsAndGroupsTogether() {
    TWindow t;
    QStringList previewed;
    t.onPreview = [&](TSuggestDialog& dialog) {
      previewed = Exts(dialog);
      return true;
    };
    t.Run();
    t.w->ExtModel()->SetSort({TListSortKey::Size, true});
    QCOMPARE(Column(t.w->ExtModel(), TExtListModel::ColExt),
             QStringList({".dat", ".bin", ".zip", ".txt", ".log", ".emp"}));
    t.w->aSuggestTypes->trigger();
    QCOMPARE(previewed, QStringList({".dat", ".bin", ".zip", ".txt", ".emp"}));
    QCOMPARE(t.Words(), QStringList({"", "Binary", "Binary", "ASCII", "Binary", ""}));
    QCOMPARE(QString::fromStdString(t.w->DsInfo->Items(t.w->DsInfo->IndexOf(".txt"))->FileType),
             QStringLiteral("ASCII"));
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".bin=Binary", ".zip=Binary", ".txt=ASCII"}));
  }

  // Sorted by the suggestion, the preview shows .txt (ASCII) before .bin and
  // .zip; the words still go to the rows in the order they came in, the
  // list's, so the library gets its new keys in that order.
  void aSortedPreviewAppliesInTheOrderTheRowsCameIn() {
    TWindow t;
    QStringList shown;
    std::vector<std::string> order;
    t.onPreview = [&](TSuggestDialog& dialog) {
      dialog.lstSuggest->sortByColumn(TSuggestListModel::ColSuggested, Qt::AscendingOrder);
      shown = Exts(dialog);
      for (const TGroupWord& word : dialog.TickedWords())
        order.push_back(t.w->DsInfo->Items(word.Group)->Ext);
      return true;
    };
    t.Run();
    QStringList changed;
    connect(t.w->ExtModel(), &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& from) { changed << Cell(t.w->ExtModel(), from.row(), 0); });
    t.w->aSuggestTypes->trigger();
    QCOMPARE(shown, QStringList({".emp", ".txt", ".bin", ".zip", ".dat"}));
    QCOMPARE(order, std::vector<std::string>({".bin", ".txt", ".zip"}));
    QCOMPARE(changed, QStringList({".bin", ".txt", ".zip"}));
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".bin=Binary", ".txt=ASCII", ".zip=Binary"}));
  }

  void aTickedRowWithAWordIsOverwrittenWhenTheUserAsks() {
    TWindow t;
    t.onPreview = [&](TSuggestDialog& dialog) {
      dialog.Model()->SetTicked({0}, true);  // .log, shown "Binary", suggested ASCII
      return true;
    };
    t.Run();
    t.Select({".log"});
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.Words()[t.RowOf(".log")], QStringLiteral("ASCII"));
    QCOMPARE(t.Library(), QStringList({".log=ASCII"}));
  }

  void withoutAutoSaveOnlyTheListChanges() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    t.onPreview = [](TSuggestDialog&) { return true; };
    t.Run();
    const QByteArray before = t.fx.ReadSettings();
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.Words(), QStringList({"Binary", "", "", "ASCII", "ASCII", "Binary"}));
    QCOMPARE(t.fx.ReadSettings(), before);
  }

  void aFailedWriteIsReportedAsTheButtonsReportIt() {
    TWindow t;
    const QByteArray path = QFile::encodeName(t.fx.SettingsPath());
    t.onPreview = [&](TSuggestDialog&) { return true; };
    t.Run();
    // The settings file turns read-only as the second row is classified.
    int rowsShown = 0;
    connect(t.w->ExtModel(), &QAbstractItemModel::dataChanged, this, [&] {
      if (++rowsShown == 2) QVERIFY(::chmod(path.constData(), 0444) == 0);
    });
    t.w->aSuggestTypes->trigger();
    QCOMPARE(t.Words(), QStringList({"Binary", "", "", "Binary", "ASCII", ""}));
    QCOMPARE(t.Library(), QStringList({".log=Binary", ".bin=Binary"}));
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Kind, TMessageKind::Error);
    QCOMPARE(t.fx.Messages.Shown[0].Message.Text, WriteFailureText(t.fx.SettingsPath(), EACCES));
  }
};

EXTSCAN_TEST_MAIN(TestSuggestPreview)
#include "SuggestPreviewTests.moc"

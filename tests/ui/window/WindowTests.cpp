// The window as built: controls, layout, action table, the folder picker,
// closing and the standard error display.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"
#include "widgets/Panel.h"

using namespace extscan;
using namespace extscan::test;

// Builds the window from a fixture whose fakes answer the folder picker and record messages, then
// compares its widgets with tables of expected names, captions, geometry and behaviour. Tests that
// need a window create a fixture and form of their own, so no result carries over between them.
// Commands go in through button clicks or triggered actions, and the outcome is read back from the
// form's models, its catalogue pointer DsInfo, the summary in Memo1 and the recorded messages.
// Checks that depend on real geometry show the window first and wait until it is exposed. The
// placement rule is also tested alone, on plain rectangles, without a window.
class TestWindow : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test function and again before each data row, so folderPicker
  // gets it four times and fitIntoArea six.
  void init() { ResetKeyboardModifiers(); }

  void titleAndStartState() {
    TWindowFixture fx;
    // The settings are written before the window is made, so that it starts from a file with both
    // library switches off.
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
    auto w = fx.MakeWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tovarin 확장자 분석기"));
    QVERIFY(fx.Messages.Shown.isEmpty());
    // The catalogue pointer stays null until a run, while both list models already exist and
    // report zero rows.
    QVERIFY(!w->DsInfo);
    QCOMPARE(w->txtFolder->text(), QString());
    QCOMPARE(w->ExtModel()->rowCount(), 0);
    QCOMPARE(w->SubModel()->rowCount(), 0);
    QVERIFY(w->Memo1->toPlainText().isEmpty());
    // focusWidget() names the child that would take the focus once the window is active, so this
    // holds before show().
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->txtFolder));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Compared a second time because showing the window must leave the title as it was built.
    QCOMPARE(w->windowTitle(), QStringLiteral("Tovarin 확장자 분석기"));
  }

  // Widgets are looked up by object name in the whole tree below the form, then compared by class
  // and caption. Renaming a control or changing its class therefore means changing its row here.
  void controlsByName() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    struct TCase {
      const char* Name;
      const char* Class;
      // Read only for buttons and check boxes; the rows of other widgets leave it empty.
      QString Caption;
    };
    const TCase cases[] = {
        {"Panel1", "extscan::TPanel", {}},
        {"txtFolder", "QLineEdit", {}},
        {"BitBtn2", "QPushButton", "Folder선택"},
        {"btnFindExt", "QPushButton", "확장자분석"},
        {"btnExit", "QPushButton", "Close"},
        {"btnExcelAll", "QPushButton", "Excel-ALL"},
        {"btnExcelExt", "QPushButton", "Excel-Ext"},
        {"btnExportINI", "QPushButton", "Export INI"},
        {"cbxlibAutoLoad", "QCheckBox", "AutoLoad Lib"},
        {"cbxLibAutoSave", "QCheckBox", "AutoSave Lib"},
        {"btnAbout", "QPushButton", "About"},
        {"Panel8", "extscan::TPanel", {}},
        {"Memo1", "QPlainTextEdit", {}},
        {"Panel2", "extscan::TPanel", {}},
        {"Panel6", "extscan::TPanel", {}},
        {"lstExt", "extscan::TRowListView", {}},
        {"Panel7", "extscan::TPanel", {}},
        {"Button1", "QPushButton", "ASCII"},
        {"Button3", "QPushButton", "Binary"},
        {"Button4", "QPushButton", "Ignore"},
        {"btnExclustion", "QPushButton", "Exclusion"},
        {"btnLoadLib", "QPushButton", "Load Ext Lib"},
        {"btnSaveLib", "QPushButton", "Save Ext Lib"},
        {"Splitter2", "QSplitter", {}},
        {"Panel3", "extscan::TPanel", {}},
        {"Panel4", "extscan::TPanel", {}},
        {"lstSub", "extscan::TRowListView", {}},
        {"Panel5", "extscan::TPanel", {}},
        {"Button2", "QPushButton", "Notepad"},
        {"btnLinkOpen", "QPushButton", "연결프로그램"},
        {"btnShowFolder", "QPushButton", "Folder열기"},
    };
    for (const TCase& c : cases) {
      const QList<QWidget*> found = w->findChildren<QWidget*>(QLatin1String(c.Name));
      QVERIFY2(found.size() == 1, c.Name);
      // The meta-object reports the most derived class that has Q_OBJECT, with its namespace,
      // which is why the program's own widgets are written as "extscan::TPanel". A subclass
      // without Q_OBJECT would report its base class.
      QCOMPARE(QLatin1String(found[0]->metaObject()->className()), QLatin1String(c.Class));
      // QAbstractButton is the common base of QPushButton and QCheckBox, so one cast covers both
      // kinds.
      if (auto* button = qobject_cast<QAbstractButton*>(found[0]))
        QCOMPARE(button->text(), c.Caption);
    }
    // Parents as laid out.
    QCOMPARE(w->txtFolder->parentWidget(), static_cast<QWidget*>(w->Panel1));
    QCOMPARE(w->btnAbout->parentWidget(), static_cast<QWidget*>(w->Panel1));
    QCOMPARE(w->Memo1->parentWidget(), static_cast<QWidget*>(w->Panel8));
    QCOMPARE(w->lstExt->parentWidget(), static_cast<QWidget*>(w->Panel6));
    QCOMPARE(w->Button1->parentWidget(), static_cast<QWidget*>(w->Panel7));
    QCOMPARE(w->lstSub->parentWidget(), static_cast<QWidget*>(w->Panel4));
    QCOMPARE(w->btnShowFolder->parentWidget(), static_cast<QWidget*>(w->Panel5));
    QCOMPARE(w->Panel6->parentWidget(), static_cast<QWidget*>(w->Panel2));
    QCOMPARE(w->Panel4->parentWidget(), static_cast<QWidget*>(w->Panel3));
    QCOMPARE(w->Panel2->parentWidget(), static_cast<QWidget*>(w->Splitter2));
    QCOMPARE(w->Panel3->parentWidget(), static_cast<QWidget*>(w->Splitter2));
  }

  // Checks the actions from two sides: the number attached to the form must equal the number of
  // rows, and each row must be found by name. A new action on the form thus fails the count until
  // it gets a row.
  void actionTable() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    struct TCase {
      const char* Name;
      const char* Category;
      QString Caption;
      bool Picture;
      // Null where no button starts the action, as for aToggleFileExt and aShowUnreadableFolders.
      QPushButton* Button;
    };
    const TCase cases[] = {
        {"aSelectFolder", "Main", "Folder선택", true, w->BitBtn2},
        {"aFindExt", "Main", "확장자분석", false, w->btnFindExt},
        {"aShowNotepad", "FileList", "Notepad", true, w->Button2},
        {"aSetASCII", "ExtList", "ASCII", false, w->Button1},
        {"aSetBinary", "ExtList", "Binary", false, w->Button3},
        {"aSetIGNORE", "ExtList", "Ignore", false, w->Button4},
        {"aExtLibLoad", "ExtList", "Load Ext Lib", false, w->btnLoadLib},
        {"aExtLibSave", "ExtList", "Save Ext Lib", false, w->btnSaveLib},
        {"aAbout", "Main", "About", false, w->btnAbout},
        {"aShowLink", "FileList", "연결프로그램", false, w->btnLinkOpen},
        {"aExcelAll", "Main", "Excel-ALL", false, w->btnExcelAll},
        {"aExcelExt", "Main", "Excel-Ext", false, w->btnExcelExt},
        {"aShowFolder", "FileList", "Folder열기", false, w->btnShowFolder},
        {"aSetExclusion", "ExtList", "Exclusion", false, w->btnExclustion},
        {"aExportINI", "Main", "Export INI", false, w->btnExportINI},
        {"aToggleFileExt", "ExtList", "aToggleFileExt", false, nullptr},
        {"aShowUnreadableFolders", "Main", "Unreadable Folders", false, nullptr},
    };
    // The action table; the context menus hold commands of their own.
    QCOMPARE(w->actions().size(), qsizetype(std::size(cases)));
    for (const TCase& c : cases) {
      auto* action = w->findChild<QAction*>(QLatin1String(c.Name));
      QVERIFY2(action, c.Name);
      QCOMPARE(action->text(), c.Caption);
      QCOMPARE(action->property("category").toString(), QLatin1String(c.Category));
      QCOMPARE(!action->icon().isNull(), c.Picture);
      QVERIFY(action->shortcut().isEmpty());
      // The list of unreadable folders waits for a scan that met some.
      QCOMPARE(action->isEnabled(), action != w->aShowUnreadableFolders);
      if (c.Button) {
        // The button starts its action.
        QSignalSpy triggered(action, &QAction::triggered);
        // Only the click is skipped for aFindExt; the picture on its button is still compared
        // below.
        if (action != w->aFindExt) {  // the run has its own tests
          if (action == w->aAbout)    // the About box is modal: close it once it is up
            QTimer::singleShot(0, [] {
              // The timer is set before the click because a modal box that runs its own event loop
              // keeps mouseClick from returning. The timer fires inside that loop and closes the
              // box; with no modal widget up it does nothing.
              if (QWidget* box = QApplication::activeModalWidget()) box->close();
            });
          QTest::mouseClick(c.Button, Qt::LeftButton);
          // A count of 1 rules out both a button that is not connected and one connected twice.
          QCOMPARE(triggered.count(), 1);
        }
        // Only BitBtn2 shows its action's picture.
        QCOMPARE(!c.Button->icon().isNull(), c.Button == w->BitBtn2);
      }
    }
    // Before the first analysis the commands that need one only say so.
    for (const TShownMessage& shown : fx.Messages.Shown)
      QCOMPARE(shown.Message.Text, LoadStr(res::SRunAnalysisFirst));
  }

  // Pins the start layout in pixels. From top to bottom Panel1 takes 65 and Panel8 100, and the
  // splitter shares the other 401 between Panel2, its handle and Panel3.
  void layoutAt96Dpi() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // size() is the area inside the window frame, so the result does not depend on the platform's
    // title bar and borders.
    QCOMPARE(w->size(), QSize(833, 566));
    QCOMPARE(w->Panel1->geometry(), QRect(0, 0, 833, 65));
    QCOMPARE(w->Panel8->geometry(), QRect(0, 65, 833, 100));
    QCOMPARE(w->Panel3->height(), 211);
    QCOMPARE(w->Splitter2->handleWidth(), 5);
    // With the handle at 5 and Panel3 at 211, the 401 pixels left below Panel8 give Panel2 a
    // height of 185.
    QCOMPARE(w->Panel2->height() + 5 + w->Panel3->height(), 566 - 165);
    QCOMPARE(w->Panel7->width(), 100);
    QCOMPARE(w->Panel5->width(), 100);
    QCOMPARE(w->txtFolder->geometry(), QRect(5, 7, 548, 21));
    // Right-anchored: a button widened for its caption grows to the left.
    QCOMPARE(w->btnExit->geometry().right(), 752 + 75 - 1);
    QCOMPARE(w->btnExit->geometry().top(), 5);
    // QRect::right() is left + width - 1, hence the - 1: a 75-pixel button at x 753 ends at 827,
    // and btnExit, one pixel further left, at 826.
    QCOMPARE(w->btnAbout->geometry().right(), 753 + 75 - 1);
    QCOMPARE(w->btnAbout->geometry().top(), 34);
    QCOMPARE(w->BitBtn2->geometry().topLeft(), QPoint(555, 4));
    QCOMPARE(w->btnExcelAll->geometry().topLeft(), QPoint(9, 34));
    QCOMPARE(w->Button1->geometry().topLeft(), QPoint(14, 4));
    QCOMPARE(w->btnSaveLib->geometry().topLeft(), QPoint(14, 149));
    QCOMPARE(w->btnShowFolder->geometry().topLeft(), QPoint(15, 60));
    // Buttons are never narrower than laid out, and wide enough for their text.
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      QVERIFY2(b->width() >= 75, qPrintable(b->objectName()));
      // sizeHint() depends on font and style, so a caption may need more than 75 pixels. That is
      // why the right-anchored buttons above are compared by their right edge and not by their
      // whole rectangle.
      QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
    }
    // Splitter handle: sky blue, vertical-resize cursor.
    QWidget* handle = w->Splitter2->handle(1);
    // Index 1 is the handle between the two panels; QSplitter also has a handle 0, which it keeps
    // hidden.
    QCOMPARE(handle->palette().color(QPalette::Window), QColor(166, 202, 240));
    QCOMPARE(handle->cursor().shape(), Qt::SplitVCursor);
    QVERIFY(w->txtFolder->isReadOnly());
    QCOMPARE(w->txtFolder->palette().color(QPalette::Base), QColor(192, 220, 192));
  }

  void resizingFollowsTheAnchors() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The start geometry is measured and not written as numbers, since button widths can vary with
    // the font.
    const QRect exit = w->btnExit->geometry(), about = w->btnAbout->geometry();
    const QRect folder = w->txtFolder->geometry(), find = w->btnFindExt->geometry();
    const int extWidth = w->lstExt->width(), subWidth = w->lstSub->width();
    const int panel3 = w->Panel3->height(), panel2 = w->Panel2->height();
    // Grows the window from 833 x 566 by 200 in width and 100 in height; the differences below are
    // these two numbers.
    w->resize(1033, 666);
    // The resize of a shown window may take effect only after events are processed, so this first
    // check polls. The plain comparisons after it rely on the new layout being in place by then.
    QTRY_COMPARE(w->btnExit->geometry(), exit.translated(200, 0));
    QCOMPARE(w->btnAbout->geometry(), about.translated(200, 0));
    QCOMPARE(w->txtFolder->geometry(), folder);
    QCOMPARE(w->btnFindExt->geometry(), find);
    QCOMPARE(w->lstExt->width(), extWidth + 200);
    QCOMPARE(w->lstSub->width(), subWidth + 200);
    // The extension list's area takes the extra height; the file list keeps its own.
    QCOMPARE(w->Panel3->height(), panel3);
    // Panel2 goes from 185 to 285 here, while Panel3 stays at 211.
    QCOMPARE(w->Panel2->height(), panel2 + 100);
    // Dragging the splitter changes the file list's height.
    const QList<int> sizes = w->Splitter2->sizes();
    // The two sizes keep their sum, so the splitter has nothing to redistribute: Panel3 grows from
    // 211 to 261 and Panel2 shrinks from 285 to 235, still 50 more than at the start.
    w->Splitter2->setSizes({sizes[0] - 50, sizes[1] + 50});
    QCOMPARE(w->Panel3->height(), panel3 + 50);
    QCOMPARE(w->Panel2->height(), panel2 + 50);
  }

  // Runs the same checks over both tables first, then those in which they differ: column widths,
  // stretching and alignment. No scan is made, so the widths come from the headers alone.
  void listSettings() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    struct TCase {
      QTableView* List;
      QAbstractItemView::SelectionMode Mode;
      QStringList Headers;
    };
    for (const TCase& c :
         {TCase{w->lstExt,
                QAbstractItemView::ExtendedSelection,
                {"File Extension", "File Count", "All File Size", "FileType", "Share"}},
          TCase{w->lstSub, QAbstractItemView::SingleSelection, {"File FullPath", "File Size"}}}) {
      QCOMPARE(c.List->selectionMode(), c.Mode);
      QCOMPARE(c.List->selectionBehavior(), QAbstractItemView::SelectRows);
      QVERIFY(c.List->showGrid());
      // Header clicks sort; the window sorts, the view never does on its own.
      QVERIFY(!c.List->isSortingEnabled());
      QVERIFY(c.List->horizontalHeader()->sectionsClickable());
      QVERIFY(c.List->horizontalHeader()->isSortIndicatorShown());
      QCOMPARE(c.List->editTriggers(), QAbstractItemView::NoEditTriggers);
      QVERIFY(c.List->verticalHeader()->isHidden());
      // Uniform row heights: the view never measures a row.
      QCOMPARE(c.List->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
      QAbstractItemModel* model = c.List->model();
      // Compared before the loop, which uses the expected headers to index the model's columns.
      QCOMPARE(model->columnCount(), c.Headers.size());
      for (int i = 0; i < c.Headers.size(); ++i) {
        QCOMPARE(model->headerData(i, Qt::Horizontal).toString(), c.Headers[i]);
        // ResizeToContents would make the header measure cells and let column widths change with
        // the rows.
        QVERIFY(c.List->horizontalHeader()->sectionResizeMode(i) != QHeaderView::ResizeToContents);
      }
      // The selection stays visible without the focus.
      QCOMPARE(c.List->palette().color(QPalette::Inactive, QPalette::Highlight),
               c.List->palette().color(QPalette::Active, QPalette::Highlight));
    }
    // 100 pixels each, or what the header needs with the sort indicator.
    for (QTableView* list : {w->lstExt, w->lstSub}) {
      const QHeaderView* header = list->horizontalHeader();
      // For lstSub the loop starts at column 1, because its column 0 stretches over the remaining
      // width and has no fixed size to compare.
      for (int i = list == w->lstSub ? 1 : 0; i < header->count(); ++i)
        QCOMPARE(header->sectionSize(i), std::max(100, header->sectionSizeHint(i)));
    }
    // Stricter than the loop above: the header of this column must itself fit in 100 pixels, so
    // the larger size hint may not apply here.
    QCOMPARE(w->lstExt->horizontalHeader()->sectionSize(TExtListModel::ColFileType), 100);
    // The five columns fit the list without scrolling at the window's size.
    QVERIFY(w->lstExt->horizontalHeader()->length() <= w->lstExt->viewport()->width());
    QCOMPARE(w->lstSub->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    // The model returns the alignment flags as an int; the mask drops the vertical part, so a
    // header that is also centred vertically still compares equal to AlignLeft or AlignRight.
    const auto align = [](QAbstractItemModel* m, int section) {
      return Qt::Alignment(m->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
             Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(align(w->lstExt->model(), 0), Qt::AlignLeft);
    QCOMPARE(align(w->lstExt->model(), 1), Qt::AlignRight);
    QCOMPARE(align(w->lstExt->model(), 2), Qt::AlignRight);
    QCOMPARE(align(w->lstExt->model(), 3), Qt::AlignLeft);
    QCOMPARE(align(w->lstExt->model(), 4), Qt::AlignRight);
    QCOMPARE(align(w->lstSub->model(), 0), Qt::AlignLeft);
    QCOMPARE(align(w->lstSub->model(), 1), Qt::AlignRight);
    QVERIFY(w->Memo1->isReadOnly());
    QCOMPARE(w->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(w->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }

  void tabOrder() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    // The order does not follow the layout everywhere: BitBtn2 comes after the check boxes
    // although it sits beside txtFolder, and btnSaveLib comes before btnLoadLib.
    const QList<QWidget*> expected = {
        w->txtFolder,     w->btnFindExt,    w->btnExit,        w->btnAbout,       w->btnExcelAll,
        w->btnExcelExt,   w->btnExportINI,  w->cbxlibAutoLoad, w->cbxLibAutoSave, w->BitBtn2,
        w->lstExt,        w->Button1,       w->Button3,        w->Button4,        w->btnSaveLib,
        w->btnLoadLib,    w->btnExclustion, w->lstSub,         w->Button2,        w->btnLinkOpen,
        w->btnShowFolder, w->Memo1};
    QList<QWidget*> seen;
    QWidget* next = w->txtFolder;
    // The focus chain is a ring that also runs through widgets not listed here, such as panels,
    // and those are passed over. The walk ends back at txtFolder or once all 22 are found, so a
    // control missing from the chain gives a shorter list and not an endless loop.
    do {
      if (expected.contains(next) && !seen.contains(next)) seen.append(next);
      next = next->nextInFocusChain();
    } while (next != w->txtFolder && seen.size() < expected.size());
    QCOMPARE(seen, expected);
  }

  void folderPicker_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("after");
    QTest::newRow("cancel, empty field") << "" << false << "";
    QTest::newRow("cancel keeps the folder") << "/srv/old" << false << "/srv/old";
    QTest::newRow("confirm fills the field") << "" << true << "/srv/picked";
    QTest::newRow("confirm replaces the folder") << "/srv/old" << true << "/srv/picked";
  }
  void folderPicker() {
    QFETCH(QString, before);
    QFETCH(bool, confirm);
    QFETCH(QString, after);
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->txtFolder->setText(before);
    // A picker without an Answer stands for a cancelled dialog.
    if (confirm) fx.Picker.Answer = QStringLiteral("/srv/picked");
    // Taken before the click, so that the comparison at the end shows whether picking wrote to the
    // settings file.
    const QByteArray settings = fx.ReadSettings();
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    QCOMPARE(fx.Picker.Requests.size(), 1);
    QCOMPARE(fx.Picker.Requests[0].Caption, QStringLiteral("Folder를 선택하십시오."));
    // Holds for the rows that begin with "/srv/old" too: the folder in the field is not passed on
    // to the dialog.
    QCOMPARE(fx.Picker.Requests[0].StartFolder, QString());  // never preselected
    QCOMPARE(w->txtFolder->text(), after);
    QVERIFY(fx.Messages.Shown.isEmpty());
    QCOMPARE(fx.ReadSettings(), settings);  // the folder is stored only by a run
  }

  void pickingKeepsTheResult() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    // Kept only to compare addresses later: the same pointer after picking means that the
    // catalogue was not replaced.
    THDsInfo* catalogue = w->DsInfo.get();
    QCOMPARE(w->ExtModel()->rowCount(), 1);
    fx.Picker.Answer = QStringLiteral("/elsewhere");
    w->aSelectFolder->trigger();
    QCOMPARE(w->txtFolder->text(), QStringLiteral("/elsewhere"));
    QCOMPARE(w->DsInfo.get(), catalogue);
    QCOMPARE(w->ExtModel()->rowCount(), 1);
    // One run over a fully readable folder writes five lines; a cleared summary or a second run
    // would change that number.
    QCOMPARE(MemoLines(*w).size(), 5);
  }

  // An exception thrown in a command handler must end as one error message and not travel on
  // through Qt's event handling, which does not support that.
  void handlerErrorIsShownAndWindowStaysUsable() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    auto w = fx.MakeWindow();
    fx.Picker.Throw = "folder dialog failed";
    // A real click sends the exception along the path a user would cause, from the button through
    // its action to the handler; the test goes on only if the click returns normally.
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    const TMessage& shown = fx.Messages.Shown[0].Message;
    QCOMPARE(shown.Kind, TMessageKind::Error);
    QCOMPARE(shown.Title, QStringLiteral("extscan"));
    // The fake throws the text without a full stop; the display adds one.
    QCOMPARE(shown.Text, QStringLiteral("folder dialog failed."));
    // Still usable: the next commands work.
    fx.Picker.Throw = nullptr;
    // The same button is used again, now with an answer, so the command that failed is itself
    // shown to work afterwards.
    fx.Picker.Answer = fx.Root();
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    QCOMPARE(w->txtFolder->text(), fx.Root());
    QTest::mouseClick(w->btnFindExt, Qt::LeftButton);
    QCOMPARE(w->ExtModel()->rowCount(), 1);
    // Still the one message from the failed pick: neither the second pick nor the run added
    // another.
    QCOMPARE(fx.Messages.Shown.size(), 1);
  }

  void closeButtonClosesAndFrees() {
    TWindowFixture fx;
    fx.MakeFile("a.txt", 3);
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    QVERIFY(w->DsInfo);
    w->lstExt->selectRow(0);
    // Selecting a row fills the file list at once, so both models hold a row before the close and
    // the zero counts below mean something.
    QCOMPARE(w->SubModel()->rowCount(), 1);
    QTest::mouseClick(w->btnExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // The form object outlives its closing because w owns it, which lets the test look inside. The
    // catalogue is released by the close itself, and both lists are emptied with it.
    QVERIFY(!w->DsInfo);
    QCOMPARE(w->ExtModel()->rowCount(), 0);
    QCOMPARE(w->SubModel()->rowCount(), 0);
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  // A screen reader hears what each field and list is, in the window's
  // language, and that the extension list takes several rows.
  void accessibleNames() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    struct TCase {
      QWidget* Control;
      QString Name;
    };
    for (const TCase& c : {TCase{w->txtFolder, "분석할 폴더"}, TCase{w->Memo1, "분석 요약"},
                           TCase{w->lstExt, "확장자 목록"}, TCase{w->lstSub, "파일 목록"}}) {
      // Qt owns the returned interface and keeps it in a cache, so the test must not delete it.
      // The result is null for an object without accessibility support, hence the check before
      // use.
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.Control);
      QVERIFY(face);
      QCOMPARE(face->text(QAccessible::Name), c.Name);
      QVERIFY2(!face->text(QAccessible::Description).isEmpty(), qPrintable(c.Name));
    }
    // Qt's table has no state for it, so the description says it; its cells
    // carry the extended selection (Ctrl and Shift), those of lstSub do not.
    QAccessibleInterface* ext = QAccessible::queryAccessibleInterface(w->lstExt);
    QVERIFY(ext->text(QAccessible::Description).contains(QStringLiteral("여러 행")));
    // A cell can be queried only when there is a row. The run gives lstExt its row, and selecting
    // that row gives lstSub one.
    fx.MakeFile("a.txt", 1);
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    w->lstExt->selectRow(0);
    QAccessibleInterface* extCell = ext->tableInterface()->cellAt(0, 0);
    QAccessibleInterface* subCell =
        QAccessible::queryAccessibleInterface(w->lstSub)->tableInterface()->cellAt(0, 0);
    // cellAt() gives null for a position outside the table, so both cells are checked before their
    // state is read.
    QVERIFY(extCell && subCell);
    QVERIFY(extCell->state().extSelectable);
    QVERIFY(!subCell->state().extSelectable && !subCell->state().multiSelectable);
  }

  // The layout's place when the window fits on the screen there; moved just
  // enough to fit where it does not.
  void fitIntoArea_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("placed");
    const QSize frame(833 + 10, 566 + 40);
    // The frame is 843 x 606, so from (490, 193) it reaches x 1333 and y 799; both lie inside this
    // area and the point stays.
    QTest::newRow("fits") << QRect(0, 0, 1920, 1080) << QPoint(490, 193);
    // 1333 is beyond 1280, so x moves back to 1280 - 843 = 437, while y already fits.
    QTest::newRow("1280 wide") << QRect(0, 0, 1280, 1024) << QPoint(1280 - frame.width(), 193);
    // 799 is beyond 700, so y becomes 700 - 606 = 94 and x is kept.
    QTest::newRow("too low") << QRect(0, 0, 1920, 700) << QPoint(490, 700 - frame.height());
    // The area begins at x 600, to the right of 490, so the window moves right to the area's edge;
    // it then ends at 1443, inside 1920.
    QTest::newRow("panel on the left") << QRect(600, 0, 1320, 1080) << QPoint(600, 193);
    // Neither 843 nor 606 fits into 800 x 600. The area's top left corner wins, so the title bar
    // stays reachable and the overhang is at the right and bottom.
    QTest::newRow("smaller than the window") << QRect(0, 30, 800, 600) << QPoint(0, 30);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QPoint(1920, 193);
  }
  void fitIntoArea() {
    QFETCH(QRect, area);
    QFETCH(QPoint, placed);
    // The size repeats the frame computed in the data function; the two must be changed together.
    QCOMPARE(FitIntoArea(QPoint(490, 193), QSize(843, 606), area), placed);
  }

  // The window itself on the test screen.
  void placedInsideTheScreen() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect area = w->screen()->availableGeometry();
    // Includes the title bar and borders, which are known only once the window is shown; the
    // expected place is computed from this size and not from the 843 x 606 used in the table.
    const QRect frame = w->frameGeometry();
    QCOMPARE(frame.topLeft(), FitIntoArea(QPoint(490, 193), frame.size(), area));
    // Inside the area, or at its edge where the window is the larger one.
    if (frame.width() <= area.width())
      QVERIFY(area.left() <= frame.left() && frame.right() <= area.right());
    else
      QCOMPARE(frame.left(), area.left());
    // Height is judged apart from width, since a screen can be wide enough and yet too low.
    if (frame.height() <= area.height())
      QVERIFY(area.top() <= frame.top() && frame.bottom() <= area.bottom());
    else
      QCOMPARE(frame.top(), area.top());
  }

  void closeBeforeAnyRun() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // close() returns true only if the window accepts the close event. Here that must work with no
    // catalogue to release, and without a message.
    QVERIFY(w->close());
    QVERIFY(!w->DsInfo);
    QVERIFY(fx.Messages.Shown.isEmpty());
  }
};

// The generated .moc file is included after the class because Q_OBJECT is used in a .cpp file, and
// the meta-object code needs the full class definition.
EXTSCAN_TEST_MAIN(TestWindow)
#include "WindowTests.moc"

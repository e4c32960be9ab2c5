// The window's layout and action table: every control, its place and
// picture, the captions of the actions and the buttons bound to them.
#include "window/analysis.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "models/ListModels.h"
#include "platform/AppInfo.h"
#include "text/Strings.h"
#include "widgets/Panel.h"
#include "widgets/RowListView.h"
#include "widgets/ShareBarDelegate.h"

namespace extscan {

namespace {

// Window layout in pixels at 96 dpi.
constexpr int kLeft = 490;
// With kLeft this is only the wished position of the top left corner. PlaceOnScreen may shift it
// to keep the window on the screen.
constexpr int kTop = 193;
constexpr int kClientWidth = 833;
constexpr int kClientHeight = 566;
constexpr int kPanel1Height = 65;
constexpr int kPanel8Height = 100;
constexpr int kSplitterHeight = 5;
constexpr int kPanel3Height = 211;
constexpr int kButtonColumnWidth = 100;
const QColor kMoneyGreen(192, 220, 192);
const QColor kSkyBlue(166, 202, 240);

// The button is made without a parent, so the caller has to put it somewhere; here each one goes
// to a panel's Place once it is set up.
QPushButton* NewButton(const char* name) {
  auto* button = new QPushButton;
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// A button that starts an action and shows the action's caption.
void BindButton(QPushButton* button, QAction* action, bool showPicture = false) {
  // One lambda serves the first fill and every later change. It copies the pointers, because it
  // outlives this call inside the connection.
  auto update = [button, action, showPicture] {
    button->setText(action->text());
    button->setEnabled(action->isEnabled());
    if (showPicture) button->setIcon(action->icon());
  };
  // The changed signal reports later changes only; without this call the button would stay blank
  // until the action is next altered.
  update();
  // The button is the context object, so Qt drops the connection when the button is destroyed and
  // the lambda cannot touch a deleted button. Disabling an action is enough to grey its button.
  QObject::connect(action, &QAction::changed, button, update);
  // The click goes through trigger, not straight to the handler: a disabled action then ignores
  // it, and button and menu item run the same slot.
  QObject::connect(button, &QPushButton::clicked, action, [action] { action->trigger(); });
}

// The settings shared by both lists. The model comes first because setModel creates the selection
// model and the header sections that BuildControls uses afterwards. The view does not take
// ownership of the model, so the caller must give it a parent.
void SetUpList(QTableView* list, QAbstractItemModel* model, QAbstractItemView::SelectionMode mode) {
  list->setModel(model);
  list->setSelectionMode(mode);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setShowGrid(true);
  list->setSortingEnabled(false);
  list->setWordWrap(false);
  // Tab leaves the list instead of walking through its cells, which the tab order set in
  // BuildControls relies on.
  list->setTabKeyNavigation(false);
  list->setCornerButtonEnabled(false);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Uniform rows: the view never measures rows, so a million of them cost
  // nothing to lay out.
  QHeaderView* rows = list->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // The minimum is lowered first so that it cannot keep the rows taller than the height set next:
  // a font 16 pixels high gives rows of 20.
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(list->fontMetrics().height() + 4);
  QHeaderView* columns = list->horizontalHeader();
  columns->setHighlightSections(false);
  columns->setSectionsClickable(false);
  columns->setStretchLastSection(false);
  // The selection stays visible when the list loses the focus.
  QPalette palette = list->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  list->setPalette(palette);
}

// A click on a column header sorts by it; the window does the sorting (the
// view's own sorting stays off, so that nothing sorts on its own).
void SetUpSorting(QTableView* list) {
  QHeaderView* columns = list->horizontalHeader();
  // Has to run after SetUpList, which switches clicks off. A click now moves the sort indicator,
  // and the header's sortIndicatorChanged signal carries column and order to the window's handler.
  columns->setSectionsClickable(true);
  columns->setSortIndicatorShown(true);
}

// 100 pixels, or what the header's caption needs with the sort indicator
// (any column can carry it), so that no header is cut.
int ColumnWidth(const QTableView* list, int column) {
  return std::max(100, list->horizontalHeader()->sectionSizeHint(column));
}

// What a screen reader says for a field or a list.
void Describe(QWidget* control, int nameId, int descriptionId) {
  control->setAccessibleName(LoadStr(nameId));
  control->setAccessibleDescription(LoadStr(descriptionId));
}

QIcon Picture(const char* name) {
  // Comes before the path is used: QIcon reports no error for a resource it cannot find, the
  // picture would just be missing.
  EnsureResources();
  return QIcon(QStringLiteral(":/extscan/") + QLatin1String(name));
}

}  // namespace

void TExtViewForm::BuildActions() {
  struct TActionDef {
    QAction** Field;
    const char* Name;
    const char* Category;
    QString Caption;
    const char* Picture;
    void (TExtViewForm::*Handler)();
  };
  // The captions in the window's language, but for the three type words,
  // which are the words the list, the settings file and the filter file hold
  // in every language, and the toggle's, which no control shows.
  const TActionDef defs[] = {
      {&aSelectFolder, "aSelectFolder", "Main", tr("Folder선택", "aSelectFolder"), "folder16.png",
       &TExtViewForm::aSelectFolderExecute},
      {&aFindExt, "aFindExt", "Main", tr("확장자분석", "aFindExt"), nullptr,
       &TExtViewForm::aFindExtExecute},
      {&aShowNotepad, "aShowNotepad", "FileList", tr("Notepad", "aShowNotepad"), "notepad16.png",
       &TExtViewForm::aShowNotepadExecute},
      {&aSetASCII, "aSetASCII", "ExtList", QStringLiteral("ASCII"), nullptr,
       &TExtViewForm::aSetASCIIExecute},
      {&aSetBinary, "aSetBinary", "ExtList", QStringLiteral("Binary"), nullptr,
       &TExtViewForm::aSetBinaryExecute},
      {&aSetIGNORE, "aSetIGNORE", "ExtList", QStringLiteral("Ignore"), nullptr,
       &TExtViewForm::aSetIGNOREExecute},
      {&aExtLibLoad, "aExtLibLoad", "ExtList", tr("Load Ext Lib", "aExtLibLoad"), nullptr,
       &TExtViewForm::aExtLibLoadExecute},
      {&aExtLibSave, "aExtLibSave", "ExtList", tr("Save Ext Lib", "aExtLibSave"), nullptr,
       &TExtViewForm::aExtLibSaveExecute},
      {&aAbout, "aAbout", "Main", tr("About", "aAbout"), nullptr, &TExtViewForm::aAboutExecute},
      {&aShowLink, "aShowLink", "FileList", tr("연결프로그램", "aShowLink"), nullptr,
       &TExtViewForm::aShowLinkExecute},
      {&aExcelAll, "aExcelAll", "Main", tr("Excel-ALL", "aExcelAll"), nullptr,
       &TExtViewForm::aExcelAllExecute},
      {&aExcelExt, "aExcelExt", "Main", tr("Excel-Ext", "aExcelExt"), nullptr,
       &TExtViewForm::aExcelExtExecute},
      {&aShowFolder, "aShowFolder", "FileList", tr("Folder열기", "aShowFolder"), nullptr,
       &TExtViewForm::aShowFolderExecute},
      {&aSetExclusion, "aSetExclusion", "ExtList", tr("Exclusion", "aSetExclusion"), nullptr,
       &TExtViewForm::aSetExclusionExecute},
      {&aExportINI, "aExportINI", "Main", tr("Export INI", "aExportINI"), nullptr,
       &TExtViewForm::aExportINIExecute},
      {&aToggleFileExt, "aToggleFileExt", "ExtList", QStringLiteral("aToggleFileExt"), nullptr,
       &TExtViewForm::aToggleFileExtExecute},
      {&aShowUnreadableFolders, "aShowUnreadableFolders", "Main",
       tr("Unreadable Folders", "aShowUnreadableFolders"), nullptr,
       &TExtViewForm::aShowUnreadableFoldersExecute},
  };
  for (const TActionDef& def : defs) {
    auto* action = new QAction(def.Caption, this);
    action->setObjectName(QLatin1String(def.Name));
    action->setProperty("category", QLatin1String(def.Category));
    if (def.Picture) action->setIcon(Picture(def.Picture));
    connect(action, &QAction::triggered, this, def.Handler);
    addAction(action);
    *def.Field = action;
  }
  aShowUnreadableFolders->setEnabled(false);  // until a scan meets such folders
}

void TExtViewForm::BuildControls() {
  setObjectName(QStringLiteral("ExtViewForm"));
  setWindowIcon(ApplicationIcon());
  resize(kClientWidth, kClientHeight);
  PlaceOnScreen({kLeft, kTop});

  // Panel1: folder field and the main commands.
  Panel1 = new TPanel(QStringLiteral("Panel1"), QSize(kClientWidth, kPanel1Height), this);
  Panel1->setFixedHeight(kPanel1Height);
  txtFolder = new QLineEdit;
  txtFolder->setObjectName(QStringLiteral("txtFolder"));
  txtFolder->setReadOnly(true);
  {
    QPalette palette = txtFolder->palette();
    palette.setColor(QPalette::Base, kMoneyGreen);
    txtFolder->setPalette(palette);
  }
  Describe(txtFolder, res::SFolderFieldName, res::SFolderFieldDescription);
  Panel1->Place(txtFolder, 5, 7, 548, 21);
  BitBtn2 = NewButton("BitBtn2");
  BindButton(BitBtn2, aSelectFolder, true);
  BitBtn2->setIconSize(QSize(16, 16));
  Panel1->Place(BitBtn2, 555, 4, 89, 25);
  btnFindExt = NewButton("btnFindExt");
  BindButton(btnFindExt, aFindExt);
  Panel1->Place(btnFindExt, 647, 4, 75, 25);
  btnExit = NewButton("btnExit");
  btnExit->setText(tr("Close", "btnExit"));
  connect(btnExit, &QPushButton::clicked, this, &TExtViewForm::btnExitClick);
  Panel1->Place(btnExit, 752, 5, 75, 25, Qt::TopEdge | Qt::RightEdge);
  btnExcelAll = NewButton("btnExcelAll");
  BindButton(btnExcelAll, aExcelAll);
  Panel1->Place(btnExcelAll, 9, 34, 75, 25);
  btnExcelExt = NewButton("btnExcelExt");
  BindButton(btnExcelExt, aExcelExt);
  Panel1->Place(btnExcelExt, 89, 34, 75, 25);
  btnExportINI = NewButton("btnExportINI");
  BindButton(btnExportINI, aExportINI);
  Panel1->Place(btnExportINI, 171, 34, 75, 25);
  cbxlibAutoLoad = new QCheckBox(tr("AutoLoad Lib", "cbxlibAutoLoad"));
  cbxlibAutoLoad->setObjectName(QStringLiteral("cbxlibAutoLoad"));
  // Every change of state runs the handler, also one made by LoadSettings.
  connect(cbxlibAutoLoad, &QCheckBox::toggled, this, &TExtViewForm::cbxlibAutoLoadClick);
  Panel1->Place(cbxlibAutoLoad, 256, 40, 97, 17);
  cbxLibAutoSave = new QCheckBox(tr("AutoSave Lib", "cbxLibAutoSave"));
  cbxLibAutoSave->setObjectName(QStringLiteral("cbxLibAutoSave"));
  connect(cbxLibAutoSave, &QCheckBox::toggled, this, &TExtViewForm::cbxLibAutoSaveClick);
  Panel1->Place(cbxLibAutoSave, 360, 40, 97, 17);
  btnAbout = NewButton("btnAbout");
  BindButton(btnAbout, aAbout);
  Panel1->Place(btnAbout, 753, 34, 75, 25, Qt::TopEdge | Qt::RightEdge);

  // Panel8: the summary text.
  Panel8 = new TPanel(QStringLiteral("Panel8"), QSize(kClientWidth, kPanel8Height), this);
  Panel8->setFixedHeight(kPanel8Height);
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Describe(Memo1, res::SSummaryName, res::SSummaryDescription);
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo1, &QWidget::customContextMenuRequested, this, &TExtViewForm::Memo1ContextMenu);
  Memo1->installEventFilter(this);
  Memo1->viewport()->installEventFilter(this);
  auto* memoLayout = new QVBoxLayout(Panel8);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  memoLayout->addWidget(Memo1);

  const int middleHeight =
      kClientHeight - kPanel1Height - kPanel8Height - kSplitterHeight - kPanel3Height;

  // Panel2: the extension list and the classification buttons.
  Panel2 = new TPanel(QStringLiteral("Panel2"), QSize(kClientWidth, middleHeight));
  Panel6 =
      new TPanel(QStringLiteral("Panel6"), QSize(kClientWidth - kButtonColumnWidth, middleHeight));
  extModel_ = new TExtListModel(this);
  lstExt = new TRowListView;
  lstExt->setObjectName(QStringLiteral("lstExt"));
  SetUpList(lstExt, extModel_, QAbstractItemView::ExtendedSelection);
  Describe(lstExt, res::SExtListName, res::SExtListDescription);
  SetUpSorting(lstExt);
  for (int column = 0; column < TExtListModel::ColumnCount; ++column) {
    lstExt->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
    lstExt->horizontalHeader()->resizeSection(column, ColumnWidth(lstExt, column));
  }
  lstExt->setItemDelegateForColumn(TExtListModel::ColShare, new TShareBarDelegate(lstExt));
  auto* extLayout = new QVBoxLayout(Panel6);
  extLayout->setContentsMargins(0, 0, 0, 0);
  extLayout->addWidget(lstExt);
  Panel7 = new TPanel(QStringLiteral("Panel7"), QSize(kButtonColumnWidth, middleHeight));
  // As wide as the design, or as the widest caption needs.
  Panel7->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  struct TColumnButton {
    QPushButton** Field;
    const char* Name;
    QAction* Action;
    int Left, Top;
  };
  for (const TColumnButton& b :
       {TColumnButton{&Button1, "Button1", aSetASCII, 14, 4},
        TColumnButton{&Button3, "Button3", aSetBinary, 14, 32},
        TColumnButton{&Button4, "Button4", aSetIGNORE, 14, 61},
        TColumnButton{&btnExclustion, "btnExclustion", aSetExclusion, 14, 91},
        TColumnButton{&btnLoadLib, "btnLoadLib", aExtLibLoad, 14, 120},
        TColumnButton{&btnSaveLib, "btnSaveLib", aExtLibSave, 14, 149}}) {
    *b.Field = NewButton(b.Name);
    BindButton(*b.Field, b.Action);
    Panel7->Place(*b.Field, b.Left, b.Top, 75, 25);
  }
  auto* middleLayout = new QHBoxLayout(Panel2);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  middleLayout->setSpacing(0);
  middleLayout->addWidget(Panel6, 1);
  middleLayout->addWidget(Panel7);

  // Panel3: the file list and the file buttons.
  Panel3 = new TPanel(QStringLiteral("Panel3"), QSize(kClientWidth, kPanel3Height));
  Panel4 =
      new TPanel(QStringLiteral("Panel4"), QSize(kClientWidth - kButtonColumnWidth, kPanel3Height));
  subModel_ = new TFileListModel(this);
  lstSub = new TRowListView;
  lstSub->setObjectName(QStringLiteral("lstSub"));
  SetUpList(lstSub, subModel_, QAbstractItemView::SingleSelection);
  Describe(lstSub, res::SFileListName, res::SFileListDescription);
  // A long path keeps its start and its file name; the tooltip shows it all.
  lstSub->setTextElideMode(Qt::ElideMiddle);
  lstSub->horizontalHeader()->setSectionResizeMode(TFileListModel::ColFullPath,
                                                   QHeaderView::Stretch);
  lstSub->horizontalHeader()->setSectionResizeMode(TFileListModel::ColSize, QHeaderView::Fixed);
  SetUpSorting(lstSub);
  lstSub->horizontalHeader()->resizeSection(TFileListModel::ColSize,
                                            ColumnWidth(lstSub, TFileListModel::ColSize));
  // The group's own order until the user picks another: no indicator.
  lstSub->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  auto* subLayout = new QVBoxLayout(Panel4);
  subLayout->setContentsMargins(0, 0, 0, 0);
  subLayout->addWidget(lstSub);
  Panel5 = new TPanel(QStringLiteral("Panel5"), QSize(kButtonColumnWidth, kPanel3Height));
  Panel5->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  for (const TColumnButton& b :
       {TColumnButton{&Button2, "Button2", aShowNotepad, 14, 4},
        TColumnButton{&btnLinkOpen, "btnLinkOpen", aShowLink, 14, 32},
        TColumnButton{&btnShowFolder, "btnShowFolder", aShowFolder, 15, 60}}) {
    *b.Field = NewButton(b.Name);
    BindButton(*b.Field, b.Action);
    Panel5->Place(*b.Field, b.Left, b.Top, 75, 25);
  }
  auto* bottomLayout = new QHBoxLayout(Panel3);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  bottomLayout->addWidget(Panel4, 1);
  bottomLayout->addWidget(Panel5);

  // The splitter between the two lists: dragging it changes the file list's
  // height; the extension list takes the rest, also when the window grows.
  Splitter2 = new QSplitter(Qt::Vertical, this);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->setHandleWidth(kSplitterHeight);
  Splitter2->setChildrenCollapsible(false);
  Splitter2->addWidget(Panel2);
  Splitter2->addWidget(Panel3);
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);
  Splitter2->setSizes({middleHeight, kPanel3Height});
  if (QWidget* handle = Splitter2->handle(1)) {
    handle->setObjectName(QStringLiteral("Splitter2Handle"));
    QPalette palette = handle->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    handle->setPalette(palette);
    handle->setAutoFillBackground(true);
  }

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(Panel1);
  root->addWidget(Panel8);
  root->addWidget(Splitter2, 1);

  connect(lstExt->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TExtViewForm::lstExtSelectItem);
  connect(lstExt, &QTableView::doubleClicked, this, &TExtViewForm::aToggleFileExtExecute);
  connect(lstSub, &QTableView::doubleClicked, this, &TExtViewForm::aShowNotepadExecute);
  connect(lstExt->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          &TExtViewForm::lstExtColumnClick);
  connect(lstSub->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          &TExtViewForm::lstSubColumnClick);
  lstExt->installEventFilter(this);
  BuildContextMenus();
  BuildChart();
  BuildScanFileCommands();
  BuildCompareCommands();

  const QWidget* order[] = {
      txtFolder,    btnFindExt,     btnExit,        btnAbout,   btnExcelAll,   btnExcelExt,
      btnExportINI, cbxlibAutoLoad, cbxLibAutoSave, BitBtn2,    lstExt,        Button1,
      Button3,      Button4,        btnSaveLib,     btnLoadLib, btnExclustion, lstSub,
      Button2,      btnLinkOpen,    btnShowFolder,  Memo1};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
  txtFolder->setFocus();
  // Wider where a larger font or a longer translation needs it, so that no
  // caption of the top row is cut.
  if (Panel1->sizeHint().width() > width()) {
    resize(Panel1->sizeHint().width(), height());
    PlaceOnScreen({kLeft, kTop});
  }
}

// Moves the window as near to the wanted corner as the screen allows. That corner alone picks the
// screen; a point outside every screen falls back to the primary one, and with no screen at all
// the point is used unchecked. The size is the larger of frame and client area in each direction,
// so a frame not yet known cannot make it too small.
void TExtViewForm::PlaceOnScreen(QPoint wanted) {
  QScreen* screen = QGuiApplication::screenAt(wanted);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) {
    move(wanted);
    return;
  }
  // Before the window is shown its frame may not be known yet; then the
  // client size stands for it, and showEvent places it again.
  move(FitIntoArea(wanted, frameGeometry().size().expandedTo(size()), screen->availableGeometry()));
}

void TExtViewForm::showEvent(QShowEvent* event) {
  // Runs for the first show made by the program only. Spontaneous events come from the window
  // system, for example on restoring a minimised window, and a later hide and show must leave the
  // window where the user put it.
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    // For a window both pos and move count from the frame's corner, so a position that already
    // fits is kept unchanged.
    PlaceOnScreen(pos());
  }
  QWidget::showEvent(event);
}

}  // namespace extscan

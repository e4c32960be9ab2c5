// The context menus of the two lists and the copy commands they offer. The
// extension list's menu holds "Suggest Types", the classification commands
// of the button column, "Copy" (the rows as the list shows them) and "Sort
// by"; the file list's menu holds the three file actions, "Copy Path" (the
// real paths, as text and as a uri-list) and "Sort by". Both open by right click, the Menu key
// and Shift+F10 (TContextMenuHook); the items are the window's actions, so a command runs
// exactly as from its button and is disabled with it during long work.
// Another command joins a menu by adding its action to mnuExt or mnuSub.
#include "window/analysis.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/PathTransfer.h"
#include "widgets/ContextMenuHook.h"

namespace extscan {

namespace {

// A command of a menu that the action table does not hold; Ctrl+C while
// its list has the focus.
QAction* NewMenuCommand(QWidget* window, QWidget* list, const char* name, const QString& caption) {
  auto* action = new QAction(caption, window);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(QKeySequence::Copy);
  action->setShortcutContext(Qt::WidgetShortcut);
  list->addAction(action);
  return action;
}

// One cell as a field of a tab-separated line: a tab or a line break of the
// text (a hand-edited word, say) would break the table's shape.
QString Field(QString text) {
  for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r')}) text.replace(c, QChar(u' '));
  return text;
}

// The header line, then the rows, each with the cells the list shows.
QString TableText(const QAbstractItemModel& model, const std::vector<int>& rows) {
  QStringList lines;
  QStringList cells;
  for (int column = 0; column < model.columnCount(); ++column)
    cells << Field(model.headerData(column, Qt::Horizontal).toString());
  lines << cells.join(QChar(u'\t'));
  for (const int row : rows) {
    cells.clear();
    for (int column = 0; column < model.columnCount(); ++column)
      cells << Field(model.data(model.index(row, column)).toString());
    lines << cells.join(QChar(u'\t'));
  }
  return lines.join(QChar(u'\n'));
}

}  // namespace

void TExtViewForm::BuildContextMenus() {
  aSuggestTypes = new QAction(tr("Suggest Types", "aSuggestTypes"), this);
  aSuggestTypes->setObjectName(QStringLiteral("aSuggestTypes"));
  connect(aSuggestTypes, &QAction::triggered, this, &TExtViewForm::aSuggestTypesExecute);
  aCopyExt = NewMenuCommand(this, lstExt, "aCopyExt", tr("Copy", "aCopyExt"));
  connect(aCopyExt, &QAction::triggered, this, &TExtViewForm::aCopyExtExecute);
  aCopyPath = NewMenuCommand(this, lstSub, "aCopyPath", tr("Copy Path", "aCopyPath"));
  connect(aCopyPath, &QAction::triggered, this, &TExtViewForm::aCopyPathExecute);

  mnuExt = new QMenu(this);
  mnuExt->setObjectName(QStringLiteral("mnuExt"));
  mnuExt->addAction(aSuggestTypes);
  mnuExt->addSeparator();
  mnuExt->addActions({aSetASCII, aSetBinary, aSetIGNORE, aSetExclusion});
  mnuExt->addSeparator();
  mnuExt->addAction(aCopyExt);
  aSortExt = NewSortCommand(lstExt, "aSortExt");
  mnuExt->addAction(aSortExt);
  new TContextMenuHook(lstExt, mnuExt);

  mnuSub = new QMenu(this);
  mnuSub->setObjectName(QStringLiteral("mnuSub"));
  mnuSub->addActions({aShowNotepad, aShowLink, aShowFolder});
  mnuSub->addSeparator();
  mnuSub->addAction(aCopyPath);
  aSortSub = NewSortCommand(lstSub, "aSortSub");
  mnuSub->addAction(aSortSub);
  BuildExclusionCommands();
  new TContextMenuHook(lstSub, mnuSub);
}

void TExtViewForm::aCopyExtExecute() {
  Guarded([this] {
    // The selected rows in the list's order.
    std::vector<int> rows;
    for (const int32_t group : SelectedGroups()) rows.push_back(extModel_->RowOf(group));
    if (rows.empty()) return;
    env_.Clipboard->SetText(TableText(*extModel_, rows));
  });
}

void TExtViewForm::aCopyPathExecute() {
  Guarded([this] {
    std::vector<int> rows;
    for (const QModelIndex& index : lstSub->selectionModel()->selectedRows())
      rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    // The real paths, not the list's visible form (which writes a
    // backslash as \\): always as a uri-list, whose percent-encoding carries
    // every byte; as plain text too, one a line, when each path is
    // well-formed UTF-8 without a line break and so its own text.
    std::vector<std::string> paths;
    for (const int row : rows)
      if (const THFileItem* file = subModel_->File(row)) paths.push_back(file->FullPath());
    if (paths.empty()) return;
    TClipboardData data;
    if (const std::optional<std::string> text = PlainPathText(paths))
      data.Text = QString::fromStdString(*text);
    data.UriList = QByteArray::fromStdString(UriList(paths));
    env_.Clipboard->SetData(data);
  });
}

}  // namespace extscan

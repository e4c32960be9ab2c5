// The order of the two lists: a click on a column header, or "Sort by" in
// the list's context menu, sorts by that column, the header shows the order,
// lstExt's order is kept in the settings file and comes back with every
// analysis. Sorting moves rows only: the
// catalogue keeps its order, and every command finds the group behind a row
// through the list's model.
#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableView>

#include "model/ListOrder.h"
#include "models/ListModels.h"
#include "window/analysis.h"

namespace extscan {

namespace {

void ShowIndicator(QTableView* list, int column, bool descending) {
  // Set from code: the header's own signal would sort again.
  const QSignalBlocker quiet(list->horizontalHeader());
  list->horizontalHeader()->setSortIndicator(column,
                                             descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void KeepCurrentRowVisible(QTableView* list) {
  const QModelIndex current = list->currentIndex();
  if (current.isValid()) list->scrollTo(current);
}

// What a click on the column's header does: the sorted column reverses its
// order, another one starts in its own first order (the model's initial
// order: largest first for numbers). The header's signal then sorts, as
// after a click.
void SortByColumn(QTableView* list, int column) {
  QHeaderView* header = list->horizontalHeader();
  Qt::SortOrder order;
  if (header->sortIndicatorSection() == column) {
    order = header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                : Qt::AscendingOrder;
  } else {
    const QVariant initial =
        list->model()->headerData(column, Qt::Horizontal, Qt::InitialSortOrderRole);
    order = initial.isValid() ? static_cast<Qt::SortOrder>(initial.toInt()) : Qt::AscendingOrder;
  }
  header->setSortIndicator(column, order);
}

// The column commands' checks follow the header's indicator.
void CheckSortedColumn(const QList<QAction*>& columns, const QHeaderView* header) {
  const int sorted = header->sortIndicatorSection();
  for (int column = 0; column < columns.size(); ++column)
    columns[column]->setChecked(column == sorted);
}

}  // namespace

QAction* TExtViewForm::NewSortCommand(QTableView* list, const char* name) {
  // The commands are the window's own, so that long work disables them with
  // the others.
  auto* command = new QAction(tr("Sort by", "aSortBy"), this);
  command->setObjectName(QLatin1String(name));
  auto* menu = new QMenu(this);
  menu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
  command->setMenu(menu);
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  QList<QAction*> columns;
  const QAbstractItemModel* model = list->model();
  for (int column = 0; column < model->columnCount(); ++column) {
    auto* item = new QAction(model->headerData(column, Qt::Horizontal).toString(), this);
    item->setObjectName(QLatin1String(name) + QString::number(column));
    item->setCheckable(true);
    group->addAction(item);
    menu->addAction(item);
    columns << item;
    connect(item, &QAction::triggered, this, [list, column] { SortByColumn(list, column); });
  }
  menu->addSeparator();
  auto* reverse = new QAction(tr("Reverse order", "aReverseOrder"), this);
  reverse->setObjectName(QLatin1String(name) + QStringLiteral("Reverse"));
  menu->addAction(reverse);
  connect(reverse, &QAction::triggered, this, [list] {
    const int sorted = list->horizontalHeader()->sortIndicatorSection();
    if (sorted >= 0) SortByColumn(list, sorted);
  });
  const QHeaderView* header = list->horizontalHeader();
  connect(header, &QHeaderView::sortIndicatorChanged, menu,
          [columns, header] { CheckSortedColumn(columns, header); });
  connect(menu, &QMenu::aboutToShow, menu, [columns, reverse, header] {
    CheckSortedColumn(columns, header);
    // Nothing to reverse while the list keeps its own order.
    reverse->setVisible(header->sortIndicatorSection() >= 0);
  });
  CheckSortedColumn(columns, header);
  return command;
}

void TExtViewForm::ApplyListSort(const TListSort& sort) {
  ShowIndicator(lstExt, TExtListModel::ColumnOfKey(sort.Key), sort.Descending);
  extModel_->SetSort(sort);
  KeepCurrentRowVisible(lstExt);
}

void TExtViewForm::ResortByWords() {
  if (extModel_->Sort().Key != TListSortKey::Type) return;
  extModel_->Resort();
  KeepCurrentRowVisible(lstExt);
}

void TExtViewForm::lstSubColumnClick(int column, Qt::SortOrder order) {
  Guarded([&] {
    if (IsBusy()) return;
    subModel_->SetSort({TFileListModel::KeyOfColumn(column), order == Qt::DescendingOrder});
    KeepCurrentRowVisible(lstSub);
  });
}

}  // namespace extscan

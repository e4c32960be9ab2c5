// The order of the two lists: a click on a column header sorts by that
// column, the header shows the order, lstExt's order is kept in the settings
// file and comes back with every analysis. Sorting moves rows only: the
// catalogue keeps its order, and every command finds the group behind a row
// through the list's model.
#include <QHeaderView>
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

}  // namespace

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

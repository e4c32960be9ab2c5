// The list view of the window's two lists: a table whose unit is the row.
// The keys move through whole rows and select the row they land on (Home,
// End, Page Up, Page Down, also with Ctrl); Left and Right never move an
// invisible cell cursor between columns, they scroll the list sideways where
// its columns are wider than the list (in lstExt they are also the
// classification's keys, which the window handles before the view).
#pragma once

#include <QTableView>

namespace extscan {

class TRowListView : public QTableView {
  Q_OBJECT
 public:
  using QTableView::QTableView;

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace extscan

#include "widgets/RowListView.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace extscan {

QModelIndex TRowListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  QAbstractItemModel* m = model();
  const int rows = m ? m->rowCount(rootIndex()) : 0;
  const QModelIndex current = currentIndex();
  const int column = current.isValid() ? current.column() : 0;
  switch (cursorAction) {
    case MoveHome:  // the table's Home goes to the row's first cell
      return rows > 0 ? m->index(0, column, rootIndex()) : QModelIndex();
    case MoveEnd:
      return rows > 0 ? m->index(rows - 1, column, rootIndex()) : QModelIndex();
    case MoveLeft:
    case MoveRight:
      return current;
    default:
      return QTableView::moveCursor(cursorAction, modifiers);
  }
}

QItemSelectionModel::SelectionFlags TRowListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  // Ctrl with a moving key would only move the current row; here it selects
  // the row it lands on, as without Ctrl. Shift still extends the range.
  if (event && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    switch (key->key()) {
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        if ((mods & Qt::ControlModifier) && !(mods & Qt::ShiftModifier))
          return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        break;
      default:
        break;
    }
  }
  return QTableView::selectionCommand(index, event);
}

void TRowListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    QScrollBar* bar = horizontalScrollBar();
    bar->triggerAction(event->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                    : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace extscan

/*
 * Filters the events of a list and its viewport and pops up the menu on request. eventFilter
 * recognises the request and picks the position, the pointer for the mouse and
 * KeyboardMenuPosition otherwise, and Open decides whether the menu appears. A recognised request
 * is consumed even when Open does nothing.
 */
#include "widgets/ContextMenuHook.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace extscan {

TContextMenuHook::TContextMenuHook(QAbstractItemView* list, QMenu* menu)
    : QObject(list), list_(list), viewport_(list->viewport()), menu_(menu) {
  // The hook handles every request itself; the list's own handling (none
  // for a table) never runs.
  list->installEventFilter(this);
  // Mouse requests reach a scroll area through its viewport, while keys go to the list itself, so
  // both are watched.
  viewport_->installEventFilter(this);
}

QPoint TContextMenuHook::KeyboardMenuPosition() const {
  QWidget* viewport = list_->viewport();
  QPoint local(0, 0);
  const QModelIndex current = list_->currentIndex();
  if (current.isValid()) {
    const QRect row = list_->visualRect(current.siblingAtColumn(0));
    // A current row scrolled out of sight would put the menu away from the list, so the corner is
    // used instead.
    if (row.isValid() && viewport->rect().intersects(row)) local = row.bottomLeft();
  }
  return viewport->mapToGlobal(local);
}

void TContextMenuHook::Open(QPoint global) {
  if (!list_->isEnabled() || menu_->isVisible()) return;
  menu_->popup(global);
}

bool TContextMenuHook::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_ && watched != viewport_) return false;
  if (event->type() == QEvent::ContextMenu) {
    auto* request = static_cast<QContextMenuEvent*>(event);
    // A platform that makes a request of the Menu key as well finds the
    // menu open already.
    Open(request->reason() == QContextMenuEvent::Mouse ? request->globalPos()
                                                       : KeyboardMenuPosition());
    request->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched == list_) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Other modifiers, such as the keypad flag, are masked out so that they do not block the keys.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool menuKey = key->key() == Qt::Key_Menu && mods == Qt::NoModifier;
    const bool shiftF10 = key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
      Open(KeyboardMenuPosition());
      key->accept();
      return true;
    }
  }
  return false;
}

}  // namespace extscan

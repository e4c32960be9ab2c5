// Opens a list's context menu the ways a user asks for it: a right click
// (at the pointer), the Menu key and Shift+F10 (at the current row, or the
// list's top left corner when it has none). The menu pops up without a
// modal loop of its own; its items run their actions as usual.
#pragma once

#include <QObject>
#include <QPoint>

class QAbstractItemView;
class QMenu;

namespace extscan {

class TContextMenuHook : public QObject {
  Q_OBJECT
 public:
  // Watches the list and its viewport; the menu must outlive the hook.
  TContextMenuHook(QAbstractItemView* list, QMenu* menu);

  // Where a keyboard request opens the menu, in global coordinates.
  QPoint KeyboardMenuPosition() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Open(QPoint global);

  QAbstractItemView* list_;
  // Kept from the start: while the list is being destroyed its events still
  // come here, and the list can no longer be asked for its viewport.
  QObject* viewport_;
  QMenu* menu_;
};

}  // namespace extscan

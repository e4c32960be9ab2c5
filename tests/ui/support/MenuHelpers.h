// Context menus as a keyboard user meets them: the open popup, its items,
// and choosing one with the arrow keys and Return.
#pragma once

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace extscan::test {

// The menu that pops up now, or nullptr.
inline QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// The captions of the menu's items, separators left out.
inline QStringList MenuCaptions(const QMenu* menu) {
  QStringList captions;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator() && action->isVisible()) captions << action->text();
  return captions;
}

// What assistive technology is told of each item, separators left out.
inline QStringList MenuAccessibleNames(QMenu* menu) {
  QStringList names;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
  if (!face) return names;
  for (int i = 0; i < face->childCount(); ++i) {
    QAccessibleInterface* item = face->child(i);
    if (item && item->role() != QAccessible::Separator) names << item->text(QAccessible::Name);
  }
  return names;
}

// Moves down to the item with the caption and presses Return; false when
// no enabled item has it.
inline bool ChooseByKeys(QMenu* menu, const QString& caption) {
  for (int step = 0; step <= menu->actions().size(); ++step) {
    if (menu->activeAction() && menu->activeAction()->text() == caption) {
      QTest::keyClick(menu, Qt::Key_Return);
      return true;
    }
    QTest::keyClick(menu, Qt::Key_Down);
  }
  return false;
}

}  // namespace extscan::test

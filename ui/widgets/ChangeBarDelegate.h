// Draws the change column of "Extension Changes": a bar from the cell's
// middle, to the right for growth and to the left for shrinkage, as long as
// the row's change against the largest one, in the colour of the
// extension's file type word (the share column's colours), behind the
// cell's text. On a selected row the bar becomes a strip along the bottom.
#pragma once

#include <QStyledItemDelegate>

namespace extscan {

class TChangeBarDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The bar of a cell: half its width for the largest change, from the
  // middle rightwards for a positive share, leftwards for a negative one;
  // empty for none (a change too small to see still gets a pixel).
  static QRect BarRect(const QRect& cell, double share);
};

}  // namespace extscan

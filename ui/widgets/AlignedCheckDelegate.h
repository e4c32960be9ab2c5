// Cells of a column in which some rows have a tick box and others none (a
// row that cannot be ticked shows no box): the text of a row without a box
// starts where the text of a row with one starts, so the column stays
// aligned.
#pragma once

#include <QStyledItemDelegate>

namespace extscan {

class TAlignedCheckDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The cell as it is drawn: for a row without a box its content moved
  // right by the box's room.
  QStyleOptionViewItem ShownOption(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int Indent(const QStyleOptionViewItem& shown) const;
};

}  // namespace extscan

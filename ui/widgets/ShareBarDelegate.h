// Draws the share column of the extension list: a bar as long as the row's
// share of the whole, in the colour of its file type word, behind the cell's
// text. The bar is decoration; the text stays the cell's content (and its
// accessible name). On a selected row the bar becomes a strip along the
// bottom of the cell, so that the highlighted text keeps its own background.
#pragma once

#include <QStyledItemDelegate>

namespace extscan {

class TShareBarDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace extscan

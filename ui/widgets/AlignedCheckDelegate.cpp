/*
 * Draws item view cells so that rows without a tick box line up with rows that have one. Indent
 * asks the style how much room a box takes; painting and the size hint both use that figure, so
 * the column is measured as wide as it is drawn.
 */
#include "widgets/AlignedCheckDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace extscan {

namespace {

const QStyle* StyleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

}  // namespace

// Compares the text's left edge with and without a box: 24 against 4 gives 20 pixels. A row that
// already has a box gets 0.
int TAlignedCheckDelegate::Indent(const QStyleOptionViewItem& shown) const {
  if (shown.features & QStyleOptionViewItem::HasCheckIndicator) return 0;
  // Where the style puts the text with a box and without one.
  QStyleOptionViewItem boxed = shown;
  boxed.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QStyle* style = StyleOf(shown);
  return style->subElementRect(QStyle::SE_ItemViewItemText, &boxed, shown.widget).left() -
         style->subElementRect(QStyle::SE_ItemViewItemText, &shown, shown.widget).left();
}

QStyleOptionViewItem TAlignedCheckDelegate::ShownOption(const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const {
  QStyleOptionViewItem shown = option;
  // Indent looks at the features, which are filled in from the index here, so this must come
  // first.
  initStyleOption(&shown, index);
  shown.rect.setLeft(shown.rect.left() + Indent(shown));
  return shown;
}

void TAlignedCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QStyleOptionViewItem whole = option;
  initStyleOption(&whole, index);
  // Nothing to move, so the standard painting does it all.
  if (Indent(whole) == 0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The background (and the selection) across the whole cell, the content
  // moved right.
  const QStyle* style = StyleOf(whole);
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &whole, painter, whole.widget);
  const QStyleOptionViewItem shown = ShownOption(option, index);
  style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
}

QSize TAlignedCheckDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QStyleOptionViewItem shown = option;
  initStyleOption(&shown, index);
  // The base hint knows nothing of the shift; without the added width the moved text could be cut.
  return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(shown), 0);
}

}  // namespace extscan

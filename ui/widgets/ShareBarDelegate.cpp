/*
 * Paints each cell's bar from the model's share and type word, beneath the text on ordinary rows
 * and on top of the finished cell on selected ones.
 */
#include "widgets/ShareBarDelegate.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "models/ListModels.h"
#include "widgets/TypeColors.h"

namespace extscan {

void TShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const double share = std::clamp(index.data(ShareRole).toDouble(), 0.0, 1.0);
  QRect bar = option.rect.adjusted(1, 1, -1, -1);
  const int width = static_cast<int>(std::lround(bar.width() * share));
  // A share that rounds to nothing still shows that it is there.
  bar.setWidth(share > 0 ? std::max(width, 1) : 0);
  const QColor color = FileTypeColor(index.data(FileTypeRole).toString(), option.palette);
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  if (!selected && bar.width() > 0) painter->fillRect(bar, color);
  QStyledItemDelegate::paint(painter, option, index);
  if (selected && bar.width() > 0) {
    // Drawn after the base class, whose selection background would cover it; bottom() is
    // inclusive, so the strip is three pixels high.
    bar.setTop(bar.bottom() - 2);
    painter->fillRect(bar, color);
  }
}

}  // namespace extscan

/*
 * Paints a signed share as a bar growing from the middle of the cell, with the standard item
 * painting over it. BarRect does the geometry alone, from a cell and a share.
 */
#include "widgets/ChangeBarDelegate.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "models/CompareModel.h"
#include "widgets/TypeColors.h"

namespace extscan {

QRect TChangeBarDelegate::BarRect(const QRect& cell, double share) {
  share = std::clamp(share, -1.0, 1.0);
  // NaN passes through clamp unchanged and would have no usable length, so it counts as no change.
  if (share == 0 || std::isnan(share)) return {};
  const QRect inner = cell.adjusted(1, 1, -1, -1);
  const int middle = inner.left() + inner.width() / 2;
  const int half = inner.width() / 2;
  // In a cell 102 wide the inner width is 100 and half is 50; a share of -0.3 gives 15 pixels,
  // ending at the middle.
  const int length = std::max(1, static_cast<int>(std::lround(half * std::fabs(share))));
  if (share > 0) return QRect(middle, inner.top(), length, inner.height());
  return QRect(middle - length, inner.top(), length, inner.height());
}

void TChangeBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QRect bar = BarRect(option.rect, index.data(ChangeShareRole).toDouble());
  const QColor color = FileTypeColor(index.data(ChangeTypeRole).toString(), option.palette);
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  if (!selected && !bar.isEmpty()) painter->fillRect(bar, color);
  QStyledItemDelegate::paint(painter, option, index);
  // The selection's background would cover a bar painted earlier, so here a strip 3 pixels high is
  // painted afterwards.
  if (selected && !bar.isEmpty()) {
    bar.setTop(bar.bottom() - 2);
    painter->fillRect(bar, color);
  }
}

}  // namespace extscan

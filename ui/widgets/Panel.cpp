/*
 * Places child widgets by design rectangles and anchors, and widens buttons whose captions need
 * more room. Place records a child, and Arrange recomputes every position from the design, never
 * from the previous result, so repeated runs do not add up. Resizes, font or style changes and
 * layout requests run it again. It also works out the narrowest sufficient width, which sizeHint
 * reports to the surrounding layout.
 */
#include "widgets/Panel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <numeric>
#include <vector>

namespace extscan {

TPanel::TPanel(const QString& name, QSize designSize, QWidget* parent)
    : QFrame(parent), design_(designSize) {
  setObjectName(name);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  resize(designSize);
}

void TPanel::Place(QWidget* child, int x, int y, int width, int height, Qt::Edges anchors) {
  child->setParent(this);
  children_.append({child, QRect(x, y, width, height), anchors});
  Arrange();
}

void TPanel::Arrange() {
  const int n = static_cast<int>(children_.size());
  // With a design width of 300 and an actual width of 340, dx is 40: a right-anchored child moves
  // by 40, one anchored on both sides grows by 40, the others stay.
  const int dx = width() - design_.width();
  const int dy = height() - design_.height();
  std::vector<QRect> rects(n);
  std::vector<int> extra(n, 0);
  for (int i = 0; i < n; ++i) {
    const TAnchored& item = children_[i];
    QRect r = item.Design;
    const bool left = item.Anchors & Qt::LeftEdge, right = item.Anchors & Qt::RightEdge;
    const bool top = item.Anchors & Qt::TopEdge, bottom = item.Anchors & Qt::BottomEdge;
    if (right && left)
      r.setWidth(std::max(0, r.width() + dx));
    else if (right)
      r.moveLeft(r.left() + dx);
    if (bottom && top)
      r.setHeight(std::max(0, r.height() + dy));
    else if (bottom)
      r.moveTop(r.top() + dy);
    rects[i] = r;
    // Only buttons, check boxes included, are measured; a child deleted meanwhile gives null here
    // and keeps an extra of 0.
    if (auto* button = qobject_cast<QAbstractButton*>(item.Child.data()))
      extra[i] = std::max(0, button->sizeHint().width() - r.width());
  }
  // Two controls share a row when their design rectangles overlap vertically, by even one pixel.
  const auto sameRow = [this](int a, int b) {
    const QRect& ra = children_[a].Design;
    const QRect& rb = children_[b].Design;
    return ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
  };
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Left-anchored controls grow to the right, pushing those right of them.
  std::sort(order.begin(), order.end(), [this](int a, int b) {
    return children_[a].Design.left() < children_[b].Design.left();
  });
  for (int i : order) {
    if ((children_[i].Anchors & Qt::RightEdge) || extra[i] == 0) continue;
    rects[i].setWidth(rects[i].width() + extra[i]);
    // Neighbours are chosen by design position, so pushes add up: two buttons growing by 10 and 20
    // move a third one after them by 30. Controls anchored on both sides are widened in neither
    // pass.
    for (int j : order)
      if (j != i && !(children_[j].Anchors & Qt::RightEdge) && sameRow(i, j) &&
          children_[j].Design.left() >= children_[i].Design.right())
        rects[j].translate(extra[i], 0);
  }
  // Right-anchored controls grow to the left, pushing those left of them.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const int i = *it;
    if (!(children_[i].Anchors & Qt::RightEdge) || (children_[i].Anchors & Qt::LeftEdge) ||
        extra[i] == 0)
      continue;
    // setLeft keeps the right edge in place, so the distance to the panel's edge survives.
    rects[i].setLeft(rects[i].left() - extra[i]);
    for (int j : order)
      if (j != i && (children_[j].Anchors & Qt::RightEdge) && sameRow(i, j) &&
          children_[j].Design.right() <= children_[i].Design.left())
        rects[j].translate(-extra[i], 0);
  }
  for (int i = 0; i < n; ++i)
    if (children_[i].Child) children_[i].Child->setGeometry(rects[i]);

  // The narrowest width at which a widened control still ends inside the
  // panel's frame and before the
  // right-anchored controls of its row (with their design gap, up to 6).
  // A right-anchored control's place depends on the width, the others' not.
  int needed = 0;
  const auto rightOf = [this](int i) { return design_.width() - children_[i].Design.right() - 1; };
  for (int i = 0; i < n; ++i) {
    // isVisibleTo ignores whether the panel itself is shown yet, so the width is right before the
    // first show; hidden children claim no room.
    if (!children_[i].Child || !children_[i].Child->isVisibleTo(this)) continue;
    const bool anchoredRight = children_[i].Anchors & Qt::RightEdge;
    const bool anchoredLeft = children_[i].Anchors & Qt::LeftEdge;
    // Keeps clear of the frame, unless the design itself puts the control closer to the edge.
    const int keep = std::min(rightOf(i), frameWidth());
    if (!anchoredRight) needed = std::max(needed, rects[i].right() + 1 + keep);
    if (!anchoredRight || anchoredLeft) continue;
    // rects[i] is at the current width; its left edge at width W is
    // rects[i].left() + (W - width()).
    needed = std::max(needed, rects[i].width() + keep);
    for (int j = 0; j < n; ++j) {
      if (j == i || (children_[j].Anchors & Qt::RightEdge) || !sameRow(i, j) ||
          children_[j].Design.left() >= children_[i].Design.left() || !children_[j].Child ||
          !children_[j].Child->isVisibleTo(this))
        continue;
      const int gap = std::min(children_[i].Design.left() - children_[j].Design.right() - 1, 6);
      // Solves rects[i].left() + W - width() >= rects[j].right() + 1 + gap for W. With a right of
      // 149, a gap of 6, a left of 140 and a width of 300, W is 316. Controls that overlap in the
      // design count as a gap of 0.
      needed =
          std::max(needed, rects[j].right() + 1 + std::max(gap, 0) - rects[i].left() + width());
    }
  }
  // Only a changed result asks for a new layout; otherwise each resize, which runs Arrange, would
  // request another one.
  if (needed != needed_) {
    needed_ = needed;
    updateGeometry();
  }
}

QSize TPanel::sizeHint() const {
  return QSize(std::max(design_.width(), needed_), design_.height());
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Arrange();
}

bool TPanel::event(QEvent* event) {
  const bool result = QFrame::event(event);
  // A new font or style changes what the captions need.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
      event->type() == QEvent::LayoutRequest)
    Arrange();
  return result;
}

QPoint FitIntoArea(QPoint wanted, QSize frame, const QRect& area) {
  const auto fit = [](int want, int length, int start, int areaLength) {
    // The start is applied last, so it wins for an oversized window. In an area from 0 to 1000, a
    // length of 300 wanted at 900 goes to 700, and a length of 1200 goes to 0 rather than -200.
    return std::max(std::min(want, start + areaLength - length), start);
  };
  return {fit(wanted.x(), frame.width(), area.left(), area.width()),
          fit(wanted.y(), frame.height(), area.top(), area.height())};
}

}  // namespace extscan

#include "widgets/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace extscan {

namespace {

int64_t Overlap(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : int64_t(common.width()) * common.height();
}

// A position inside the area for a frame of the size (the size fits).
QRect Clamped(int x, int y, QSize size, const QRect& area) {
  x = std::clamp(x, area.left(), area.left() + area.width() - size.width());
  y = std::clamp(y, area.top(), area.top() + area.height() - size.height());
  return QRect(QPoint(x, y), size);
}

void AddUnique(std::vector<int>& values, int value) {
  if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

}  // namespace

QRect PlaceBesideOwner(const TPlacementRequest& r) {
  const QRect& area = r.Area;
  const QRect& owner = r.Owner;
  const QSize size = r.Size.boundedTo(area.size());
  const QSize minimum = r.MinimumSize.boundedTo(size);

  // 1. Beside the owner, whole.
  const QRect beside[] = {
      Clamped(owner.right() + 1, owner.top(), size, area),
      Clamped(owner.left() - size.width(), owner.top(), size, area),
      Clamped(owner.left(), owner.bottom() + 1, size, area),
      Clamped(owner.left(), owner.top() - size.height(), size, area),
  };
  for (const QRect& place : beside)
    if (!place.intersects(owner)) return place;

  std::vector<QRect> edges = r.Commands;
  edges.insert(edges.end(), r.Protected.begin(), r.Protected.end());
  edges.push_back(owner);

  // 2. The sizes to try: the whole one, the minimum, and each one shortened
  // or narrowed to reach from an edge of a button or of the owner to the
  // screen's edge, where that holds the minimum.
  std::vector<QSize> sizes = {size, minimum};
  const auto addHeight = [&](int h) {
    if (h >= minimum.height() && h < size.height()) sizes.emplace_back(size.width(), h);
  };
  const auto addWidth = [&](int w) {
    if (w >= minimum.width() && w < size.width()) sizes.emplace_back(w, size.height());
  };
  for (const QRect& e : edges) {
    addHeight(area.bottom() - e.bottom());
    addHeight(e.top() - area.top());
    addWidth(area.right() - e.right());
    addWidth(e.left() - area.left());
  }

  // Lexicographic cost: protected area covered, command buttons covered,
  // their area, the frame's area given up, the owner's area covered, the
  // distance from the place right of the owner.
  using TCost = std::tuple<int64_t, int, int64_t, int64_t, int64_t, int>;
  bool found = false;
  TCost best{};
  QRect bestPlace;
  for (const QSize& s : sizes) {
    // Where the cost can change: the area's edges and the positions that
    // just touch a rectangle on either side.
    std::vector<int> xs = {area.left(), area.left() + area.width() - s.width()};
    std::vector<int> ys = {area.top(), area.top() + area.height() - s.height()};
    for (const QRect& e : edges) {
      AddUnique(xs, e.left() - s.width());
      AddUnique(xs, e.right() + 1);
      AddUnique(xs, e.left());
      AddUnique(ys, e.top() - s.height());
      AddUnique(ys, e.bottom() + 1);
      AddUnique(ys, e.top());
    }
    for (const int x : xs) {
      for (const int y : ys) {
        const QRect place = Clamped(x, y, s, area);
        int64_t guarded = 0;
        for (const QRect& p : r.Protected) guarded += Overlap(place, p);
        int covered = 0;
        int64_t coveredArea = 0;
        for (const QRect& c : r.Commands) {
          const int64_t o = Overlap(place, c);
          covered += o > 0;
          coveredArea += o;
        }
        const int64_t givenUp = int64_t(size.width()) * size.height() - int64_t(s.width()) * s.height();
        const int distance =
            std::abs(place.left() - (owner.right() + 1)) + std::abs(place.top() - owner.top());
        const TCost cost{guarded, covered, coveredArea, givenUp, Overlap(place, owner), distance};
        if (!found || cost < best) {
          found = true;
          best = cost;
          bestPlace = place;
        }
      }
    }
  }
  return bestPlace;
}

}  // namespace extscan

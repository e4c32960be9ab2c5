// Where a window that works beside the main window (the extension chart)
// goes, as a plain rule on rectangles in screen coordinates (frames, not
// client areas). In this order of preference:
//  1. beside the owner (right, left, below, above) where it fits whole;
//  2. otherwise where it covers the fewest of the owner's command buttons
//     (then the least of their area), never over a protected one (the
//     classification buttons), as large as that allows down to its minimum,
//     then covering the least of the owner, then nearest the owner's right;
// always wholly inside the screen's available area (a window larger than the
// area is made as large as the area).
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace extscan {

struct TPlacementRequest {
  QRect Area;                     // the screen's available area
  QRect Owner;                    // the owner's frame
  QSize Size;                     // the frame the window wants
  QSize MinimumSize;              // the smallest frame it still works in
  std::vector<QRect> Commands;    // the owner's command buttons
  std::vector<QRect> Protected;   // buttons it must never cover
};

QRect PlaceBesideOwner(const TPlacementRequest& request);

}  // namespace extscan

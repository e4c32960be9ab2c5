// A raised panel whose children are placed in pixels; children anchored to
// the right (or bottom) edge keep their distance to that edge when the panel
// is resized, the others keep their place.
//
// The pixel layout was made for an 8-point UI font. With the desktop's own,
// often larger, font (or a longer translation) a button or check box whose
// caption would be cut off is widened to fit it, and the controls after it in
// the same row move along. The panel then asks for the width that keeps every
// control inside it and clear of the right-anchored ones (sizeHint); it can
// still be made narrower.
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

namespace extscan {

class TPanel : public QFrame {
  Q_OBJECT
 public:
  // designSize: the panel's size in the layout the child places refer to.
  TPanel(const QString& name, QSize designSize, QWidget* parent = nullptr);

  // Places a child at x, y with the given size, relative to the design size.
  void Place(QWidget* child, int x, int y, int width, int height,
             Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge);

  // The design size, widened to what the captions need.
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct TAnchored {
    QPointer<QWidget> Child;
    QRect Design;
    Qt::Edges Anchors;
  };
  void Arrange();

  QSize design_;
  QList<TAnchored> children_;
  int needed_ = 0;  // the narrowest width at which nothing is cut
};

// Where a window of the given frame size goes when it should stand at wanted:
// there when it fits into the area, otherwise moved just enough to fit, and
// at the area's left or top edge when it is wider or taller than the area.
QPoint FitIntoArea(QPoint wanted, QSize frame, const QRect& area);

}  // namespace extscan

/*
 * Lays out and paints a horizontal bar chart and turns clicks and keys into signals. Geometry is
 * computed afresh from the rows, the font and the widget's width, and painting, hit testing and
 * size hints share the same helpers, so a change to a margin or row height reaches them together.
 * The current row is -1 only while there are no rows; SetRows and SetCurrent keep it in range and
 * keep the accessible description in step with it.
 */
#include "widgets/BarChart.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "widgets/TypeColors.h"

namespace extscan {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;

}  // namespace

TBarChart::TBarChart(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void TBarChart::SetRows(std::vector<TChartRow> rows) {
  rows_ = std::move(rows);
  // Keeps the current position where possible: row 5 becomes row 2 when only three rows are left,
  // and -1 becomes 0 when the first rows arrive. No currentRowChanged is emitted for this.
  current_ = rows_.empty() ? -1 : std::clamp(current_, 0, static_cast<int>(rows_.size()) - 1);
  setAccessibleDescription(current_ < 0 ? QString() : ChartLabel(rows_[current_]));
  updateGeometry();
  update();
}

// Of the 8 extra pixels, BarRect leaves 2 free above and 2 below each bar.
int TBarChart::RowHeight() const { return fontMetrics().height() + 8; }

int TBarChart::NameWidth() const {
  // The exact width, rounded up: the whole pixels of horizontalAdvance()
  // can be a fraction less than the text needs, and the name would be cut.
  const QFontMetricsF metrics(font());
  qreal width = 0;
  for (const TChartRow& row : rows_) width = std::max(width, metrics.horizontalAdvance(row.Name));
  // Names get at most 160 pixels, so that one long name cannot take the bars' room; ShownName
  // shortens what is wider.
  return std::min(static_cast<int>(std::ceil(width)), 160);
}

QString TBarChart::ShownName(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return fontMetrics().elidedText(rows_[row].Name, Qt::ElideMiddle, NameWidth());
}

// The widest value and share together. The two spaces must match those paintEvent draws, or the
// reserved room would be wrong.
int TBarChart::TextWidth() const {
  int width = 0;
  for (const TChartRow& row : rows_)
    width = std::max(width, fontMetrics().horizontalAdvance(row.ValueText + QStringLiteral("  ") +
                                                            row.ShareText));
  return width;
}

// The bar gets what the names, texts and gaps leave. At width 400 with names of 100 and texts of
// 80, left is 114 and room is 192, so a Length of 0.5 gives 96 pixels. Room is at least 1, even in
// a widget too narrow for its texts.
QRect TBarChart::BarRect(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const int left = kMargin + NameWidth() + kGap;
  const int room = std::max(width() - left - kGap - TextWidth() - kMargin, 1);
  const int length = static_cast<int>(std::lround(room * rows_[row].Length));
  const int top = kMargin + row * RowHeight() + 2;
  // A small but positive value still shows one pixel; zero gives an empty bar.
  return QRect(left, top, std::max(length, rows_[row].Length > 0 ? 1 : 0), RowHeight() - 4);
}

// The whole line counts as the row, name and text included, not just the bar. The margin test must
// come before the division, which rounds towards zero and would put a point in the top margin on
// row 0.
int TBarChart::RowAt(QPoint point) const {
  if (point.y() < kMargin || point.x() < kMargin || point.x() >= width() - kMargin) return -1;
  const int row = (point.y() - kMargin) / RowHeight();
  return row < static_cast<int>(rows_.size()) ? row : -1;
}

QSize TBarChart::sizeHint() const {
  // An empty chart keeps the height of one row for its message.
  const int rows = std::max(static_cast<int>(rows_.size()), 1);
  // The preferred size gives the bars 240 pixels; the minimum below gives them 40.
  return QSize(kMargin * 2 + NameWidth() + kGap * 2 + TextWidth() + 240,
               kMargin * 2 + rows * RowHeight());
}

QSize TBarChart::minimumSizeHint() const {
  // Never squeezed below its bars: in a scroll area it scrolls instead.
  return QSize(kMargin * 2 + NameWidth() + kGap * 2 + TextWidth() + 40, sizeHint().height());
}

QSize TBarChart::ScrolledMinimumSize() const {
  return QSize(minimumSizeHint().width(),
               std::min(sizeHint().height(), kMargin * 2 + RowHeight() * 3));
}

void TBarChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.setPen(pal.color(QPalette::Text));
  const int nameWidth = NameWidth();
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
    const TChartRow& r = rows_[row];
    const QRect bar = BarRect(row);
    const QRect line(kMargin, kMargin + row * RowHeight(), width() - 2 * kMargin, RowHeight());
    const QRect name(kMargin, line.top(), nameWidth, line.height());
    painter.drawText(name, Qt::AlignRight | Qt::AlignVCenter, ShownName(row));
    if (bar.width() > 0) {
      // A negative Group marks a row without a file type colour of its own; it gets the rest
      // colour with a hatch over it.
      if (r.Group < 0) {
        painter.fillRect(bar, RestColor(pal));
        painter.fillRect(bar, QBrush(pal.color(QPalette::Mid), Qt::BDiagPattern));
      } else {
        painter.fillRect(bar, FileTypeColor(r.Word, pal));
      }
    }
    // QRect's right() is the last pixel inside, hence the + 1. For an empty bar right() is left -
    // 1, so the text then starts one gap after the bar's starting edge.
    const QRect text(bar.right() + 1 + kGap, line.top(), line.right() - bar.right() - kGap,
                     line.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     r.ValueText + QStringLiteral("  ") + r.ShareText);
    if (row == current_ && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = line;
      focus.backgroundColor = pal.color(QPalette::Base);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
  if (rows_.empty()) {
    painter.setPen(pal.color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, tr("No extensions", "Chart"));
  }
}

// Clamping makes Up on the first row and Down on the last stay put. The signal is emitted even
// when the row is unchanged.
void TBarChart::SetCurrent(int row) {
  if (rows_.empty()) return;
  current_ = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  setAccessibleDescription(ChartLabel(rows_[current_]));
  update();
  emit currentRowChanged(current_);
}

void TBarChart::mousePressEvent(QMouseEvent* event) {
  const int row = event->button() == Qt::LeftButton ? RowAt(event->position().toPoint()) : -1;
  if (row < 0) {
    QWidget::mousePressEvent(event);
    return;
  }
  // The row becomes current first, so a receiver of rowActivated already sees it in CurrentRow().
  SetCurrent(row);
  emit rowActivated(row);
}

void TBarChart::keyPressEvent(QKeyEvent* event) {
  const int last = static_cast<int>(rows_.size()) - 1;
  switch (event->key()) {
    case Qt::Key_Up:
      SetCurrent(current_ - 1);
      return;
    case Qt::Key_Down:
      SetCurrent(current_ + 1);
      return;
    case Qt::Key_Home:
      SetCurrent(0);
      return;
    case Qt::Key_End:
      SetCurrent(last);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (current_ >= 0) emit rowActivated(current_);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool TBarChart::event(QEvent* event) {
  // The focus frame is painted only while the chart has focus, so both changes need a repaint.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int row = RowAt(help->pos());
    if (row >= 0)
      QToolTip::showText(help->globalPos(), ChartLabel(rows_[row]), this);
    else
      QToolTip::hideText();
    // Tooltip requests end here even between rows, where an old tooltip is hidden.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace extscan

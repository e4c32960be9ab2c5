// A horizontal bar chart drawn with a painter: one row per bar, the name on
// the left, the bar in the colour of its file type word, the value and share
// after it. A click on a bar, or Enter on the current bar (Up, Down, Home and
// End move it), activates that bar. The current bar's label is the chart's
// accessible description, each bar's label its tooltip.
#pragma once

#include <QWidget>

#include <vector>

#include "models/ChartRows.h"

namespace extscan {

class TBarChart : public QWidget {
  Q_OBJECT
 public:
  explicit TBarChart(QWidget* parent = nullptr);

  void SetRows(std::vector<TChartRow> rows);
  const std::vector<TChartRow>& Rows() const { return rows_; }
  int CurrentRow() const { return current_; }
  // The bar a point of the widget is on; -1 for none.
  int RowAt(QPoint point) const;
  // Where a row's bar is drawn.
  QRect BarRect(int row) const;
  // A row's name as drawn left of its bar: cut in the middle only when it
  // is wider than the names' column may be.
  QString ShownName(int row) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The smallest view of it worth having, three bars, when it scrolls.
  QSize ScrolledMinimumSize() const;

 signals:
  void rowActivated(int row);
  // The current bar moved (by keys or a click).
  void currentRowChanged(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int RowHeight() const;
  int NameWidth() const;
  int TextWidth() const;
  void SetCurrent(int row);

  std::vector<TChartRow> rows_;
  int current_ = -1;
};

}  // namespace extscan

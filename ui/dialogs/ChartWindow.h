// The window "Extension Chart": the largest extensions as bars, by size or
// by file count, beside the main window and without blocking it. It follows
// the extension list's catalogue (a legend tells the type colours; a window
// shorter than the bars scrolls): a new analysis, a classification or a
// loaded library redraws it (once, however many rows changed), and a list
// without a catalogue leaves it empty. Activating a bar asks for its
// extension's row.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "model/ChartBars.h"
#include "models/ChartRows.h"

class QRadioButton;
class QScrollArea;

namespace extscan {

class TBarChart;
class TExtListModel;

class TChartWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own, owned by parent (the main window).
  TChartWindow(TExtListModel* model, QWidget* parent);

  TChartMeasure Measure() const { return measure_; }
  void SetMeasure(TChartMeasure measure);
  // The bars as they are drawn now (brought up to date first).
  const std::vector<TChartRow>& Rows();

  // Every bar shown, the switches and the legend; the minimum shows three
  // bars (the chart scrolls).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Who places the window (size and position); called again when it must
  // grow to show more bars while it stands where it was placed. NotePlaced
  // tells it that the window stands at its place now.
  void SetPlacer(std::function<void()> placer) { placer_ = std::move(placer); }
  void NotePlaced() { placedAt_ = pos(); }

  TBarChart* Chart() const { return chart_; }
  QScrollArea* ChartScroll() const { return scroll_; }
  QWidget* Legend() const { return legend_; }
  QRadioButton* BySize() const { return bySize_; }
  QRadioButton* ByCount() const { return byCount_; }

 signals:
  // A bar of an extension (not the rest) was clicked or chosen by keys.
  void groupActivated(int32_t group);

 private:
  // Redraws once the events queued now are handled.
  void Invalidate();
  void Refresh();
  void GrowToShowEveryBar();

  TExtListModel* model_;
  TBarChart* chart_;
  QScrollArea* scroll_;
  QWidget* legend_;
  QRadioButton* bySize_;
  QRadioButton* byCount_;
  TChartMeasure measure_ = TChartMeasure::Size;
  bool pending_ = false;
  std::function<void()> placer_;
  QPoint placedAt_{-1000000, -1000000};
};

}  // namespace extscan

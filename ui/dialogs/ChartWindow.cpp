#include "dialogs/ChartWindow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "models/ListModels.h"
#include "text/Strings.h"
#include "widgets/BarChart.h"

namespace extscan {

TChartWindow::TChartWindow(TExtListModel* model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model) {
  setObjectName(QStringLiteral("ChartWindow"));
  setWindowTitle(tr("Extension Chart", "ChartWindow"));
  setAccessibleName(windowTitle());
  // The switches are named by their captions, as a screen shows them.
  bySize_ = new QRadioButton(tr("by size", "rbBySize"));
  bySize_->setObjectName(QStringLiteral("rbBySize"));
  byCount_ = new QRadioButton(tr("by count", "rbByCount"));
  byCount_->setObjectName(QStringLiteral("rbByCount"));
  bySize_->setChecked(true);
  auto* switches = new QButtonGroup(this);
  switches->addButton(bySize_);
  switches->addButton(byCount_);
  connect(bySize_, &QRadioButton::toggled, this,
          [this](bool on) { SetMeasure(on ? TChartMeasure::Size : TChartMeasure::Count); });

  chart_ = new TBarChart;
  chart_->setObjectName(QStringLiteral("Chart"));
  chart_->setAccessibleName(LoadStr(res::SChartName));
  // The description is the current bar's label (TBarChart); the help text says how to use it.
  chart_->setWhatsThis(LoadStr(res::SChartDescription));
  connect(chart_, &TBarChart::rowActivated, this, [this](int row) {
    const std::vector<TChartRow>& rows = chart_->Rows();
    if (row >= 0 && row < static_cast<int>(rows.size()) && rows[row].Group >= 0)
      emit groupActivated(rows[row].Group);
  });

  auto* top = new QHBoxLayout;
  top->addWidget(bySize_);
  top->addWidget(byCount_);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(chart_, 1);

  // The order of the list's rows is no matter here, its content is.
  connect(model_, &QAbstractItemModel::modelReset, this, &TChartWindow::Invalidate);
  connect(model_, &QAbstractItemModel::dataChanged, this, &TChartWindow::Invalidate);
  Refresh();
  resize(chart_->sizeHint().width() + 20, chart_->sizeHint().height() + 60);
}

void TChartWindow::SetMeasure(TChartMeasure measure) {
  if (measure == measure_) return;
  measure_ = measure;
  {
    const QSignalBlocker quiet(bySize_);
    bySize_->setChecked(measure == TChartMeasure::Size);
    byCount_->setChecked(measure == TChartMeasure::Count);
  }
  Refresh();
}

const std::vector<TChartRow>& TChartWindow::Rows() {
  if (pending_) Refresh();
  return chart_->Rows();
}

void TChartWindow::Invalidate() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (pending_) Refresh();
  });
}

void TChartWindow::Refresh() {
  pending_ = false;
  const THDsInfo* catalogue = model_->Catalogue();
  chart_->SetRows(catalogue ? ChartRows(*catalogue, measure_) : std::vector<TChartRow>());
  GrowToShowEveryBar();
}

void TChartWindow::GrowToShowEveryBar() {
  // The chart has no scroll bar: a window opened on a small result (or
  // before the first one) would cut the bars of a larger one off. It grows,
  // as far as the screen allows; a window the user made larger keeps its
  // size.
  QSize wanted = sizeHint().expandedTo(size());
  const QScreen* s = screen();
  if (s) {
    const QSize frame = frameGeometry().size() - geometry().size();
    wanted = wanted.boundedTo(s->availableGeometry().size() - frame).expandedTo(size());
  }
  if (wanted == size()) return;
  const QRect before = frameGeometry();
  const int grown = wanted.width() - width();
  resize(wanted);
  // On the main window's left it grows leftwards, so that it does not move
  // over the window.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (s && owner && isVisible() && before.right() < owner->frameGeometry().left())
    move(std::max(s->availableGeometry().left(), before.left() - grown), before.top());
}

}  // namespace extscan

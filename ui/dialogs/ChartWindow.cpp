#include "dialogs/ChartWindow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "models/ListModels.h"
#include "text/Strings.h"
#include "widgets/BarChart.h"
#include "widgets/Panel.h"
#include "widgets/TypeColors.h"

namespace extscan {

namespace {

// One entry of the legend: a swatch of the word's colour and its caption.
QWidget* LegendEntry(const QString& word, const QString& caption, const QPalette& palette) {
  auto* entry = new QWidget;
  auto* layout = new QHBoxLayout(entry);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* swatch = new QLabel;
  const int side = swatch->fontMetrics().height() - 2;
  QPixmap picture(side, side);
  picture.fill(FileTypeColor(word, palette));
  {
    QPainter frame(&picture);
    frame.setPen(palette.color(QPalette::Text));
    frame.drawRect(0, 0, side - 1, side - 1);
  }
  swatch->setPixmap(picture);
  auto* text = new QLabel(caption);
  layout->addWidget(swatch);
  layout->addWidget(text);
  return entry;
}

}  // namespace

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

  // A chart taller than the window scrolls; no bar is dropped.
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("ChartScroll"));
  scroll_->setWidget(chart_);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFocusPolicy(Qt::NoFocus);
  connect(chart_, &TBarChart::currentRowChanged, this, [this](int row) {
    // The bar, its line and the chart's margin (so the first and the last
    // bar scroll the chart to its very end).
    const QRect bar = chart_->BarRect(row);
    scroll_->ensureVisible(bar.center().x(), bar.center().y(), 0, bar.height() / 2 + 12);
  });

  // What the bars' colours stand for; the type words stay untranslated.
  legend_ = new QWidget;
  legend_->setObjectName(QStringLiteral("ChartLegend"));
  auto* legend = new QHBoxLayout(legend_);
  legend->setContentsMargins(0, 0, 0, 0);
  for (const char* word : {"ASCII", "Binary", "Ignore"})
    legend->addWidget(LegendEntry(QLatin1String(word), QLatin1String(word), palette()));
  legend->addWidget(LegendEntry(QString(), tr("none", "ChartLegend"), palette()));
  legend->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(bySize_);
  top->addWidget(byCount_);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(scroll_, 1);
  layout->addWidget(legend_);

  // The order of the list's rows is no matter here, its content is.
  connect(model_, &QAbstractItemModel::modelReset, this, &TChartWindow::Invalidate);
  connect(model_, &QAbstractItemModel::dataChanged, this, &TChartWindow::Invalidate);
  Refresh();
  resize(sizeHint());
}

QSize TChartWindow::sizeHint() const {
  // Every bar shown: the chart's own size, not the scroll area's cap.
  const QMargins margins = layout()->contentsMargins();
  const int spacing = layout()->spacing();
  const int frame = scroll_->frameWidth() * 2;
  const QSize chart = chart_->sizeHint();
  const int width = std::max({chart.width() + frame + scroll_->verticalScrollBar()->sizeHint().width(),
                              legend_->sizeHint().width(),
                              bySize_->sizeHint().width() + byCount_->sizeHint().width()});
  const int height = bySize_->sizeHint().height() + spacing + chart.height() + frame + spacing +
                     legend_->sizeHint().height();
  return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize TChartWindow::minimumSizeHint() const {
  // Three bars, the rest scrolls.
  QSize size = sizeHint();
  const int bars = chart_->sizeHint().height();
  size.setHeight(size.height() - bars + chart_->ScrolledMinimumSize().height());
  return size;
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
  // A window opened on a small result (or before the first one) grows to
  // show the bars of a larger one, as far as the screen allows (beyond that
  // the chart scrolls); a window the user made larger keeps its size. It
  // never grows past the screen's edge: it moves back inside.
  QSize wanted = sizeHint().expandedTo(size());
  const QScreen* s = screen();
  const QSize frame = frameGeometry().size() - geometry().size();
  if (s) wanted = wanted.boundedTo(s->availableGeometry().size() - frame);
  if (wanted == size() || (wanted.width() <= width() && wanted.height() <= height())) return;
  // Where the user left it alone, the placement decides anew (it keeps the
  // main window's buttons free).
  if (placer_ && pos() == placedAt_) {
    placer_();
    return;
  }
  wanted = wanted.expandedTo(size());
  const QRect before = frameGeometry();
  const int grown = wanted.width() - width();
  resize(wanted);
  if (!s || !isVisible()) return;
  const QRect area = s->availableGeometry();
  QPoint place = before.topLeft();
  // On the main window's left it grows leftwards, so that it does not move
  // over the window.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (owner && before.right() < owner->frameGeometry().left()) place.rx() -= grown;
  move(FitIntoArea(place, wanted + frame, area));
}

}  // namespace extscan

// The command "Chart" of lstExt's context menu: the window "Extension Chart"
// beside the main window, not modal. It reads the catalogue through the
// extension list's model and redraws itself when the list changes; a bar it
// activates selects its extension's row here. It closes with the window.
#include <QAbstractButton>
#include <QPushButton>
#include <QAction>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScreen>
#include <QTableView>

#include "dialogs/ChartWindow.h"
#include "models/ListModels.h"
#include "widgets/WindowPlacement.h"
#include "window/analysis.h"

namespace extscan {

void TExtViewForm::BuildChart() {
  aShowChart = new QAction(tr("Chart", "aShowChart"), this);
  aShowChart->setObjectName(QStringLiteral("aShowChart"));
  connect(aShowChart, &QAction::triggered, this, &TExtViewForm::aShowChartExecute);
  mnuExt->addSeparator();
  mnuExt->addAction(aShowChart);
}

void TExtViewForm::aShowChartExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    if (!chartWindow_) {
      chartWindow_ = new TChartWindow(extModel_, this);
      connect(chartWindow_, &TChartWindow::groupActivated, this,
              &TExtViewForm::ChartGroupActivated);
      chartWindow_->SetPlacer([this] { PlaceChartWindow(); });
      PlaceChartWindow();
    }
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
  });
}

void TExtViewForm::PlaceChartWindow() {
  // Beside the main window where it fits whole, else where it covers the
  // fewest of the window's buttons and never the classification buttons.
  const QRect frame = frameGeometry();
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Not shown yet, it has no frame: take the main window's.
  const QSize margins = frame.size() - geometry().size();
  TPlacementRequest request;
  request.Area = screen->availableGeometry();
  request.Owner = frame;
  request.Size = chartWindow_->sizeHint().expandedTo(chartWindow_->size()) + margins;
  request.MinimumSize = chartWindow_->minimumSizeHint() + margins;
  const QList<const QAbstractButton*> guarded = {Button1, Button3, Button4, btnExclustion};
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(this)) continue;
    const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
    (guarded.contains(button) ? request.Protected : request.Commands).push_back(place);
  }
  const QRect place = PlaceBesideOwner(request);
  chartWindow_->resize(place.size() - margins);
  chartWindow_->move(place.topLeft());
  chartWindow_->NotePlaced();
}

void TExtViewForm::ChartGroupActivated(int32_t group) {
  Guarded([&] {
    if (IsBusy()) return;
    const int row = extModel_->RowOf(group);
    if (row < 0) return;
    const QModelIndex index = extModel_->index(row, 0);
    lstExt->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lstExt->scrollTo(index);
  });
}

}  // namespace extscan

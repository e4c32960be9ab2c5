// The command "Chart" of lstExt's context menu: the window "Extension Chart"
// beside the main window, not modal. It reads the catalogue through the
// extension list's model and redraws itself when the list changes; a bar it
// activates selects its extension's row here. It closes with the window.
#include <QAction>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScreen>
#include <QTableView>

#include "dialogs/ChartWindow.h"
#include "models/ListModels.h"
#include "widgets/Panel.h"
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
      // Beside the main window without covering its commands: on its right
      // where the screen has room, else on its left where it has, else as
      // far right as the screen allows.
      const QRect frame = frameGeometry();
      // Not shown yet, it has no frame: take the main window's.
      const QSize size = chartWindow_->size() + (frame.size() - geometry().size());
      QPoint wanted(frame.right() + 1, frame.top());
      QScreen* screen = QGuiApplication::screenAt(frame.center());
      if (!screen) screen = QGuiApplication::primaryScreen();
      if (screen) {
        const QRect area = screen->availableGeometry();
        if (wanted.x() + size.width() > area.right() + 1 &&
            frame.left() - size.width() >= area.left())
          wanted.setX(frame.left() - size.width());
        wanted = FitIntoArea(wanted, size, area);
      }
      chartWindow_->move(wanted);
    }
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
  });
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

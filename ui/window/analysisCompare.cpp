// The command "Compare with Scan…" (Ctrl+D) of the summary's and lstExt's
// context menus: asks for a saved scan, reads it on a worker thread (the
// window takes no commands meanwhile, the progress dialog shows when it
// takes long) and shows the current result against it in the window
// "Extension Changes", beside the main window and not modal. That window
// keeps the saved scan; when the current result goes (a new analysis,
// another scan opened) it is told before the groups are freed, and a
// classification redraws its bars.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTableView>

#include <optional>

#include "dialogs/CompareWindow.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "scanfile/ScanFile.h"
#include "text/DisplayText.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "window/analysis.h"
#include "work/WaitCursor.h"

namespace extscan {

void TExtViewForm::BuildCompareCommands() {
  aCompareScan = new QAction(tr("Compare with Scan…", "aCompareScan"), this);
  aCompareScan->setObjectName(QStringLiteral("aCompareScan"));
  aCompareScan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  aCompareScan->setShortcutContext(Qt::WindowShortcut);
  lstExt->addAction(aCompareScan);
  connect(aCompareScan, &QAction::triggered, this, &TExtViewForm::aCompareScanExecute);
  mnuExt->addAction(aCompareScan);

  // The groups of the current result are freed only after the list lets go
  // of them: the comparison lets go of them first.
  connect(extModel_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    if (compareWindow_) compareWindow_->ForgetCurrent();
  });
  connect(extModel_, &QAbstractItemModel::dataChanged, this, [this] {
    if (compareWindow_) compareWindow_->TypesChanged();
  });
}

TCompareWindow* TExtViewForm::CompareWindow() const { return compareWindow_.data(); }

void TExtViewForm::aCompareScanExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    if (!DsInfo || DsInfo->Tree().Folders.empty()) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SRunAnalysisFirst));
      return;
    }
    TOpenRequest request;
    request.Caption = tr("Compare with Scan", "dlgCompareScan");
    request.Filters = {tr("Scans (*.json *.gz)", "ScanFilter"), tr("All files (*)", "ScanFilter")};
    const std::optional<QString> file = env_.OpenDialog->GetOpenFileName(this, request);
    if (!file || file->isEmpty()) return;
    const std::string path = QFile::encodeName(*file).toStdString();

    auto saved = std::make_unique<THDsInfo>();
    TScanFileInfo info;
    if (!ReadSavedScan(path, *saved, info)) return;

    TWaitCursor wait;
    const bool placed = compareWindow_ != nullptr;
    if (!compareWindow_) {
      compareWindow_ = new TCompareWindow(env_.ListDialog, env_.Messages, this);
      // Closed, it frees the saved scan.
      compareWindow_->setAttribute(Qt::WA_DeleteOnClose);
      // Long work (a scan, a report) may be using the result meanwhile.
      compareWindow_->SetBusyCheck([this] { return IsBusy(); });
    }
    const TCompareSide current{
        FormatText(LoadStr(res::SCompareCurrentSide), {VisibleName(DsInfo->Folder)}), resultTime_};
    const TCompareSide other{
        FormatText(LoadStr(res::SCompareSavedSide), {SavedScanLabel(path, info)}), info.Timestamp};
    compareWindow_->SetComparison(*DsInfo, current, std::move(saved), other);
    if (!placed) {
      // Below the main window's top left, so that both stay in sight.
      const QRect frame = frameGeometry();
      compareWindow_->move(frame.left() + 40, frame.top() + 60);
    }
    compareWindow_->show();
    compareWindow_->raise();
    compareWindow_->activateWindow();
  });
}

}  // namespace extscan

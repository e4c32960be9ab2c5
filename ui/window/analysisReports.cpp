// The two spreadsheet reports of the catalogue: a workbook with one row per
// file (aExcelAll) or one row per extension (aExcelExt), written to a fresh
// private folder and handed to the desktop's spreadsheet program, which owns
// it from then on.
#include "window/analysis.h"

#include <QCloseEvent>
#include <QEvent>

#include <atomic>
#include <ctime>
#include <optional>

#include "dialogs/ReportProgressDialog.h"
#include "model/HCoreClasses.h"
#include "platform/LaunchMessage.h"
#include "report/Reports.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "text/Strings.h"
#include "work/BackgroundWork.h"
#include "work/LongWork.h"
#include "work/WaitCursor.h"

namespace extscan {

namespace {

// Keeps the window open while a report reads the catalogue: closing it
// would free the catalogue under the writer.
class TCloseRefusal : public QObject {
 public:
  explicit TCloseRefusal(QWidget* window) : window_(window) { window_->installEventFilter(this); }
  ~TCloseRefusal() override { window_->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    event->ignore();
    return true;
  }

 private:
  QWidget* window_;
};

}  // namespace

void TExtViewForm::aExcelAllExecute() {
  Guarded([this] { RunReport(TReportKind::AllFiles); });
}

void TExtViewForm::aExcelExtExecute() {
  Guarded([this] { RunReport(TReportKind::PerExtension); });
}

void TExtViewForm::RunReport(TReportKind kind) {
  // The catalogue must hold still while a report reads it.
  if (IsBusy()) return;
  if (!DsInfo) {
    ShowMessage(TMessageKind::Confirmation, LoadStr(res::SRunAnalysisFirst));
    return;
  }
  if (DsInfo->Count() == 0) {
    ShowMessage(TMessageKind::Confirmation, LoadStr(res::SNoDataForExcel));
    return;
  }
  std::optional<TWaitCursor> wait(std::in_place);
  // Whatever went wrong, the user sees the one warning, with the default
  // cursor back, and below it why, where that is known.
  const auto warn = [&](const QString& reason) {
    wait.reset();
    ShowMessage(TMessageKind::Warning, WithReason(LoadStr(res::SExcelNotInstalled), reason));
  };
  // No program, no file.
  if (env_.Launcher->FindProgram(TProgramRole::Spreadsheet, std::string()).isEmpty()) {
    warn(QString());  // the warning says it all
    return;
  }
  std::string folder, file;
  try {
    folder = MakePrivateReportFolder(ReportBaseFolder());
    file = folder + "/" + ReportFileName(kind, std::time(nullptr));
    if (!WriteReportFile(kind, file)) {
      RemoveReportFiles(file, folder);
      return;
    }
  } catch (const std::exception& e) {
    RemoveReportFiles(file, folder);
    warn(QString::fromUtf8(e.what()));
    return;
  } catch (...) {
    RemoveReportFiles(file, folder);
    warn(QString());
    return;
  }
  wait.reset();
  if (const TLaunchResult result = env_.Launcher->Open(TProgramRole::Spreadsheet, file);
      !result.Ok()) {
    RemoveReportFiles(file, folder);
    warn(LaunchFailureReason(result));
  }
}

bool TExtViewForm::WriteReportFile(TReportKind kind, const std::string& file) {
  std::unique_ptr<IWorkbookWriter> writer =
      env_.WorkbookWriter ? env_.WorkbookWriter() : std::make_unique<TXlsxWorkbookWriter>();
  TReportProgress progress;
  std::atomic<bool> cancel{false};
  TReportProgressDialog dialog(progress, ReportRowCount(*DsInfo, kind), this);
  connect(&dialog, &TReportProgressDialog::cancelRequested, this, [&cancel] { cancel = true; });
  // Neither a command nor closing the window may touch the catalogue while
  // the worker reads it.
  TLongWork longWork(this);
  TCloseRefusal closeRefusal(this);
  const THDsInfo& catalogue = *DsInfo;
  // Declared after everything its body uses, so it is joined before they go;
  // the writer goes after the worker, unclosed when the report was cancelled.
  TBackgroundWork work([&] {
    writer->Create(file);
    if (WriteReport(catalogue, kind, *writer, {&progress, &cancel})) writer->Close();
  });
  RunWithProgress(
      work, dialog, [&dialog] { dialog.Refresh(); }, env_.ProgressDelayMs);
  // A cancel while the file was being saved still means: nothing is opened.
  return !cancel;
}

}  // namespace extscan

// The analysis run: the scan on its worker thread behind a blocked window
// and the progress dialog, then the extension list, the summary lines, the
// last folder and the auto-load; and the file list of the selected extension.
#include "analysis.h"

#include <QApplication>
#include <QEventLoop>
#include <QItemSelection>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QCheckBox>
#include <QTableView>
#include <QTimer>

#include "HCoreClasses.h"
#include "IniFile.h"
#include "LongWork.h"
#include "ListModels.h"
#include "ScanProgressDialog.h"
#include "ScanThread.h"
#include "Strings.h"
#include "TextFormat.h"
#include "WaitCursor.h"

namespace extscan {

void TExtViewForm::aFindExtExecute() {
  Guarded([this] {
    if (scanning_) return;
    const QString folder = txtFolder->text();
    if (folder.isEmpty()) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SSelectFolderToAnalyse));
      return;
    }
    TWaitCursor wait;
    extModel_->Clear();
    subModel_->Clear();
    const uint32_t start = env_.Clock->TickCount();
    if (!DsInfo) DsInfo = std::make_unique<THDsInfo>();
    DsInfo->Clear();
    DsInfo->SetSorted(true);
    const bool cancelled = RunScan(FolderBytes(folder));
    FillExtList();
    AppendToMemo(FormatText(
        LoadStr(res::SSummary),
        {folder, static_cast<double>(DsInfo->Count()), static_cast<double>(DsInfo->FileCount()),
         QString::fromStdString(FormatFileSize(DsInfo->GetTotalSize()))}));
    AppendToMemo(FormatText(LoadStr(res::SElapsed),
                            {static_cast<int64_t>(TickDifference(start, env_.Clock->TickCount()))}));
    if (cancelled) AppendToMemo(LoadStr(res::SScanCancelled));
    try {
      SaveLastFolder(folder);
    } catch (const EIniLineBreakError&) {
      // A settings file holds one folder per line: a name with a line break
      // cannot be kept. The result stands; only the folder is not remembered.
      AppendToMemo(LoadStr(res::SFolderNotRemembered));
    }
    if (cbxlibAutoLoad->isChecked()) aExtLibLoadExecute();
  });
}

bool TExtViewForm::RunScan(const std::string& folder) {
  TScanProgress progress;
  TScanOptions options;
  options.Progress = &progress;
  QEventLoop loop;
  TScanProgressDialog dialog(progress, this);

  // Set for exactly the life of this call, whatever way it ends.
  struct TScanningFlag {
    bool& Flag;
    explicit TScanningFlag(bool& flag) : Flag(flag) { Flag = true; }
    ~TScanningFlag() { Flag = false; }
  } scanningFlag(scanning_);
  TLongWork longWork(this);
  // Declared after everything the worker uses, so it is stopped and joined
  // before they go, whatever way this call ends.
  TScanThread worker(env_.Scan, *DsInfo, folder, options);
  connect(&dialog, &TScanProgressDialog::cancelRequested, &worker, &TScanThread::Cancel);
  connect(&worker, &TScanThread::finished, &loop, &QEventLoop::quit);
  worker.Start();

  QTimer showTimer;
  showTimer.setSingleShot(true);
  QTimer refreshTimer;
  refreshTimer.setInterval(100);
  connect(&refreshTimer, &QTimer::timeout, &dialog, &TScanProgressDialog::Refresh);
  connect(&showTimer, &QTimer::timeout, &dialog, [&] {
    dialog.Refresh();
    dialog.show();
    refreshTimer.start();
  });
  showTimer.start(std::max(0, env_.ProgressDelayMs));
  // The loop also returns when the application is told to quit; the scan
  // still has to end before its result can be used.
  while (!worker.IsFinished()) loop.exec();
  refreshTimer.stop();
  dialog.hide();
  worker.Finish();
  return dialog.IsCancelRequested();
}

void TExtViewForm::FillExtList() {
  // Sum every group's size once now; the list, the summary total and the
  // reports then read the cached totals.
  for (int32_t i = 0; i < DsInfo->Count(); ++i) DsInfo->Items(i)->GetTotalSize();
  extModel_->SetCatalogue(DsInfo.get());
}

void TExtViewForm::AppendToMemo(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Memo1->appendPlainText(lines);
}

void TExtViewForm::lstExtSelectItem(const QItemSelection& selected, const QItemSelection&) {
  Guarded([&] {
    // A row that loses its selection leaves the file list as it is.
    if (selected.isEmpty()) return;
    // The row the user selected last: the current row when it has just been
    // selected, otherwise the last of the newly selected rows.
    const QModelIndex current = lstExt->selectionModel()->currentIndex();
    const int row = current.isValid() && selected.contains(current) ? current.row()
                                                                    : selected.last().bottom();
    THExtInfo* group = extModel_->Group(row);
    if (!group) return;
    TWaitCursor wait;
    subModel_->SetGroup(group);
  });
}

}  // namespace extscan

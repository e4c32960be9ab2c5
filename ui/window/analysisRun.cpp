// The analysis run: the scan on its worker thread behind a blocked window
// and the progress dialog, then the extension list, the summary lines, the
// last folder and the auto-load; and the file list of the selected extension.
#include "window/analysis.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelection>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextDocument>

#include <ctime>

#include "dialogs/ScanProgressDialog.h"
#include "exclude/ExcludeRules.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/DisplayText.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "work/FreedMemory.h"
#include "work/LongWork.h"
#include "work/ScanThread.h"
#include "work/WaitCursor.h"

namespace extscan {

void TExtViewForm::aFindExtExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    const QString folder = txtFolder->text();
    if (folder.isEmpty()) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SSelectFolderToAnalyse));
      return;
    }
    TExcludeRules exclude;
    bool excludeCaches = false;
    if (!ReadExclusionRules(exclude, excludeCaches)) return;
    TWaitCursor wait;
    extModel_->Clear();
    subModel_->Clear();
    shownGroup_ = -1;
    const uint32_t start = env_.Clock->TickCount();
    const bool hadResult = DsInfo && DsInfo->Count() > 0;
    if (!DsInfo) DsInfo = std::make_unique<THDsInfo>();
    DsInfo->Clear();
    ForgetUnreadableFolders();
    ForgetExclusions();
    if (hadResult) ReleaseFreedMemory();
    DsInfo->SetSorted(true);
    const std::string folderBytes = FolderBytes(folder);
    bool cancelled = false;
    try {
      cancelled = RunScan(folderBytes, exclude, excludeCaches);
    } catch (...) {
      // What the scan filed before it failed was never shown: no command may
      // act on it (export, reports, Save Ext Lib see an empty catalogue).
      DsInfo->Clear();
      ReleaseFreedMemory();
      if (!closeRequested_) throw;
    }
    if (closeRequested_) {
      // The user closed the window during the scan: the run ends here.
      CloseAfterScan();
      return;
    }
    resultTime_ = static_cast<int64_t>(std::time(nullptr));
    FillExtList();
    const int firstLine = NextMemoLine();
    AppendToMemo(FormatText(LoadStr(res::SSummary),
                            {VisibleName(folderBytes), static_cast<double>(DsInfo->Count()),
                             static_cast<double>(DsInfo->FileCount()),
                             QString::fromStdString(FormatFileSize(DsInfo->GetTotalSize()))}));
    AppendToMemo(FormatText(LoadStr(res::SElapsed), {static_cast<int64_t>(TickDifference(
                                                        start, env_.Clock->TickCount()))}));
    AppendUnreadableLine();
    AppendExcludedLine();
    if (cancelled) AppendToMemo(LoadStr(res::SScanCancelled));
    // The settings file holds the folder as one value: a name with a line
    // break, a blank at either end or more than 2,047 bytes would read back as
    // another folder. The result stands; only the folder is not remembered.
    if (IniValueReadsBack(folderBytes))
      SaveLastFolder(folder);
    else
      AppendToMemo(LoadStr(res::SFolderNotRemembered));
    ShowMemoFrom(firstLine);
    if (cbxlibAutoLoad->isChecked()) aExtLibLoadExecute();
  });
}

bool TExtViewForm::RunScan(const std::string& folder, const TExcludeRules& exclude,
                           bool excludeCaches) {
  TScanProgress progress;
  TScanOptions options;
  options.Progress = &progress;
  options.KeepEntryFacts = true;  // for "Save Scan…"
  options.Exclude = &exclude;
  options.ExcludeCaches = excludeCaches;
  TScanProgressDialog dialog(progress, this);

  // Set for exactly the life of this call, whatever way it ends.
  struct TScanningFlag {
    bool& Flag;
    explicit TScanningFlag(bool& flag) : Flag(flag) { Flag = true; }
    ~TScanningFlag() { Flag = false; }
  } scanningFlag(scanning_);
  // Close stays: a close request cancels the scan (closeEvent).
  TLongWork longWork(this, {btnExit});
  progressDialog_ = &dialog;
  struct TDialogPointer {
    TScanProgressDialog*& Pointer;
    ~TDialogPointer() { Pointer = nullptr; }
  } dialogPointer{progressDialog_};
  // Declared after everything the worker uses, so it is stopped and joined
  // before they go, whatever way this call ends.
  TScanThread worker(env_.Scan, *DsInfo, folder, options);
  connect(&dialog, &TScanProgressDialog::cancelRequested, &worker, &TScanThread::Cancel);
  RunWithProgress(
      worker, dialog, [&dialog] { dialog.Refresh(); }, env_.ProgressDelayMs);
  ReleaseFreedMemory();  // what the walk used for itself
  return dialog.IsCancelRequested();
}

void TExtViewForm::CloseAfterScan() {
  closeRequested_ = false;
  close();
}

void TExtViewForm::FillExtList() {
  // Sum every group's size once now; the list, the summary total and the
  // reports then read the cached totals.
  for (int32_t i = 0; i < DsInfo->Count(); ++i) DsInfo->Items(i)->GetTotalSize();
  // The rows come in the order the settings file keeps.
  ApplyListSort(ReadListSort());
  extModel_->SetCatalogue(DsInfo.get());
}

int TExtViewForm::NextMemoLine() const {
  const QTextDocument* text = Memo1->document();
  return text->isEmpty() ? 0 : text->blockCount();
}

void TExtViewForm::ShowMemoFrom(int line) {
  // Lines are blocks (no wrapping), and the scroll bar counts them: the line
  // goes to the top where the lines after it fill the view, else the end is
  // shown, which holds it.
  Memo1->verticalScrollBar()->setValue(line);
}

void TExtViewForm::AppendToMemo(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Memo1->appendPlainText(lines);
}

void TExtViewForm::lstExtSelectItem(const QItemSelection& selected, const QItemSelection&) {
  Guarded([&] {
    QItemSelectionModel* selection = lstExt->selectionModel();
    const QModelIndex current = selection->currentIndex();
    const bool currentSelected = current.isValid() && selection->isRowSelected(current.row());
    int row;
    if (!selected.isEmpty()) {
      // The row the user selected last: the current row when it has just
      // been selected, otherwise the last of the newly selected rows.
      row = current.isValid() && selected.contains(current) ? current.row()
                                                            : selected.last().bottom();
    } else {
      // Rows lost their selection. That leaves the file list as it is while
      // the row it shows stays selected, or when no row is selected at all;
      // otherwise the list would show a row that is not selected, and it
      // takes the current row (or the first selected one) instead.
      const int shownRow = extModel_->RowOf(shownGroup_);
      const bool shown =
          shownRow >= 0 && subModel_->Group() && extModel_->GroupAt(shownRow) == subModel_->Group();
      if (!shown || selection->isRowSelected(shownRow) || !selection->hasSelection()) return;
      row = currentSelected ? current.row() : selection->selectedRows().value(0).row();
    }
    THExtInfo* group = extModel_->GroupAt(row);
    if (!group) return;
    TWaitCursor wait;
    subModel_->SetGroup(group);
    shownGroup_ = extModel_->GroupIndexAt(row);
  });
}

}  // namespace extscan

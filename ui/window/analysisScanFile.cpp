// Saved scans in the window: "Save Scan…" writes the current result in
// ncdu's export format, "Open Scan…" (and `extscan FILE`) reads one written
// by extscan, ncdu or gdu on a worker thread and shows it as after an
// analysis. A file that cannot be read leaves the result as it was.
#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <optional>

#include "dialogs/ReadProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "scanfile/ScanFile.h"
#include "sys/PathParts.h"
#include "text/DisplayText.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "window/analysis.h"
#include "work/BackgroundWork.h"
#include "work/FreedMemory.h"
#include "work/LongWork.h"
#include "work/WaitCursor.h"

namespace extscan {

namespace {

// The last name of the scanned folder, for the name the save dialog proposes.
std::string LastName(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  return name.empty() ? std::string("root") : name;
}

// "ncdu 1.18, 2026-12-31 10:00": the program and the local time that made a scan.
QString MadeBy(const TScanFileInfo& info) {
  // The file's own text: in its visible form, as names are, so that a line
  // break or a bidirectional control cannot break or turn the line.
  QString text = VisibleName(info.ProgName);
  if (!info.ProgVer.empty()) text += QLatin1Char(' ') + VisibleName(info.ProgVer);
  if (info.Timestamp > 0) {
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text += QDateTime::fromSecsSinceEpoch(info.Timestamp).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  }
  return text;
}

}  // namespace

void TExtViewForm::BuildScanFileCommands() {
  aSaveScan = new QAction(tr("Save Scan…", "aSaveScan"), this);
  aSaveScan->setObjectName(QStringLiteral("aSaveScan"));
  aSaveScan->setShortcut(QKeySequence::Save);
  aOpenScan = new QAction(tr("Open Scan…", "aOpenScan"), this);
  aOpenScan->setObjectName(QStringLiteral("aOpenScan"));
  aOpenScan->setShortcut(QKeySequence::Open);
  for (QAction* action : {aSaveScan, aOpenScan}) {
    // The shortcuts work wherever the focus is in the window: a widget's
    // action with the window's context.
    action->setShortcutContext(Qt::WindowShortcut);
    lstExt->addAction(action);
  }
  connect(aSaveScan, &QAction::triggered, this, &TExtViewForm::aSaveScanExecute);
  connect(aOpenScan, &QAction::triggered, this, &TExtViewForm::aOpenScanExecute);
  mnuExt->addSeparator();
  mnuExt->addActions({aSaveScan, aOpenScan});
}

void TExtViewForm::aSaveScanExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    if (!DsInfo || DsInfo->Tree().Folders.empty()) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SRunAnalysisFirst));
      return;
    }
    const QString proposed = QFile::decodeName(QByteArray::fromStdString(LastName(DsInfo->Folder))) +
                             QLatin1Char('-') + QDate::currentDate().toString(Qt::ISODate) +
                             QStringLiteral(".json");
    const std::optional<QString> target = env_.SaveDialog->GetSaveFileName(this, proposed);
    if (!target || target->isEmpty()) return;
    const std::string path = QFile::encodeName(*target).toStdString();
    // The save dialog replaces files without asking (as Export INI wants);
    // a saved scan is the user's record of a past state, so replacing one
    // is asked first. FIFOs and devices are written into, not replaced.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
      const TMessage question{TMessageKind::Confirmation, LoadStr(res::SConfirmTitle),
                              FormatText(LoadStr(res::SScanReplace), {VisibleName(path)})};
      if (!env_.Messages->Ask(this, question)) return;
    }
    TScanFileInfo header = OwnScanFileInfo(resultTime_);
    int error;
    {
      TWaitCursor wait;
      error = SaveScanFile(path, *DsInfo, header);
    }
    if (error != 0) {
      ShowMessage(TMessageKind::Error,
                  WithReason(FormatText(LoadStr(res::SScanNotSaved), {VisibleName(path)}),
                             QString::fromLocal8Bit(std::strerror(error))));
      return;
    }
    AppendToMemo(FormatText(LoadStr(res::SScanSaved), {VisibleName(path)}));
  });
}

void TExtViewForm::aOpenScanExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    TOpenRequest request;
    request.Caption = tr("Open Scan", "dlgOpenScan");
    // Saved scans are JSON, plain or gzip-compressed, whatever their names.
    request.Filters = {tr("Scans (*.json *.gz)", "ScanFilter"), tr("All files (*)", "ScanFilter")};
    const std::optional<QString> file = env_.OpenDialog->GetOpenFileName(this, request);
    if (!file || file->isEmpty()) return;
    OpenScanFile(QFile::encodeName(*file).toStdString());
  });
}

void TExtViewForm::StartWithFile(const std::string& pathBytes) {
  Guarded([&] { OpenScanFile(pathBytes); });
}

bool TExtViewForm::ReadSavedScan(const std::string& path, THDsInfo& catalogue,
                                 TScanFileInfo& info) {
  catalogue.SetSorted(true);
  std::optional<EScanFileError> failure;
  bool cancelled = false;
  {
    std::atomic<bool> cancel{false};
    std::atomic<uint64_t> bytes{0};
    struct stat st;
    const uint64_t size = stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    TReadScanOptions options;
    options.KeepEntryFacts = true;  // so that it can be saved again
    options.Cancel = &cancel;
    options.BytesRead = &bytes;
    TLongWork longWork(this);
    TReadProgressDialog dialog(bytes, size, this);
    TBackgroundWork work([&] {
      try {
        info = ReadScanFile(path, catalogue, options);
      } catch (const EScanFileError& e) {
        failure = e;
      }
    });
    connect(&dialog, &TProgressDialog::cancelRequested, &work,
            [&cancel] { cancel.store(true, std::memory_order_relaxed); });
    RunWithProgress(
        work, dialog, [&dialog] { dialog.Refresh(); }, env_.ProgressDelayMs);
    cancelled = dialog.IsCancelRequested();
  }
  if (cancelled) return false;
  if (failure) {
    const QString where =
        failure->Offset == EScanFileError::npos
            ? QString::fromLocal8Bit(failure->what())
            : QStringLiteral("offset %1: %2")
                  .arg(failure->Offset)
                  .arg(QString::fromUtf8(failure->what()));
    ShowMessage(TMessageKind::Error,
                WithReason(FormatText(LoadStr(res::SScanNotRead), {VisibleName(path)}), where));
    return false;
  }
  return true;
}

QString SavedScanLabel(const std::string& path, const TScanFileInfo& info) {
  QString label = VisibleName(path);
  if (const QString by = MadeBy(info); !by.isEmpty())
    label += QStringLiteral(" (") + by + QLatin1Char(')');
  return label;
}

void TExtViewForm::OpenScanFile(const std::string& path) {
  if (IsBusy()) return;
  const uint32_t start = env_.Clock->TickCount();
  // Read into a catalogue of its own: the current result stays until the
  // file has been read whole.
  auto read = std::make_unique<THDsInfo>();
  TScanFileInfo info;
  if (!ReadSavedScan(path, *read, info)) return;


  TWaitCursor wait;
  extModel_->Clear();
  subModel_->Clear();
  shownGroup_ = -1;
  ForgetUnreadableFolders();
  ForgetExclusions();
  DsInfo = std::move(read);  // the earlier result goes here
  read.reset();
  ReleaseFreedMemory();
  resultTime_ = info.Timestamp;
  FillExtList();
  const int firstLine = NextMemoLine();
  AppendToMemo(FormatText(LoadStr(res::SSummaryOfFile),
                          {SavedScanLabel(path, info), static_cast<double>(DsInfo->Count()),
                           static_cast<double>(DsInfo->FileCount()),
                           QString::fromStdString(FormatFileSize(DsInfo->GetTotalSize()))}));
  AppendToMemo(FormatText(LoadStr(res::SElapsed),
                          {static_cast<int64_t>(TickDifference(start, env_.Clock->TickCount()))}));
  AppendUnreadableLine();
  AppendExcludedLine();
  // The files of a scan made elsewhere may not be here: the file actions and
  // Suggest Types then cannot read them, which is said once here (and by
  // each file action as it always does).
  if (!IsFolder(DsInfo->Folder))
    AppendToMemo(FormatText(LoadStr(res::SScanFolderAbsent), {VisibleName(DsInfo->Folder)}));
  ShowMemoFrom(firstLine);
  if (cbxlibAutoLoad->isChecked()) aExtLibLoadExecute();
}

}  // namespace extscan

// The main window's start and end, its standard error display, the settings
// it keeps (last folder, the two library options, the order of the extension
// list) and the folder picker. The commands live beside it:
// analysisLayout.cpp (controls and actions), analysisRun.cpp (the analysis
// run), analysisFileActions.cpp, analysisClassify.cpp (classification and the
// extension library), analysisContextMenu.cpp (the lists' context menus and
// copy commands), analysisSort.cpp (the lists' orders), analysisSuggest.cpp
// (suggested file types from the files' content), analysisChart.cpp (the
// extension chart), analysisExport.cpp (filter export), analysisReports.cpp,
// analysisAbout.cpp.
#include "window/analysis.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <cstdio>

#include "dialogs/ChartWindow.h"
#include "dialogs/ScanProgressDialog.h"
#include "dialogs/SuggestDialog.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "model/ListOrder.h"
#include "models/ListModels.h"
#include "platform/AppInfo.h"
#include "platform/QtPlatformServices.h"
#include "sys/PathParts.h"
#include "text/DisplayText.h"
#include "text/Strings.h"
#include "work/FreedMemory.h"
#include "work/LongWork.h"

namespace extscan {

namespace {

constexpr char kGeneral[] = "GENERAL";
constexpr char kLastFind[] = "LASTFIND";
constexpr char kAutoLoadLib[] = "AUTOLOADLIB";
constexpr char kAutoSaveLib[] = "AUTOSAVELIB";
constexpr char kListSort[] = "LISTSORT";
}  // namespace

TExtViewForm::TExtViewForm(TFormEnvironment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)) {
  Q_ASSERT(env_.Messages && env_.FolderPicker && env_.SaveDialog && env_.Launcher && env_.Clock);
  Q_ASSERT(env_.SettingsPath);
  if (!env_.ListDialog) {
    ownListDialog_ = std::make_unique<TQtListDialog>();
    env_.ListDialog = ownListDialog_.get();
  }
  if (!env_.OpenDialog) {
    ownOpenDialog_ = std::make_unique<TQtOpenDialog>();
    env_.OpenDialog = ownOpenDialog_.get();
  }
  if (!env_.ExclusionsEditor) {
    ownExclusionsEditor_ = std::make_unique<TQtExclusionsEditor>();
    env_.ExclusionsEditor = ownExclusionsEditor_.get();
  }
  if (!env_.Scan) {
    env_.Scan = [](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      catalogue.Scan(folder, options);
    };
  }
  if (!env_.Suggest)
    env_.Suggest = [](const std::vector<const THExtInfo*>& groups, const TSuggestOptions& options) {
      return SuggestTypes(groups, options);
    };
  if (!env_.SuggestPreview)
    env_.SuggestPreview = [](TSuggestDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
  if (!env_.Clipboard) {
    ownClipboard_ = std::make_unique<TQtClipboard>();
    env_.Clipboard = ownClipboard_.get();
  }
  KeepBigBlocksMapped();
  EnsureResources();
  BuildActions();
  BuildControls();
  FormCreate();
}

TExtViewForm::~TExtViewForm() {
  // The models refer to the catalogue; empty them before it goes.
  extModel_->Clear();
  subModel_->Clear();
}

// --- Standard error display ------------------------------------------------

void TExtViewForm::Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    if (deferErrors_) {
      if (!deferredError_) deferredError_ = std::current_exception();
      return;
    }
    ShowException(std::current_exception());
  }
}

void TExtViewForm::ShowException(std::exception_ptr error) {
  QString text, reason;
  try {
    std::rethrow_exception(error);
  } catch (const EIniWriteError& e) {
    text = QString::fromUtf8(e.what());
    reason = QString::fromLocal8Bit(e.ReasonText());  // the system's text, in its locale
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = LoadStr(res::SUnknownError);
  }
  env_.Messages->Show(
      this, {TMessageKind::Error, env_.ApplicationTitle, WithReason(WithFullStop(text), reason)});
}

QString TExtViewForm::WithReason(const QString& message, const QString& reason) {
  if (reason.isEmpty()) return message;
  std::fprintf(stderr, "extscan: %s (%s)\n", message.toUtf8().constData(),
               reason.toUtf8().constData());
  return message + QLatin1Char('\n') + reason;
}

void TExtViewForm::ShowMessage(TMessageKind kind, const QString& text) {
  QString title = env_.ApplicationTitle;
  if (kind == TMessageKind::Confirmation) title = LoadStr(res::SConfirmTitle);
  if (kind == TMessageKind::Warning) title = LoadStr(res::SWarningTitle);
  env_.Messages->Show(this, {kind, title, text});
}

// --- Start and end -----------------------------------------------------------

void TExtViewForm::FormCreate() {
  Guarded([this] {
    setWindowTitle(LoadStr(res::SWindowTitle));
    LoadSettings();
  });
}

bool TExtViewForm::IsBusy() const { return TLongWork::IsActive(this); }

void TExtViewForm::closeEvent(QCloseEvent* event) {
  if (scanning_) {
    // The scan fills DsInfo right now: cancel it, and close as soon as the
    // walk has stopped (CloseAfterScan).
    event->ignore();
    closeRequested_ = true;
    if (progressDialog_) progressDialog_->reject();
    return;
  }
  if (IsBusy()) {
    // Other long work uses DsInfo; it cannot be cut short.
    event->ignore();
    return;
  }
  FormClose();
  QWidget::closeEvent(event);
}

void TExtViewForm::FormClose() {
  if (chartWindow_) chartWindow_->close();
  extModel_->Clear();
  subModel_->Clear();
  shownGroup_ = -1;
  if (DsInfo) {
    DsInfo.reset();
    ReleaseFreedMemory();
  }
}

void TExtViewForm::btnExitClick() {
  Guarded([this] { close(); });
}

// --- Settings ----------------------------------------------------------------

QString TExtViewForm::SettingsFileName() const { return env_.SettingsPath(); }

std::string TExtViewForm::SettingsPathBytes() const {
  return QFile::encodeName(SettingsFileName()).toStdString();
}

void TExtViewForm::SetCheckedFromSettings(QCheckBox* box, bool checked) {
  deferErrors_ = true;
  deferredError_ = nullptr;
  box->setChecked(checked);  // runs the click handler when the state changes
  deferErrors_ = false;
  if (std::exception_ptr error = std::exchange(deferredError_, nullptr))
    std::rethrow_exception(error);
}

void TExtViewForm::LoadSettings() {
  const TIniFile ini(SettingsPathBytes());
  const std::string lastFind = ini.ReadString(kGeneral, kLastFind, "");
  if (IsFolder(lastFind)) SetFolderField(lastFind);
  SetCheckedFromSettings(cbxlibAutoLoad, ini.ReadBool(kGeneral, kAutoLoadLib, true));
  SetCheckedFromSettings(cbxLibAutoSave, ini.ReadBool(kGeneral, kAutoSaveLib, true));
  ApplyListSort(ParseListSort(ini.ReadString(kGeneral, kListSort, "")));
}

TListSort TExtViewForm::ReadListSort() const {
  return ParseListSort(TIniFile(SettingsPathBytes()).ReadString(kGeneral, kListSort, ""));
}

void TExtViewForm::lstExtColumnClick(int column, Qt::SortOrder order) {
  Guarded([&] {
    if (IsBusy()) return;
    const TListSort sort{TExtListModel::KeyOfColumn(column), order == Qt::DescendingOrder};
    ApplyListSort(sort);
    TIniFile(SettingsPathBytes()).WriteString(kGeneral, kListSort, ListSortText(sort));
  });
}

void TExtViewForm::SetFolderField(const std::string& bytes) {
  // The field shows the folder's visible form; the bytes are kept, as a
  // folder name that is not valid UTF-8, or holds a control character, cannot
  // make the round trip through the text of the field.
  const QString shown = VisibleName(bytes);
  txtFolder->setText(shown);
  folderBytes_ = bytes;
  folderBytesText_ = shown;
}

std::string TExtViewForm::FolderBytes(const QString& folder) const {
  if (!folderBytes_.empty() && folder == folderBytesText_) return folderBytes_;
  return QFile::encodeName(folder).toStdString();
}

void TExtViewForm::SaveLastFolder(const QString& folder) {
  TIniFile(SettingsPathBytes()).WriteString(kGeneral, kLastFind, FolderBytes(folder));
}

void TExtViewForm::cbxlibAutoLoadClick() {
  Guarded([this] {
    TIniFile(SettingsPathBytes()).WriteBool(kGeneral, kAutoLoadLib, cbxlibAutoLoad->isChecked());
  });
}

void TExtViewForm::cbxLibAutoSaveClick() {
  Guarded([this] {
    TIniFile(SettingsPathBytes()).WriteBool(kGeneral, kAutoSaveLib, cbxLibAutoSave->isChecked());
  });
}

// --- Folder picker -------------------------------------------------------------

void TExtViewForm::aSelectFolderExecute() {
  Guarded([this] {
    // Never preselect a folder, whatever txtFolder holds.
    const std::optional<QString> folder =
        env_.FolderPicker->PickFolder(this, {LoadStr(res::SSelectFolderCaption), QString()});
    if (folder && !folder->isEmpty()) SetFolderField(QFile::encodeName(*folder).toStdString());
  });
}

bool TExtViewForm::eventFilter(QObject* watched, QEvent* event) {
  // Every key reaches lstExtKeyDown first and then the list itself, which
  // moves through whole rows; Left and Right scroll it sideways and never
  // move a cell cursor (TRowListView).
  if (watched == lstExt && event->type() == QEvent::KeyPress)
    lstExtKeyDown(static_cast<QKeyEvent*>(event));
  if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      Memo1DblClick(static_cast<QMouseEvent*>(event)))
    return true;
  if (watched == Memo1 && event->type() == QEvent::KeyPress &&
      Memo1KeyDown(static_cast<QKeyEvent*>(event)))
    return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace extscan

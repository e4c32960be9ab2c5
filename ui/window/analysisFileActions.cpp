// The file list's commands: open the selected file in the desktop's text
// editor or with its default program, or open the folder that holds it. The
// path is the file entry's own bytes, never the text the list shows, so a
// name that is not valid UTF-8 is checked and opened as it is.
#include "window/analysis.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "platform/LaunchMessage.h"
#include "sys/PathParts.h"
#include "text/DisplayText.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

bool TExtViewForm::SelectedFilePath(std::string& path) const {
  const QModelIndexList rows = lstSub->selectionModel()->selectedRows();
  if (rows.isEmpty()) return false;
  const THFileItem* file = subModel_->File(rows.first().row());
  if (!file) return false;
  path = file->FullPath();
  return true;
}

void TExtViewForm::OpenWith(TProgramRole role, const std::string& path) {
  const TLaunchResult result = env_.Launcher->Open(role, path);
  if (result.Ok()) return;
  const int noProgram = role == TProgramRole::TextEditor    ? res::SNoTextEditor
                        : role == TProgramRole::FileManager ? res::SNoFileManager
                                                            : res::SNoDefaultProgram;
  ShowMessage(TMessageKind::Warning, LaunchFailureText(VisibleName(path), result, noProgram));
}

void TExtViewForm::OpenSelectedFile(TProgramRole role) {
  std::string path;
  if (!SelectedFilePath(path)) return;
  if (!IsFile(path)) {
    ShowMessage(TMessageKind::Confirmation,
                FormatText(LoadStr(res::SFileMissing), {VisibleName(path)}));
    return;
  }
  if (!HandOverPath(path)) return;
  OpenWith(role, path);
}

bool TExtViewForm::HandOverPath(const std::string& path) {
  // The scan reaches such a file folder by folder; a program given the
  // path cannot open it.
  if (!LongerThanPathLimit(path)) return true;
  ShowMessage(TMessageKind::Confirmation,
              FormatText(LoadStr(res::SPathTooLong), {VisibleName(path)}));
  return false;
}

void TExtViewForm::aShowNotepadExecute() {
  Guarded([this] { OpenSelectedFile(TProgramRole::TextEditor); });
}

void TExtViewForm::aShowLinkExecute() {
  Guarded([this] { OpenSelectedFile(TProgramRole::FileDefault); });
}

void TExtViewForm::aShowFolderExecute() {
  Guarded([this] {
    std::string path;
    if (!SelectedFilePath(path)) return;
    const std::string folder = FolderOfPath(path);
    if (!IsFolder(folder)) {
      ShowMessage(TMessageKind::Confirmation,
                  FormatText(LoadStr(res::SFolderMissing), {VisibleName(folder)}));
      return;
    }
    if (!HandOverPath(folder)) return;
    OpenWith(TProgramRole::FileManager, folder);
  });
}

}  // namespace extscan

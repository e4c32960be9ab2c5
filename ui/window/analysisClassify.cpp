// Classification of extensions (the four set commands, the toggle, its keys)
// and the extension library (Save Ext Lib, Load Ext Lib, the auto-load at the
// end of a run). The rules live in core (FileTypes, ExtLibrary); the handlers
// here pick the rows, show the words and the messages.
#include "window/analysis.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "rules/ExtLibrary.h"
#include "rules/FileTypes.h"
#include "text/DisplayText.h"
#include "text/NameList.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "work/WaitCursor.h"

namespace extscan {

std::vector<int32_t> TExtViewForm::SelectedGroups() const {
  return extModel_->SelectedGroups(lstExt->selectionModel()->selection());
}

void TExtViewForm::SetSelectedFileType(const std::string& FileType, bool UpdateCatalogue) {
  if (IsBusy() || !DsInfo) return;
  std::vector<TGroupWord> words;
  for (const int32_t group : SelectedGroups()) words.push_back({group, FileType});
  SetGroupFileTypes(words, UpdateCatalogue);
}

void TExtViewForm::SetGroupFileTypes(const std::vector<TGroupWord>& words, bool UpdateCatalogue) {
  if (IsBusy() || words.empty() || !DsInfo) return;
  // Each row's key is written in turn. The first write reaches the file (one
  // that cannot be written fails there); the later ones wait in memory, each
  // in time independent of the file's size, and reach the file in one go
  // when the command ends, with the one flush to the disk (Sync does nothing
  // when nothing was written).
  TIniFile settings(SettingsPathBytes());
  settings.GatherWrites();
  // Extensions the library cannot hold keep their word in the list only.
  std::vector<std::string> skipped;
  // The library's keys by group, read once for all rows that need them.
  TLibraryGroups libraryGroups;
  // The words the rows had, and the first row whose key waits in memory: when
  // the waiting keys cannot be stored, that row is the one whose write failed,
  // and the rows after it get their old words back, as if the command had
  // stopped there.
  std::vector<std::string> oldWords;
  oldWords.reserve(words.size());
  size_t firstWaiting = words.size();
  const auto storeWaiting = [&](size_t rowsVisited) {
    try {
      settings.Flush();
    } catch (...) {
      for (size_t row = firstWaiting + 1; row < rowsVisited; ++row) {
        DsInfo->Items(words[row].Group)->FileType = oldWords[row];
        extModel_->GroupChanged(words[row].Group);
      }
      // What did reach the file, the first row's key, is flushed still.
      try {
        settings.Sync();
      } catch (...) {
      }
      throw;
    }
  };
  {
    // Many rows take a while: the wait cursor says so, and is gone before any
    // message.
    TWaitCursor wait;
    try {
      for (const TGroupWord& word : words) {
        THExtInfo* entry = DsInfo->Items(word.Group);
        oldWords.push_back(entry->FileType);
        // The list shows the entry's word: setting it is setting the column.
        if (UpdateCatalogue) entry->FileType = word.FileType;
        extModel_->GroupChanged(word.Group);
        if (cbxLibAutoSave->isChecked() &&
            !StoreLibraryWord(settings, entry->Ext, entry->FileType, &libraryGroups) &&
            !entry->Ext.empty())
          skipped.push_back(entry->Ext);
        if (firstWaiting == words.size() && settings.HasPendingWrites())
          firstWaiting = oldWords.size() - 1;
      }
    } catch (...) {
      // The rows before the failing one stay written: store and flush them,
      // then report the failure itself.
      try {
        storeWaiting(oldWords.size());
        settings.Sync();
      } catch (...) {
      }
      throw;
    }
    storeWaiting(words.size());
    // A failed flush is reported like a failed write.
    settings.Sync();
  }
  if (!skipped.empty())
    ShowMessage(TMessageKind::Confirmation,
                FormatText(LoadStr(res::SNotStoredInLibrary), {ListedNames(skipped)}));
}

void TExtViewForm::ShowFileType(std::string_view Ext, std::string_view FileType) {
  if (IsBusy() || !DsInfo) return;
  // The catalogue's entries are in key order: find the key, then look among
  // the keys that compare equal to it for the exact bytes.
  int32_t index = 0;
  const bool sorted = DsInfo->Sorted;
  int32_t first = 0, last = DsInfo->Count() - 1;
  if (sorted && DsInfo->Find(Ext, index)) {
    first = index;
    last = index;
    while (last + 1 < DsInfo->Count() &&
           DsInfo->CompareStrings(DsInfo->Items(last + 1)->Ext, Ext) == 0)
      ++last;
  } else if (sorted) {
    return;
  }
  for (int32_t group = first; group <= last; ++group) {
    THExtInfo* entry = DsInfo->Items(group);
    if (entry->Ext != Ext) continue;
    entry->FileType = std::string(FileType);
    extModel_->GroupChanged(group);
  }
}

void TExtViewForm::aSetASCIIExecute() {
  Guarded([this] { SetSelectedFileType(std::string(kTypeAscii), true); });
}

void TExtViewForm::aSetBinaryExecute() {
  Guarded([this] { SetSelectedFileType(std::string(kTypeBinary), true); });
}

void TExtViewForm::aSetIGNOREExecute() {
  Guarded([this] { SetSelectedFileType(std::string(kTypeIgnore), true); });
}

void TExtViewForm::aSetExclusionExecute() {
  Guarded([this] { SetSelectedFileType(std::string(kTypeExclusion), true); });
}

void TExtViewForm::aToggleFileExtExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    const std::vector<int32_t> groups = SelectedGroups();
    if (groups.empty() || !DsInfo) return;
    const std::string current = DsInfo->Items(groups.front())->FileType;
    const std::optional<std::string_view> next = NextFileType(current);
    if (!next) {
      ShowMessage(TMessageKind::Confirmation,
                  FormatText(LoadStr(res::SUndefinedType), {VisibleName(current)}) +
                      QStringLiteral(" aToggleFileExtExecute()"));
      return;
    }
    SetSelectedFileType(std::string(*next), true);
  });
}

void TExtViewForm::lstExtKeyDown(QKeyEvent* event) {
  Guarded([this, event] {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (subModel_->rowCount() == 0) return;
        lstSub->selectionModel()->setCurrentIndex(
            subModel_->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        aShowNotepadExecute();
        return;
      case Qt::Key_Left:
      case Qt::Key_Right:
        aToggleFileExtExecute();
        return;
      default:
        return;
    }
  });
}

void TExtViewForm::aExtLibSaveExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    if (!DsInfo) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SRunAnalysisFirst));
      return;
    }
    std::vector<std::string> skipped;
    {
      // A big library takes a while: the wait cursor, gone before any message.
      TWaitCursor wait;
      TIniFile settings(SettingsPathBytes());
      skipped = SaveExtLibrary(*DsInfo, settings);
    }
    if (!skipped.empty())
      ShowMessage(TMessageKind::Confirmation,
                  FormatText(LoadStr(res::SNotStoredInLibrary), {ListedNames(skipped)}));
  });
}

void TExtViewForm::aExtLibLoadExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    if (!DsInfo) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SRunAnalysisFirst));
      return;
    }
    TLibraryMatch loaded;
    {
      // A big library takes a while: the wait cursor, gone before any message.
      TWaitCursor wait;
      const TIniFile settings(SettingsPathBytes());
      // One read of the library; the words go to the entries by index.
      loaded = LoadExtLibrary(*DsInfo, settings);
      const std::vector<TLibraryWord>& words = loaded.Words;
      if (!words.empty()) {
        extModel_->GroupsChanged(words.front().Index, words.back().Index);
        ResortByWords();
      }
    }
    if (!loaded.Skipped.empty())
      ShowMessage(TMessageKind::Confirmation,
                  FormatText(LoadStr(res::SNotLoadedFromLibrary), {ListedNames(loaded.Skipped)}));
  });
}

}  // namespace extscan

// "Suggest Types": a few sample files of each extension are read on a worker
// thread while the window takes no commands (after half a second behind a
// progress dialog with Cancel), and the words their content suggests are
// shown in a preview; the rows the user leaves ticked are classified as the
// buttons classify them. The rule lives in core (ContentSniff,
// TypeSuggestion, SuggestPreview).
#include "window/analysis.h"

#include <QTableView>

#include <atomic>

#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/Strings.h"
#include "work/BackgroundWork.h"
#include "work/LongWork.h"
#include "work/WaitCursor.h"

namespace extscan {

void TExtViewForm::aSuggestTypesExecute() {
  Guarded([this] {
    // The catalogue must hold still while the samples are read.
    if (IsBusy()) return;
    if (!DsInfo) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SRunAnalysisFirst));
      return;
    }
    // The selected rows whatever their word; with none selected every row
    // that has no word yet. In the list's order.
    std::vector<int32_t> indexes = SelectedGroups();
    if (indexes.empty()) {
      for (int row = 0; row < extModel_->rowCount(); ++row) {
        const THExtInfo* group = extModel_->GroupAt(row);
        if (group && group->FileType.empty()) indexes.push_back(extModel_->GroupIndexAt(row));
      }
    }
    std::vector<const THExtInfo*> groups;
    groups.reserve(indexes.size());
    for (const int32_t index : indexes) groups.push_back(DsInfo->Items(index));

    std::vector<TGroupSuggestion> results;
    if (!ReadSuggestions(groups, results)) return;  // cancelled: nothing shown
    TSuggestDialog dialog(std::move(results), std::move(indexes), this);
    if (!env_.SuggestPreview(dialog)) return;
    SetGroupFileTypes(dialog.TickedWords(), true);
  });
}

bool TExtViewForm::ReadSuggestions(const std::vector<const THExtInfo*>& groups,
                                   std::vector<TGroupSuggestion>& results) {
  TWaitCursor wait;
  std::atomic<bool> cancel{false};
  std::atomic<size_t> groupsDone{0};
  TSuggestProgressDialog dialog(groupsDone, groups.size(), this);
  connect(&dialog, &TSuggestProgressDialog::cancelRequested, this, [&cancel] { cancel = true; });
  // No command may touch the catalogue while the worker reads it; the close
  // request waits as well (closeEvent).
  TLongWork longWork(this);
  TSuggestOptions options;
  options.Cancel = &cancel;
  options.GroupsDone = &groupsDone;
  // Declared after everything its body uses, so it is joined before they go.
  TBackgroundWork work([&] { results = env_.Suggest(groups, options); });
  RunWithProgress(
      work, dialog, [&dialog] { dialog.Refresh(); }, env_.ProgressDelayMs);
  return !cancel;
}

}  // namespace extscan

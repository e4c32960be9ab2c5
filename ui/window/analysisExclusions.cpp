// The exclusion commands: "Exclusions…" (the patterns and the cache option
// kept in the settings file), "Exclude This Folder" (the selected file's
// folder as an anchored pattern, then the offer to analyse again), the
// summary line that counts what a scan left out and the list of the
// patterns that did, from a double click on that line or Memo1's menu.
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>

#include <algorithm>
#include <map>

#include "exclude/ExcludeRules.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "models/ExclusionsModel.h"
#include "models/ListModels.h"
#include "rules/ExcludeSettings.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "window/analysis.h"

namespace extscan {

namespace {

// Digit grouping is left to FormatGrouped, which is handed a signed value here, so a count has to
// stay below 2^63 to keep its sign.
QString Grouped(uint64_t n) {
  return QString::fromStdString(FormatGrouped(static_cast<int64_t>(n)));
}

}  // namespace

// Relies on mnuSub and so runs from BuildContextMenus once that menu has its first actions. Only
// aExcludeFolder joins the menu here; the other two actions are just created and connected.
void TExtViewForm::BuildExclusionCommands() {
  aExclusions = new QAction(tr("Exclusions…", "aExclusions"), this);
  aExclusions->setObjectName(QStringLiteral("aExclusions"));
  connect(aExclusions, &QAction::triggered, this, &TExtViewForm::aExclusionsExecute);
  aShowExclusions = new QAction(tr("Excluded Items", "aShowExclusions"), this);
  aShowExclusions->setObjectName(QStringLiteral("aShowExclusions"));
  aShowExclusions->setEnabled(false);  // until a scan leaves something out
  connect(aShowExclusions, &QAction::triggered, this, &TExtViewForm::aShowExclusionsExecute);
  aExcludeFolder = new QAction(tr("Exclude This Folder", "aExcludeFolder"), this);
  aExcludeFolder->setObjectName(QStringLiteral("aExcludeFolder"));
  connect(aExcludeFolder, &QAction::triggered, this, &TExtViewForm::aExcludeFolderExecute);
  mnuSub->addSeparator();
  mnuSub->addAction(aExcludeFolder);
}

// Fills rules by compiling the stored patterns and returns true only if each of them compiled. On
// false the message has already been shown, so the caller only has to stop. caches is set in both
// cases, before the patterns are looked at.
bool TExtViewForm::ReadExclusionRules(TExcludeRules& rules, bool& caches) {
  const TExcludeSettings stored = ReadExcludeSettings(TIniFile(SettingsPathBytes()));
  caches = stored.Caches;
  const std::vector<TPatternProblem> problems = rules.Compile(stored.Patterns);
  // Only the first problem is named; with several bad patterns the next one shows up at the next
  // attempt.
  if (problems.empty()) return true;
  // A hand edit of the settings file: named, and the run does not start.
  const TPatternProblem& first = problems.front();
  ShowMessage(TMessageKind::Confirmation,
              FormatText(LoadStr(res::SStoredPatternInvalid),
                         {FormatText(LoadStr(res::SPatternRefused),
                                     {PatternText(first.Pattern), PatternFaultReason(first.Fault)})}));
  return false;
}

// Undoes AppendExcludedLine. Text blocks count from 0, so -1 matches no line of Memo1.
void TExtViewForm::ForgetExclusions() {
  excludedLine_ = -1;
  aShowExclusions->setEnabled(false);
}

// Needs a result in DsInfo, which is not checked here. Without exclusions it adds no line and
// leaves the action as it was.
void TExtViewForm::AppendExcludedLine() {
  const TScanExclusions& ex = DsInfo->Exclusions();
  if (!ex.Any()) return;
  AppendToMemo(
      FormatText(LoadStr(res::SExcludedItems), {Grouped(ex.Folders), Grouped(ex.Files)}));
  // Taken right after the append, while the new line is still the last: with 7 blocks in the memo
  // it is number 6. Text appended later does not shift it.
  excludedLine_ = Memo1->document()->blockCount() - 1;
  aShowExclusions->setEnabled(true);
}

void TExtViewForm::aShowExclusionsExecute() {
  Guarded([this] {
    if (IsBusy() || !DsInfo || !DsInfo->Exclusions().Any()) return;
    // Stays valid only as long as DsInfo keeps this result; the rows below copy what they show.
    const TScanExclusions& ex = DsInfo->Exclusions();
    // Folders and files per pattern, in the patterns' order.
    // A saved scan read back names no patterns: its entries count apart.
    std::vector<uint64_t> folders(ex.Patterns.size()), files(ex.Patterns.size());
    uint64_t unnamedFolders = 0, unnamedFiles = 0;
    for (const TExcludedEntry& e : ex.Entries) {
      if (e.Pattern == TExcludedEntry::kPatternNotNamed)
        ++(e.IsFolder ? unnamedFolders : unnamedFiles);
      // Guards the index into the two tallies: with 3 patterns only 0, 1 and 2 pass.
      if (e.Pattern < 0 || static_cast<size_t>(e.Pattern) >= ex.Patterns.size()) continue;
      // The conditional picks one of the two vectors itself, not a copy, so the increment lands in
      // the tally.
      ++(e.IsFolder ? folders : files)[static_cast<size_t>(e.Pattern)];
    }
    TListRequest request;
    request.Title = tr("Excluded Items", "ExcludedItems");
    request.Heading = LoadStr(res::SExcludedListHeading);
    request.Columns = {tr("Pattern", "ExcludedItems"), tr("Folders", "ExcludedItems"),
                       tr("Files", "ExcludedItems")};
    request.ListName = LoadStr(res::SExcludedListName);
    request.ListDescription = LoadStr(res::SExcludedListDescription);
    // A pattern that left nothing out gets no row: tallies of 4+0, 0+0 and 0+9 give two rows.
    for (size_t i = 0; i < ex.Patterns.size(); ++i)
      if (folders[i] + files[i] > 0)
        request.Rows.append({PatternText(ex.Patterns[i]), Grouped(folders[i]), Grouped(files[i])});
    // Cache folders come from their own counter and are counted as folders only, hence the fixed 0
    // under Files.
    if (ex.CacheFolders > 0)
      request.Rows.append({LoadStr(res::SCacheFolders), Grouped(ex.CacheFolders), Grouped(0)});
    if (unnamedFolders + unnamedFiles > 0)
      request.Rows.append({tr("(not named in the saved scan)", "ExcludedItems"),
                           Grouped(unnamedFolders), Grouped(unnamedFiles)});
    env_.ListDialog->ShowList(this, request);
  });
}

// Hands the stored settings to the editor and writes back what it returns. No value, or one equal
// to the stored settings, leaves the file alone. Unlike aExcludeFolderExecute, it does not offer a
// new analysis.
void TExtViewForm::aExclusionsExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    TIniFile settings(SettingsPathBytes());
    const TExcludeSettings current = ReadExcludeSettings(settings);
    const std::optional<TExcludeSettings> edited = env_.ExclusionsEditor->Edit(this, current);
    if (!edited || *edited == current) return;
    // The dialog refuses these already; a pattern that got past it would
    // not read back as itself.
    for (const std::string& p : edited->Patterns)
      if (const QString reason = PatternRefusal(p); !reason.isEmpty()) {
        // One refused pattern drops the whole edit, the cache option included, because writing
        // starts only after the loop has passed them all.
        ShowMessage(TMessageKind::Confirmation,
                    FormatText(LoadStr(res::SPatternRefused), {PatternText(p), reason}));
        return;
      }
    WriteExcludeSettings(settings, *edited);
  });
}

// Works on the first selected row only, whatever else is selected. The folder is turned into a
// path relative to the analysed one, then into a pattern, which is stored once.
void TExtViewForm::aExcludeFolderExecute() {
  Guarded([this] {
    if (IsBusy() || !DsInfo) return;
    const QModelIndexList rows = lstSub->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    const THFileItem* file = subModel_->File(rows.first().row());
    if (!file || !file->Dir()) return;
    std::string relative;
    // Fails when no path below the analysed folder results; the message then ends the command with
    // the settings untouched.
    if (!FolderBelowRoot(DsInfo->Folder, *file->Dir(), relative)) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SExcludeChosenFolder));
      return;
    }
    const std::string pattern = AnchoredFolderPattern(relative);
    // An empty reason means the pattern can be stored. Folder names come from the disk, not from
    // the editor, so this is checked before the settings are opened.
    if (const QString reason = StoreFaultReason(PatternStoreFault(pattern)); !reason.isEmpty()) {
      ShowMessage(TMessageKind::Confirmation,
                  FormatText(LoadStr(res::SPatternRefused), {PatternText(pattern), reason}));
      return;
    }
    TIniFile settings(SettingsPathBytes());
    // Read afresh and written back whole, so the other patterns and the cache option survive the
    // addition.
    TExcludeSettings stored = ReadExcludeSettings(settings);
    if (std::find(stored.Patterns.begin(), stored.Patterns.end(), pattern) ==
        stored.Patterns.end()) {
      stored.Patterns.push_back(pattern);
      WriteExcludeSettings(settings, stored);
    }
    const TMessage question{TMessageKind::Confirmation, LoadStr(res::SConfirmTitle),
                            FormatText(LoadStr(res::SAnalyseAgain), {PatternText(pattern)})};
    // Asked even when the pattern was already stored, since the result on screen may predate it.
    // Declining keeps the pattern for the next run.
    if (env_.Messages->Ask(this, question)) aFindExtExecute();
  });
}

}  // namespace extscan

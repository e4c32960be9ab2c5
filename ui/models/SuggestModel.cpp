/*
 * Turns a set of file type suggestions into table rows and serves them to Qt's views. The
 * constructor takes the suggestions in and fixes each row's starting tick; afterwards ticks change
 * through SetTicked, which setData also uses for a click in the view. Sorting reorders rows_
 * itself, so a row number holds only until the next sort, while Arrival stays with its row and
 * identifies it. TickedWords reads the ticks back in Arrival order, whatever order is on screen.
 */
#include "models/SuggestModel.h"

#include <algorithm>
#include <cassert>

#include "model/HCoreClasses.h"
#include "rules/SuggestPreview.h"
#include "text/DisplayText.h"
#include "text/Strings.h"

namespace extscan {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

TSuggestListModel::TSuggestListModel(std::vector<TGroupSuggestion> suggestions,
                                     std::vector<int32_t> groups, QObject* parent)
    : QAbstractTableModel(parent) {
  assert(suggestions.size() == groups.size());
  rows_.reserve(suggestions.size());
  for (size_t i = 0; i < suggestions.size(); ++i) {
    TRow row;
    // With asserts compiled out, a suggestion beyond the end of groups gets -1, and TickedWords
    // leaves such a row out.
    row.Group = i < groups.size() ? groups[i] : -1;
    row.Arrival = i;
    row.Ticked = TickedByDefault(suggestions[i]);
    // The reason names a sample by its path: shown as names are shown.
    row.Reason = VisibleName(SuggestionReason(suggestions[i]));
    // The move comes last because the tick and the reason above are still read from
    // suggestions[i].
    row.Suggestion = std::move(suggestions[i]);
    rows_.push_back(std::move(row));
  }
}

std::vector<TGroupWord> TSuggestListModel::TickedWords() const {
  // Pointers into rows_ avoid copying rows and stay valid here, as nothing changes rows_
  // meanwhile. With arrivals 2, 1, 0 on screen and 2 and 0 ticked, the words come out for 0, then
  // 2.
  std::vector<const TRow*> ticked;
  for (const TRow& row : rows_)
    if (row.Ticked && row.Group >= 0 && CanApplySuggestion(row.Suggestion.Suggestion))
      ticked.push_back(&row);
  std::sort(ticked.begin(), ticked.end(),
            [](const TRow* a, const TRow* b) { return a->Arrival < b->Arrival; });
  std::vector<TGroupWord> words;
  for (const TRow* row : ticked)
    words.push_back({row->Group, std::string(SuggestedFileType(row->Suggestion.Suggestion))});
  return words;
}

bool TSuggestListModel::IsTicked(int row) const {
  return row >= 0 && row < rowCount() && RowAt(row).Ticked;
}

bool TSuggestListModel::CanTick(int row) const {
  return row >= 0 && row < rowCount() && CanApplySuggestion(RowAt(row).Suggestion.Suggestion);
}

void TSuggestListModel::SetTicked(const std::vector<int>& rows, bool ticked) {
  for (const int row : rows) {
    // CanTick comes first because it also checks the range: a row number outside the table never
    // reaches rows_. Rows already in the wanted state send no signal.
    if (!CanTick(row) || rows_[static_cast<size_t>(row)].Ticked == ticked) continue;
    rows_[static_cast<size_t>(row)].Ticked = ticked;
    emit dataChanged(index(row, ColExt), index(row, ColExt), {Qt::CheckStateRole});
  }
}

// The row must exist, as nothing is checked here. The reference points into rows_, so it is good
// only until the next sort.
const TGroupSuggestion& TSuggestListModel::SuggestionAt(int row) const {
  return RowAt(row).Suggestion;
}

int TSuggestListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TSuggestListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSuggestListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TRow& row = RowAt(index.row());
  const THExtInfo* group = row.Suggestion.Group;
  // A row that cannot be ticked shows no box at all.
  if (role == Qt::CheckStateRole && index.column() == ColExt) {
    if (!CanApplySuggestion(row.Suggestion.Suggestion)) return {};
    return row.Ticked ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    switch (index.column()) {
      case ColExt:
        return group ? VisibleName(group->Ext) : QString();
      case ColCount:
        return group ? QString::number(group->Count()) : QString();
      case ColFileType:
        return group ? VisibleName(group->FileType) : QString();
      case ColSuggested:
        return QString::fromLatin1(SuggestionWord(row.Suggestion.Suggestion));
      case ColReason:
        return row.Reason;
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>(index.column() == ColCount ? kRight : kLeft);
  return {};
}

bool TSuggestListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != ColExt || role != Qt::CheckStateRole) return false;
  if (!CanTick(index.row())) return false;
  // Any state other than Checked unticks the row.
  SetTicked({index.row()}, value.value<Qt::CheckState>() == Qt::Checked);
  return true;
}

QVariant TSuggestListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) {
    switch (section) {
      case ColExt:
        return tr("File Extension", "lstSuggest");
      case ColCount:
        return tr("File Count", "lstSuggest");
      case ColFileType:
        return tr("FileType", "lstSuggest");
      case ColSuggested:
        return tr("Suggested", "lstSuggest");
      case ColReason:
        return tr("Reason", "lstSuggest");
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) return static_cast<int>(section == ColCount ? kRight : kLeft);
  // The sorted column's header tells assistive tools its order.
  if (role == Qt::AccessibleDescriptionRole && section == sortColumn_)
    return LoadStr(sortOrder_ == Qt::DescendingOrder ? res::SSortedDescending
                                                      : res::SSortedAscending);
  return {};
}

Qt::ItemFlags TSuggestListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == ColExt && CanTick(index.row())) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

void TSuggestListModel::sort(int column, Qt::SortOrder order) {
  // A column outside the table, such as -1, leaves both the rows and the remembered order as they
  // are.
  if (column < 0 || column >= ColumnCount) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  // Persistent indexes know only row numbers, which the sort gives to other rows, so each one's
  // Arrival is noted first.
  std::vector<size_t> arrivalBefore;
  for (const QModelIndex& index : before) arrivalBefore.push_back(RowAt(index.row()).Arrival);

  // Text keys are the stored extension and word, not their VisibleName form; a row without a group
  // sorts as empty text. The default case serves the reason column, since less handles the count
  // itself.
  const auto key = [column](const TRow& row) -> QString {
    const THExtInfo* group = row.Suggestion.Group;
    switch (column) {
      case ColExt:
        return group ? QString::fromStdString(group->Ext) : QString();
      case ColFileType:
        return group ? QString::fromStdString(group->FileType) : QString();
      case ColSuggested:
        return QString::fromLatin1(SuggestionWord(row.Suggestion.Suggestion));
      default:
        return row.Reason;
    }
  };
  const auto less = [&](const TRow& a, const TRow& b) {
    // Counts compare as numbers: 9 comes before 10, while as text "10" would come first.
    if (column == ColCount) {
      const int32_t ca = a.Suggestion.Group ? a.Suggestion.Group->Count() : 0;
      const int32_t cb = b.Suggestion.Group ? b.Suggestion.Group->Count() : 0;
      return ca < cb;
    }
    return key(a) < key(b);
  };
  // Descending swaps the arguments instead of negating the result: equal rows then compare false
  // both ways, as std::stable_sort requires.
  std::stable_sort(rows_.begin(), rows_.end(), [&](const TRow& a, const TRow& b) {
    return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
  });

  // Keep the selection and the current row on the rows they were on.
  std::vector<int> rowOfArrival(rows_.size());
  // Arrivals are 0 to size - 1 without gaps, so they can serve as indexes. Rows now holding
  // arrivals 2, 0, 1 give {1, 2, 0}: a selection on arrival 2 moves to row 0.
  for (size_t i = 0; i < rows_.size(); ++i) rowOfArrival[rows_[i].Arrival] = static_cast<int>(i);
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after << index(rowOfArrival[arrivalBefore[static_cast<size_t>(i)]], before[i].column());
  changePersistentIndexList(before, after);
  // Stored before the signals below, so that a view asking headerData in response gets the new
  // order.
  sortColumn_ = column;
  sortOrder_ = order;
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  // Covers all columns because the description leaves the previously sorted header as well as
  // appearing on the new one.
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

}  // namespace extscan

/*
 * Backs the two tables, extensions and the files of one extension, with models that sort by
 * permutation. The catalogue and its groups are never rearranged; each model keeps a vector that
 * maps a row to an index, and reads texts and figures through it when a view asks. A header click
 * arrives in sort(), which turns the column into a key and passes it to SetSort, and that makes a
 * new order and has MoveRows apply it. An empty order vector means that row and index are the
 * same. Both models hold plain pointers to their data, which must stay alive until another is set.
 */
#include "models/ListModels.h"

#include <QFile>
#include <QItemSelection>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "text/DisplayText.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"

namespace extscan {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

Qt::SortOrder OrderOf(bool descending) {
  return descending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

// The sorted column's header tells assistive tools its order (Qt's item
// views give a header's AccessibleDescriptionRole as its description).
QVariant SortState(bool descending) {
  return LoadStr(descending ? res::SSortedDescending : res::SSortedAscending);
}

// The inverse of an order (row -> index): index -> row.
std::vector<int32_t> Inverse(const std::vector<int32_t>& order) {
  // The order {2, 0, 1} gives {1, 2, 0}: index 2 stands in row 0, index 0 in row 1, index 1 in row
  // 2. The order must hold each index from 0 to its size less one exactly once; an empty order
  // gives an empty inverse.
  std::vector<int32_t> inverse(order.size());
  for (size_t row = 0; row < order.size(); ++row)
    inverse[static_cast<size_t>(order[row])] = static_cast<int32_t>(row);
  return inverse;
}

}  // namespace

QString ShareText(int64_t part, int64_t whole) {
  // The share is a whole number of tenths of a percent, so 123 becomes "12.3 %" without any
  // floating point.
  const int64_t tenths = ShareTenths(part, whole);
  return QString::number(tenths / 10) +
         QString::fromStdString(CurrentNumberFormat().DecimalSeparator) +
         QString::number(tenths % 10) + QStringLiteral(" %");
}

QString DisplayName(std::string_view bytes) {
  // The length is passed along because a string_view need not end in a NUL byte.
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// --- Extension list ----------------------------------------------------------

TExtListModel::TExtListModel(QObject* parent) : TOrderedTableModel(parent) {}

void TExtListModel::SetCatalogue(THDsInfo* catalogue) {
  beginResetModel();
  catalogue_ = catalogue;
  // Row count and total are taken once, here. Groups added to the catalogue later do not show
  // until it is set again, and the shares are measured against this total.
  rows_ = catalogue ? catalogue->Count() : 0;
  total_ = catalogue ? catalogue->GetTotalSize() : 0;
  order_ = catalogue ? GroupOrder(*catalogue, sort_) : std::vector<int32_t>();
  rowOf_ = Inverse(order_);
  endResetModel();
}

void TExtListModel::SetSort(TListSort sort) { Reorder(sort, false); }

void TExtListModel::Reorder(TListSort sort, bool force) {
  // With force the order is made again under the same sort, which matters when the values it sorts
  // by, such as the type words, have changed.
  if (sort == sort_ && !force) return;
  // There are no rows to move, but the sort is kept, and SetCatalogue orders the next catalogue by
  // it.
  if (!catalogue_ || rows_ == 0) {
    sort_ = sort;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    emit sortChanged();
    return;
  }
  // The three functions are tied to an order of calls: the first tells which group a row holds and
  // must be asked before the second replaces the order, the third tells where that group stands
  // afterwards. This is what lets a row be followed to its new place.
  MoveRows([this](int row) { return GroupIndexAt(row); },
           [this, sort] {
             sort_ = sort;
             // Both vectors must change together: GroupIndexAt reads one and RowOf the other, and
             // each has to undo what the other does.
             order_ = GroupOrder(*catalogue_, sort_);
             rowOf_ = Inverse(order_);
           },
           [this](int32_t group) { return RowOf(group); });
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
  emit sortChanged();
}

TListSortKey TExtListModel::KeyOfColumn(int column) {
  switch (column) {
    case ColCount:
      return TListSortKey::Count;
    case ColSize:
      return TListSortKey::Size;
    case ColFileType:
      return TListSortKey::Type;
    case ColShare:
      return TListSortKey::Share;
    // Any other column number, -1 included, falls back to the extension.
    default:
      return TListSortKey::Ext;
  }
}

int TExtListModel::ColumnOfKey(TListSortKey key) {
  switch (key) {
    case TListSortKey::Count:
      return ColCount;
    case TListSortKey::Size:
      return ColSize;
    case TListSortKey::Type:
      return ColFileType;
    case TListSortKey::Share:
      return ColShare;
    case TListSortKey::Ext:
      break;
  }
  return ColExt;
}

void TExtListModel::sort(int column, Qt::SortOrder order) {
  SetSort({KeyOfColumn(column), order == Qt::DescendingOrder});
}

int32_t TExtListModel::GroupIndexAt(int row) const {
  // The range test lets callers pass the row of any index; -1 makes GroupAt return null, which
  // data() answers with an empty value.
  if (!catalogue_ || row < 0 || row >= rows_) return -1;
  return order_.empty() ? row : order_[static_cast<size_t>(row)];
}

THExtInfo* TExtListModel::GroupAt(int row) const {
  const int32_t group = GroupIndexAt(row);
  return group < 0 ? nullptr : catalogue_->Items(group);
}

int TExtListModel::RowOf(int32_t group) const {
  if (!catalogue_ || group < 0 || group >= rows_) return -1;
  // Without a stored inverse the rows are in catalogue order, so the group's index is its row.
  return rowOf_.empty() ? group : rowOf_[static_cast<size_t>(group)];
}

std::vector<int32_t> TExtListModel::SelectedGroups(const QItemSelection& selection) const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : selection) {
    // Clipped to the rows there are, so that GroupIndexAt cannot give -1 for a row collected here.
    const int top = std::max(range.top(), 0);
    const int bottom = std::min(range.bottom(), rows_ - 1);
    for (int row = top; row <= bottom; ++row) rows.push_back(row);
  }
  // Ranges may come in any order and may share rows, for instance when cells of one row lie in two
  // ranges. Rows 4 to 5 and 2 to 4 become 2, 3, 4, 5, so each group is returned once, in the order
  // shown.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<int32_t> groups;
  groups.reserve(rows.size());
  for (const int row : rows) groups.push_back(GroupIndexAt(row));
  return groups;
}

void TExtListModel::GroupsChanged(int32_t first, int32_t last) {
  if (rows_ == 0) return;
  // Clipping lets a caller name more groups than there are; if nothing is left, no signal is sent.
  // It also keeps RowOf from giving -1 below.
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  if (first > last) return;
  // Neighbouring groups can stand far apart once sorted, so one span that covers all of them is
  // reported: groups 1 and 2 in rows 7 and 3 give rows 3 to 7. The rows between are drawn again
  // needlessly but correctly. Nothing is sorted again here.
  int top = RowOf(first), bottom = top;
  for (int32_t group = first + 1; group <= last; ++group) {
    const int row = RowOf(group);
    top = std::min(top, row);
    bottom = std::max(bottom, row);
  }
  emit dataChanged(index(top, 0), index(bottom, ColumnCount - 1));
}

int TExtListModel::rowCount(const QModelIndex& parent) const {
  // A table has no rows below a row, so a valid parent has none.
  return parent.isValid() ? 0 : rows_;
}

int TExtListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString TExtListModel::Text(THExtInfo& group, int column) const {
  switch (column) {
    case ColExt:
      return VisibleName(group.Ext);
    case ColCount:
      return QString::number(group.Count());
    case ColSize:
      return QString::fromStdString(FormatFileSize(group.GetTotalSize()));
    case ColFileType:
      return QString::fromStdString(group.FileType);
    case ColShare:
      return ShareText(group.GetTotalSize(), total_);
    default:
      return {};
  }
}

QVariant TExtListModel::data(const QModelIndex& index, int role) const {
  THExtInfo* group = index.isValid() ? GroupAt(index.row()) : nullptr;
  if (!group) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return Text(*group, index.column());
    case Qt::TextAlignmentRole: {
      const bool right =
          index.column() == ColCount || index.column() == ColSize || index.column() == ColShare;
      return static_cast<int>(right ? kRight : kLeft);
    }
    case ShareRole:
      // A fraction from 0 to 1 rather than a text; a catalogue whose files are all empty has a
      // total of 0 and gives 0.
      return total_ > 0 ? static_cast<double>(group->GetTotalSize()) / static_cast<double>(total_)
                        : 0.0;
    case FileTypeRole:
      return QString::fromStdString(group->FileType);
    default:
      return {};
  }
}

QVariant TExtListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  const bool numeric = section == ColCount || section == ColSize || section == ColShare;
  if (role == Qt::DisplayRole) {
    switch (section) {
      case ColExt:
        return tr("File Extension", "lstExt");
      case ColCount:
        return tr("File Count", "lstExt");
      case ColSize:
        return tr("All File Size", "lstExt");
      case ColFileType:
        return tr("FileType", "lstExt");
      case ColShare:
        return tr("Share", "lstExt");
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) return static_cast<int>(numeric ? kRight : kLeft);
  // A first click on a column of numbers puts the largest first.
  if (role == Qt::InitialSortOrderRole) return static_cast<int>(OrderOf(numeric));
  // Only the sorted column has a description; the others fall through to the empty value.
  if (role == Qt::AccessibleDescriptionRole && section == ColumnOfKey(sort_.Key))
    return SortState(sort_.Descending);
  return {};
}

Qt::ItemFlags TExtListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// --- File list -------------------------------------------------------------------

TFileListModel::TFileListModel(QObject* parent) : TOrderedTableModel(parent) {}

void TFileListModel::SetGroup(THExtInfo* group) {
  beginResetModel();
  group_ = group;
  rows_ = group ? group->Count() : 0;
  // The sort outlives the group: another extension's files appear in the order chosen before. A
  // null group empties the list.
  order_ = group ? FileOrder(*group, sort_) : std::vector<int32_t>();
  endResetModel();
}

void TFileListModel::SetSort(TFileSort sort) {
  if (sort == sort_) return;
  // Nothing to move, so the sort is only remembered for the next SetGroup.
  if (!group_ || rows_ == 0) {
    sort_ = sort;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    return;
  }
  // Files have no index of their own beyond the group's: the inverse is made
  // for the move only.
  std::vector<int32_t> rowOf;
  // The functions work as in TExtListModel::Reorder. Two of them refer to the local inverse, so
  // they must not be called after MoveRows has returned.
  MoveRows([this](int row) { return FileIndexAt(row); },
           [this, sort, &rowOf] {
             sort_ = sort;
             order_ = FileOrder(*group_, sort_);
             rowOf = Inverse(order_);
           },
           [this, &rowOf](int32_t file) {
             // Checked before the inverse is indexed; -1 stands for a file that has no row.
             if (file < 0 || file >= rows_) return -1;
             return rowOf.empty() ? file : rowOf[static_cast<size_t>(file)];
           });
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

TFileSortKey TFileListModel::KeyOfColumn(int column) {
  // A header click can only ask for size or path; the key Group has no column and can come only
  // through SetSort.
  return column == ColSize ? TFileSortKey::Size : TFileSortKey::Path;
}

int TFileListModel::ColumnOfKey(TFileSortKey key) {
  return key == TFileSortKey::Size ? ColSize : ColFullPath;
}

void TFileListModel::sort(int column, Qt::SortOrder order) {
  SetSort({KeyOfColumn(column), order == Qt::DescendingOrder});
}

int32_t TFileListModel::FileIndexAt(int row) const {
  if (!group_ || row < 0 || row >= rows_) return -1;
  // An empty order means the files stand as they do in their group.
  return order_.empty() ? row : order_[static_cast<size_t>(row)];
}

THFileItem* TFileListModel::File(int row) const {
  const int32_t file = FileIndexAt(row);
  return file < 0 ? nullptr : group_->Items(file);
}

int TFileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TFileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
  THFileItem* file = index.isValid() ? File(index.row()) : nullptr;
  if (!file) return {};
  // A path too long for its column is elided in the middle (keeping the
  // file name); the row's tooltip shows all of it.
  if (role == Qt::ToolTipRole) return VisibleName(file->FullPath());
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    switch (index.column()) {
      case ColFullPath:
        return VisibleName(file->FullPath());
      case ColSize:
        return QString::fromStdString(file->SizeText());
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>(index.column() == ColSize ? kRight : kLeft);
  return {};
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) {
    switch (section) {
      case ColFullPath:
        return tr("File FullPath", "lstSub");
      case ColSize:
        return tr("File Size", "lstSub");
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) return static_cast<int>(section == ColSize ? kRight : kLeft);
  if (role == Qt::InitialSortOrderRole) return static_cast<int>(OrderOf(section == ColSize));
  // ColumnOfKey gives the path column for the key Group too, so without this test that column
  // would be announced as sorted while the files stand in group order.
  if (role == Qt::AccessibleDescriptionRole && sort_.Key != TFileSortKey::Group &&
      section == ColumnOfKey(sort_.Key))
    return SortState(sort_.Descending);
  return {};
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace extscan

#include "models/ListModels.h"

#include <QFile>
#include <QItemSelection>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "text/DisplayText.h"

namespace extscan {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

QString DisplayName(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

TExtListModel::TExtListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TExtListModel::SetCatalogue(THDsInfo* catalogue) {
  beginResetModel();
  catalogue_ = catalogue;
  rows_ = catalogue ? catalogue->Count() : 0;
  endResetModel();
}

int32_t TExtListModel::GroupIndexAt(int row) const {
  if (!catalogue_ || row < 0 || row >= rows_) return -1;
  return row;
}

THExtInfo* TExtListModel::GroupAt(int row) const {
  const int32_t group = GroupIndexAt(row);
  return group < 0 ? nullptr : catalogue_->Items(group);
}

int TExtListModel::RowOf(int32_t group) const {
  if (!catalogue_ || group < 0 || group >= rows_) return -1;
  return group;
}

std::vector<int32_t> TExtListModel::SelectedGroups(const QItemSelection& selection) const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : selection) {
    const int top = std::max(range.top(), 0);
    const int bottom = std::min(range.bottom(), rows_ - 1);
    for (int row = top; row <= bottom; ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<int32_t> groups;
  groups.reserve(rows.size());
  for (const int row : rows) groups.push_back(GroupIndexAt(row));
  return groups;
}

void TExtListModel::GroupsChanged(int32_t first, int32_t last) {
  if (rows_ == 0) return;
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  if (first > last) return;
  int top = RowOf(first), bottom = top;
  for (int32_t group = first + 1; group <= last; ++group) {
    const int row = RowOf(group);
    top = std::min(top, row);
    bottom = std::max(bottom, row);
  }
  emit dataChanged(index(top, 0), index(bottom, ColumnCount - 1));
}

int TExtListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TExtListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TExtListModel::data(const QModelIndex& index, int role) const {
  THExtInfo* group = index.isValid() ? GroupAt(index.row()) : nullptr;
  if (!group) return {};
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case ColExt:
        return VisibleName(group->Ext);
      case ColCount:
        return QString::number(group->Count());
      case ColSize:
        return QString::fromStdString(FormatFileSize(group->GetTotalSize()));
      case ColFileType:
        return QString::fromStdString(group->FileType);
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) {
    const bool right = index.column() == ColCount || index.column() == ColSize;
    return static_cast<int>(right ? kRight : kLeft);
  }
  return {};
}

QVariant TExtListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) {
    switch (section) {
      case ColExt:
        return QStringLiteral("File Extension");
      case ColCount:
        return QStringLiteral("File Count");
      case ColSize:
        return QStringLiteral("All File Size");
      case ColFileType:
        return QStringLiteral("FileType");
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) {
    const bool right = section == ColCount || section == ColSize;
    return static_cast<int>(right ? kRight : kLeft);
  }
  return {};
}

Qt::ItemFlags TExtListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

TFileListModel::TFileListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TFileListModel::SetGroup(THExtInfo* group) {
  beginResetModel();
  group_ = group;
  rows_ = group ? group->Count() : 0;
  endResetModel();
}

THFileItem* TFileListModel::File(int row) const {
  if (!group_ || row < 0 || row >= rows_) return nullptr;
  return group_->Items(row);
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
  if (role == Qt::DisplayRole) {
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
        return QStringLiteral("File FullPath");
      case ColSize:
        return QStringLiteral("File Size");
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) return static_cast<int>(section == ColSize ? kRight : kLeft);
  return {};
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace extscan

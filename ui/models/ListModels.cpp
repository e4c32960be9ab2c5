#include "models/ListModels.h"

#include <QFile>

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

THExtInfo* TExtListModel::Group(int row) const {
  if (!catalogue_ || row < 0 || row >= rows_) return nullptr;
  return catalogue_->Items(row);
}

void TExtListModel::RowsChanged(int first, int last) {
  if (rows_ == 0) return;
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  if (first > last) return;
  emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

int TExtListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TExtListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TExtListModel::data(const QModelIndex& index, int role) const {
  THExtInfo* group = index.isValid() ? Group(index.row()) : nullptr;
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

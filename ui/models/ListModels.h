// Table models that read the catalogue directly: row i of the extension list
// is entry i of the catalogue, row j of the file list is file j of one group.
// Texts are made when the view asks for them, so filling a list costs the same
// for ten rows as for a million.
#pragma once

#include <QAbstractTableModel>

class THDsInfo;
class THExtInfo;
class THFileItem;

namespace extscan {

class TExtListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { ColExt, ColCount, ColSize, ColFileType, ColumnCount };

  explicit TExtListModel(QObject* parent = nullptr);

  // Shows the catalogue's entries as they are now; nullptr empties the list.
  // The catalogue must not change its entries while it is shown.
  void SetCatalogue(THDsInfo* catalogue);
  void Clear() { SetCatalogue(nullptr); }
  THDsInfo* Catalogue() const { return catalogue_; }
  // The group behind a row, or nullptr for a row that does not exist.
  THExtInfo* Group(int row) const;
  // Repaints rows whose entries changed (a file type word, say).
  void RowsChanged(int first, int last);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  THDsInfo* catalogue_ = nullptr;
  int rows_ = 0;  // fixed when the catalogue is set
};

class TFileListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { ColFullPath, ColSize, ColumnCount };

  explicit TFileListModel(QObject* parent = nullptr);

  // Shows the group's files as they are now; nullptr empties the list.
  void SetGroup(THExtInfo* group);
  void Clear() { SetGroup(nullptr); }
  THExtInfo* Group() const { return group_; }
  THFileItem* File(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  THExtInfo* group_ = nullptr;
  int rows_ = 0;
};

// A raw file-system name (bytes) decoded as text, for use as a path. To show
// a name, use VisibleName (DisplayText.h): it makes control characters and
// bytes that are not UTF-8 visible.
QString DisplayName(std::string_view bytes);

}  // namespace extscan

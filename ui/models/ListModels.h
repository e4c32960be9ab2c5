// Table models that read the catalogue directly. The extension list's model
// is the one place that maps its rows to the catalogue's groups (GroupAt,
// RowOf, SelectedGroups): every command goes from a row to its group through
// it, so the rows' order can differ from the catalogue's. Row j of the file
// list is file j of one group. Texts are made when the view asks for them, so
// filling a list costs the same for ten rows as for a million.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

class QItemSelection;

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

  // The catalogue index of the group behind a row; -1 for a row that does
  // not exist.
  int32_t GroupIndexAt(int row) const;
  // The group behind a row, or nullptr for a row that does not exist.
  THExtInfo* GroupAt(int row) const;
  // The row that shows the group with this catalogue index; -1 for none.
  int RowOf(int32_t group) const;
  // The catalogue indexes of the groups behind the selected rows, in the
  // rows' order (the first is the group of the list's first selected row).
  std::vector<int32_t> SelectedGroups(const QItemSelection& selection) const;
  // Repaints the rows of groups whose entries changed (a file type word,
  // say), given by catalogue index.
  void GroupChanged(int32_t group) { GroupsChanged(group, group); }
  void GroupsChanged(int32_t first, int32_t last);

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

// Table models that read the catalogue directly. The extension list's model
// is the one place that maps its rows to the catalogue's groups (GroupAt,
// RowOf, SelectedGroups): every command goes from a row to its group through
// it, so the rows may be sorted while the catalogue keeps its own order. The
// file list's model maps its rows to one group's files the same way. Texts
// are made when the view asks for them, so filling a list costs the same for
// ten rows as for a million; a sort is a list of indexes, made once per
// change of order.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

#include "model/ListOrder.h"

class QItemSelection;
class THDsInfo;
class THExtInfo;
class THFileItem;

namespace extscan {

// Roles beyond Qt's own that the share column's bar reads.
enum TListRole {
  ShareRole = Qt::UserRole + 1,  // the share of the whole as a number from 0 to 1
  FileTypeRole,                  // the row's file type word
};

// A table whose rows show entries in an order of their own.
class TOrderedTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

 protected:
  // Changes the order inside one layout change: every persistent index (the
  // views' selection and current row) moves to the row that shows its entry
  // afterwards. entryOfRow and rowOfEntry map between rows and entries,
  // reorder changes the order.
  template <class EntryOfRow, class Reorder, class RowOfEntry>
  void MoveRows(EntryOfRow entryOfRow, Reorder reorder, RowOfEntry rowOfEntry) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int32_t> entries;
    entries.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& index : before) entries.push_back(entryOfRow(index.row()));
    reorder();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
      const int row = rowOfEntry(entries[static_cast<size_t>(i)]);
      after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
};

class TExtListModel : public TOrderedTableModel {
  Q_OBJECT
 public:
  enum Column { ColExt, ColCount, ColSize, ColFileType, ColShare, ColumnCount };

  explicit TExtListModel(QObject* parent = nullptr);

  // Shows the catalogue's entries as they are now, in the model's order;
  // nullptr empties the list. The catalogue must not change its entries
  // while it is shown, and every group's total size must be valid.
  void SetCatalogue(THDsInfo* catalogue);
  void Clear() { SetCatalogue(nullptr); }
  THDsInfo* Catalogue() const { return catalogue_; }

  // The order of the rows. Changing it moves the rows (selection and current
  // row go with their groups); it is kept for the next catalogue.
  TListSort Sort() const { return sort_; }
  void SetSort(TListSort sort);
  // Sorts again by the same key, after the keys changed (file type words).
  void Resort() { Reorder(sort_, true); }
  static TListSortKey KeyOfColumn(int column);
  static int ColumnOfKey(TListSortKey key);
  // QAbstractItemModel's entry for views that sort: the column's key.
  void sort(int column, Qt::SortOrder order) override;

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

 signals:
  // The order changed (not with a new catalogue).
  void sortChanged();

 private:
  void Reorder(TListSort sort, bool force);
  QString Text(THExtInfo& group, int column) const;

  THDsInfo* catalogue_ = nullptr;
  int rows_ = 0;  // fixed when the catalogue is set
  int64_t total_ = 0;
  TListSort sort_;
  // Row -> catalogue index and back; both empty for the catalogue's order.
  std::vector<int32_t> order_;
  std::vector<int32_t> rowOf_;
};

class TFileListModel : public TOrderedTableModel {
  Q_OBJECT
 public:
  enum Column { ColFullPath, ColSize, ColumnCount };

  explicit TFileListModel(QObject* parent = nullptr);

  // Shows the group's files as they are now, in the model's order; nullptr
  // empties the list.
  void SetGroup(THExtInfo* group);
  void Clear() { SetGroup(nullptr); }
  THExtInfo* Group() const { return group_; }
  // The file behind a row, or nullptr for a row that does not exist.
  THFileItem* File(int row) const;

  // The order of the rows: the group's own until the user picks another; it
  // is kept for the next group. Changing it moves the rows (selection and
  // current row go with their files).
  TFileSort Sort() const { return sort_; }
  void SetSort(TFileSort sort);
  static TFileSortKey KeyOfColumn(int column);
  static int ColumnOfKey(TFileSortKey key);
  void sort(int column, Qt::SortOrder order) override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  int32_t FileIndexAt(int row) const;

  THExtInfo* group_ = nullptr;
  int rows_ = 0;
  TFileSort sort_;
  std::vector<int32_t> order_;  // row -> file index; empty for the group's order
};

// A part of a whole as the share column shows it: "12.3 %" (tenths of a
// percent rounded half away from zero, the number format's decimal
// separator); "0.0 %" when the whole is not positive.
QString ShareText(int64_t part, int64_t whole);

// A raw file-system name (bytes) decoded as text, for use as a path. To show
// a name, use VisibleName (DisplayText.h): it makes control characters and
// bytes that are not UTF-8 visible.
QString DisplayName(std::string_view bytes);

}  // namespace extscan

// The rows of the preview of suggested file type words: one per extension
// group, with a tick box in the first column. Only rows whose suggestion can
// be applied have one; the rows that are ticked when the list opens
// follow TickedByDefault. The list sorts by any column; ties keep the order
// the rows came in.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <vector>

#include "rules/FileTypes.h"
#include "rules/TypeSuggestion.h"

namespace extscan {

class TSuggestListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { ColExt, ColCount, ColFileType, ColSuggested, ColReason, ColumnCount };

  // One row per suggestion; groups[i] is the catalogue index of
  // suggestions[i].Group.
  TSuggestListModel(std::vector<TGroupSuggestion> suggestions, std::vector<int32_t> groups,
                    QObject* parent = nullptr);

  // The words of the ticked rows, in the order the rows came in.
  std::vector<TGroupWord> TickedWords() const;
  bool IsTicked(int row) const;
  bool CanTick(int row) const;
  // Ticks or unticks the rows that can be ticked.
  void SetTicked(const std::vector<int>& rows, bool ticked);
  const TGroupSuggestion& SuggestionAt(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  struct TRow {
    TGroupSuggestion Suggestion;
    int32_t Group = -1;
    size_t Arrival = 0;  // the row's place as given
    bool Ticked = false;
    QString Reason;
  };
  const TRow& RowAt(int row) const { return rows_[static_cast<size_t>(row)]; }

  std::vector<TRow> rows_;
  int sortColumn_ = -1;  // -1: the order given
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace extscan

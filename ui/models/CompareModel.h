// The table of the window "Extension Changes": one row per extension of two
// compared scans (core's TScanComparison), in the comparison's order (the
// largest change in bytes first). Texts are made when the view asks; the
// sort role gives each column's number (or the key) for a sorting proxy, and
// the change bar reads the row's change against the largest one and the
// file type word of its extension in the current result.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>

#include "compare/ScanCompare.h"

namespace extscan {

enum TCompareRole {
  SortRole = Qt::UserRole + 11,  // the column's value for sorting
  ChangeShareRole,               // change / largest change, from -1 to 1
  ChangeTypeRole,                // the extension's file type word in the current result
  ChangedRole,                   // false for a row whose extension stayed the same
};

class TCompareModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    ColExt,
    ColFilesBefore,
    ColFilesNow,
    ColSizeBefore,
    ColSizeNow,
    ColChange,
    ColChangePercent,
    ColumnCount
  };

  explicit TCompareModel(QObject* parent = nullptr);

  // Shows the comparison; the current result is the side before when
  // CurrentIsBefore, else the side now (its groups give the file type words).
  void SetComparison(TScanComparison comparison, bool currentIsBefore);
  const TScanComparison& Comparison() const { return comparison_; }
  // The current result is gone (a new analysis, another scan opened): its
  // groups are no longer used; the figures stay.
  void ForgetCurrent();
  bool HasCurrent() const { return hasCurrent_; }
  const TExtChange* Row(int row) const;
  // The rows whose file type words may have changed are drawn again.
  void TypesChanged();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // "+1.5 KB", "-300 Byte", "0 Byte": a size text with the sign of the change.
  static QString SignedSizeText(int64_t change);
  // "+50.0 %", "-100.0 %" (tenths, half away from zero, the number format's
  // decimal separator); the word for new when nothing was there before.
  static QString ChangePercentText(int64_t before, int64_t now);

 private:
  TScanComparison comparison_;
  bool currentIsBefore_ = false;
  bool hasCurrent_ = false;
  uint64_t largest_ = 0;  // the largest change either way
};

}  // namespace extscan

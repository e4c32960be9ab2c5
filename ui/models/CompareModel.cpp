/*
 * Serves a scan comparison to a table view as texts, sort values and the figures for the change
 * bar. SetComparison takes the rows over and works out the largest change once, and data() then
 * answers each request from the row itself. The file type words are the exception: they are read
 * through pointers into the current result's groups, which the model does not own. ForgetCurrent
 * therefore has to run before a view asks again once those groups are gone.
 */
#include "models/CompareModel.h"

#include <cmath>
#include <limits>

#include "model/HCoreClasses.h"
#include "text/DisplayText.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"

namespace extscan {

namespace {

// Negates in unsigned arithmetic, because the lowest int64_t has no positive counterpart: -2^63
// gives 2^63 here, while negating it as a signed number would overflow.
uint64_t Magnitude(int64_t n) {
  return n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

// The change in percent of the size before; +infinity for growth from
// nothing, 0 when both are nothing.
double ChangePercent(int64_t before, int64_t now) {
  if (before == 0) return now == 0 ? 0.0 : std::numeric_limits<double>::infinity();
  // Both sizes become doubles before the subtraction, so the difference cannot overflow; 200
  // before and 300 now give 50.0.
  return (static_cast<double>(now) - static_cast<double>(before)) * 100.0 /
         static_cast<double>(before);
}

QString SizeText(int64_t bytes) { return QString::fromStdString(FormatFileSize(bytes)); }

}  // namespace

TCompareModel::TCompareModel(QObject* parent) : QAbstractTableModel(parent) {}

void TCompareModel::SetComparison(TScanComparison comparison, bool currentIsBefore) {
  beginResetModel();
  comparison_ = std::move(comparison);
  currentIsBefore_ = currentIsBefore;
  hasCurrent_ = true;
  // A running maximum, so it must start from 0 again or the bars would be scaled by the previous
  // comparison.
  largest_ = 0;
  for (const TExtChange& row : comparison_.Rows)
    largest_ = std::max(largest_, Magnitude(row.ChangeBytes()));
  endResetModel();
}

void TCompareModel::ForgetCurrent() {
  if (!hasCurrent_) return;
  hasCurrent_ = false;
  // Only the side that belongs to the current result is cleared. The pointers must be null before
  // TypesChanged makes the views ask for the words again.
  for (TExtChange& row : comparison_.Rows) (currentIsBefore_ ? row.Before : row.Now) = nullptr;
  TypesChanged();
}

void TCompareModel::TypesChanged() {
  // Without rows the lower corner would be row -1, an invalid index. Naming the one role tells
  // views that the texts and figures still hold.
  if (!comparison_.Rows.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {ChangeTypeRole});
}

const TExtChange* TCompareModel::Row(int row) const {
  // An invalid index has row -1, so this test also covers it for data().
  if (row < 0 || row >= rowCount()) return nullptr;
  return &comparison_.Rows[static_cast<size_t>(row)];
}

int TCompareModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(comparison_.Rows.size());
}

int TCompareModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString TCompareModel::SignedSizeText(int64_t change) {
  if (change == 0) return SizeText(0);
  // A magnitude can be 2^63, one more than int64_t holds, so it is capped before the cast;
  // otherwise the cast would give a negative size.
  const QString size = QString::fromStdString(FormatFileSize(static_cast<int64_t>(
      std::min<uint64_t>(Magnitude(change), std::numeric_limits<int64_t>::max()))));
  return (change > 0 ? QStringLiteral("+") : QStringLiteral("-")) + size;
}

QString TCompareModel::ChangePercentText(int64_t before, int64_t now) {
  // Growth from nothing leaves here, so the infinity ChangePercent gives for it never reaches
  // llround, which has no defined result for it.
  if (before == 0 && now != 0) return LoadStr(res::SChangeNew);
  const double percent = ChangePercent(before, now);
  const long long tenths = std::llround(std::fabs(percent) * 10.0);
  // The sign depends on the rounded tenths: 300 to 200 is -33.33, 333 tenths, "-33.3 %", while a
  // change of 0.01 percent rounds to 0 tenths and shows as "0.0 %" without a sign.
  const QString sign = tenths == 0   ? QString()
                       : percent > 0 ? QStringLiteral("+")
                                     : QStringLiteral("-");
  return sign + QString::number(tenths / 10) +
         QString::fromStdString(CurrentNumberFormat().DecimalSeparator) +
         QString::number(tenths % 10) + QStringLiteral(" %");
}

QVariant TCompareModel::data(const QModelIndex& index, int role) const {
  const TExtChange* row = Row(index.row());
  if (!row || index.column() < 0 || index.column() >= ColumnCount) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      switch (index.column()) {
        case ColExt:
          return VisibleName(row->Ext);
        case ColFilesBefore:
          return QString::number(row->FilesBefore);
        case ColFilesNow:
          return QString::number(row->FilesNow);
        case ColSizeBefore:
          return SizeText(row->BytesBefore);
        case ColSizeNow:
          return SizeText(row->BytesNow);
        case ColChange:
          return SignedSizeText(row->ChangeBytes());
        case ColChangePercent:
          return ChangePercentText(row->BytesBefore, row->BytesNow);
      }
      return {};
    case Qt::TextAlignmentRole:
      return index.column() == ColExt ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case SortRole:
      switch (index.column()) {
        case ColExt:
          return VisibleName(row->Ext);
        case ColFilesBefore:
          return QVariant::fromValue<qint64>(row->FilesBefore);
        case ColFilesNow:
          return QVariant::fromValue<qint64>(row->FilesNow);
        case ColSizeBefore:
          return QVariant::fromValue<qint64>(row->BytesBefore);
        case ColSizeNow:
          return QVariant::fromValue<qint64>(row->BytesNow);
        case ColChange:
          // By the size of the change either way, as the comparison orders
          // its rows (the row's place breaks ties: the sort is stable).
          return QVariant::fromValue<quint64>(Magnitude(row->ChangeBytes()));
        case ColChangePercent:
          // Keeps its sign, unlike the column before it; growth from nothing is +infinity and so
          // ranks above every finite percentage.
          return ChangePercent(row->BytesBefore, row->BytesNow);
      }
      return {};
    case ChangeShareRole:
      // Signed, so that the bar can tell growth from shrinking: with a largest change of 400
      // bytes, a row that lost 100 gives -0.25. The largest is 0 when no size changed.
      return largest_ == 0
                 ? 0.0
                 : static_cast<double>(row->ChangeBytes()) / static_cast<double>(largest_);
    case ChangeTypeRole: {
      // Null once ForgetCurrent has run; the word is then empty.
      const THExtInfo* current = currentIsBefore_ ? row->Before : row->Now;
      return current ? QString::fromStdString(current->FileType) : QString();
    }
    case ChangedRole:
      return row->State != TChangeState::Same;
  }
  return {};
}

QVariant TCompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole)
    return section == ColExt ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                             : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case ColExt:
      return tr("Extension", "colExtension");
    case ColFilesBefore:
      return tr("Files before", "colFilesBefore");
    case ColFilesNow:
      return tr("Files now", "colFilesNow");
    case ColSizeBefore:
      return tr("Size before", "colSizeBefore");
    case ColSizeNow:
      return tr("Size now", "colSizeNow");
    case ColChange:
      return tr("Change", "colChange");
    case ColChangePercent:
      return tr("Change %", "colChangePercent");
  }
  return {};
}

Qt::ItemFlags TCompareModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace extscan

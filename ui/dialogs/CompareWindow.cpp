/*
 * Shows how two scans differ, one table row per extension, and lists the changed files of a single
 * extension on request. SetComparison feeds it: it decides which scan is the older, compares the
 * two, writes the heading and totals and hands the rows to the model, which the table reads
 * through a sorting and filtering proxy. The rows point into both catalogues; the window owns the
 * saved one, while the current one stays the caller's, so ForgetCurrent has to be called before
 * that one goes. A double click or Enter leads to ShowFiles, which compares the files of that
 * row's two groups only then.
 */
#include "dialogs/CompareWindow.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "models/CompareModel.h"
#include "text/DisplayText.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "widgets/ChangeBarDelegate.h"
#include "work/WaitCursor.h"

namespace extscan {

namespace {

QString SizeText(int64_t bytes) { return QString::fromStdString(FormatFileSize(bytes)); }

// Changed leaves the switch for the last return, so every path returns a text; with no default
// label, a compiler can warn when a new kind is not handled.
QString FileChangeText(TFileChangeKind kind) {
  switch (kind) {
    case TFileChangeKind::Added:
      return LoadStr(res::SFileAdded);
    case TFileChangeKind::Removed:
      return LoadStr(res::SFileRemoved);
    case TFileChangeKind::Changed:
      break;
  }
  return LoadStr(res::SFileChanged);
}

}  // namespace

// Takes seconds since 1970 and shows them in local time: 86400 reads "1970-01-02 00:00" where
// local time is UTC. Zero or less counts as no known time.
QString CompareTimeText(int64_t seconds) {
  if (seconds <= 0) return LoadStr(res::SCompareTimeUnknown);
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

TCompareWindow::TCompareWindow(IListDialog* lists, IMessageBoxes* messages, QWidget* parent)
    : QWidget(parent, Qt::Window), lists_(lists), messages_(messages) {
  setObjectName(QStringLiteral("CompareWindow"));
  setWindowTitle(tr("Extension Changes", "CompareWindow"));
  setAccessibleName(windowTitle());

  lblHeading = new QLabel(this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  // The heading holds the names of the two sides; as plain text, a name with "<" or "&" is shown
  // as it is and not read as markup.
  lblHeading->setTextFormat(Qt::PlainText);
  lblHeading->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblHeading->setAccessibleName(LoadStr(res::SCompareHeadingName));
  lblTotals = new QLabel(this);
  lblTotals->setObjectName(QStringLiteral("lblTotals"));
  lblTotals->setTextFormat(Qt::PlainText);
  lblTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblTotals->setAccessibleName(LoadStr(res::SCompareTotalsName));

  cbxChangedOnly = new QCheckBox(tr("changed only", "cbxChangedOnly"), this);
  cbxChangedOnly->setObjectName(QStringLiteral("cbxChangedOnly"));
  cbxChangedOnly->setAccessibleName(LoadStr(res::SCompareChangedOnlyName));

  model_ = new TCompareModel(this);
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  // Sorting goes by the model's SortRole and not by the shown text, which would put "10" before
  // "9".
  proxy_->setSortRole(SortRole);
  // "changed only": a row passes when its ChangedRole reads "true".
  proxy_->setFilterRole(ChangedRole);
  // The role is read from this one column, so its cell decides for the whole row.
  proxy_->setFilterKeyColumn(TCompareModel::ColExt);

  lstChanges = new QTableView(this);
  lstChanges->setObjectName(QStringLiteral("lstChanges"));
  lstChanges->setModel(proxy_);
  lstChanges->setAccessibleName(LoadStr(res::SCompareTableName));
  lstChanges->setAccessibleDescription(LoadStr(res::SCompareTableDescription));
  lstChanges->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstChanges->setSelectionMode(QAbstractItemView::SingleSelection);
  lstChanges->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstChanges->setShowGrid(true);
  lstChanges->verticalHeader()->hide();
  lstChanges->verticalHeader()->setDefaultSectionSize(lstChanges->fontMetrics().height() + 6);
  lstChanges->horizontalHeader()->setStretchLastSection(false);
  lstChanges->horizontalHeader()->setSectionsClickable(true);
  lstChanges->setItemDelegateForColumn(TCompareModel::ColChange, new TChangeBarDelegate(this));
  // Turning sorting on sorts at once by the header's present column, so the wanted first order,
  // the change column descending, is set after it.
  lstChanges->setSortingEnabled(true);
  lstChanges->sortByColumn(TCompareModel::ColChange, Qt::DescendingOrder);
  // As wide as the design, or as the header needs with the sort indicator
  // (a larger font, a longer translation).
  for (int column = 0; column < TCompareModel::ColumnCount; ++column)
    lstChanges->setColumnWidth(
        column, std::max(column == TCompareModel::ColChange ? 140 : 95,
                         lstChanges->horizontalHeader()->sectionSizeHint(column)));
  // The table has the focus when keys are pressed, so its Enter key reaches the window only
  // through eventFilter.
  lstChanges->installEventFilter(this);
  lblTotals->setBuddy(lstChanges);

  connect(cbxChangedOnly, &QCheckBox::toggled, this, [this](bool on) {
    // An empty pattern matches every row, which turns the filter off.
    proxy_->setFilterFixedString(on ? QStringLiteral("true") : QString());
  });
  connect(lstChanges, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { ShowFiles(index.row()); });

  auto* top = new QHBoxLayout;
  top->addWidget(lblTotals, 1);
  top->addWidget(cbxChangedOnly);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addLayout(top);
  layout->addWidget(lstChanges, 1);
  // Wide enough for every column and a vertical scroll bar, so that no
  // column is pushed out of view in a larger font or a longer translation.
  const QMargins margins = layout->contentsMargins();
  // The header's length is the sum of the column widths, so this must follow the loop that sets
  // them.
  const int needed = lstChanges->horizontalHeader()->length() + 2 * lstChanges->frameWidth() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() +
                     margins.right();
  resize(std::max(780, needed), 440);
}

// Defined here, where THDsInfo is a complete type, as deleting the saved catalogue requires.
TCompareWindow::~TCompareWindow() = default;

// Takes over the saved catalogue but only refers to the current one. With saved at 200 and current
// at 100, savedIsBefore_ is false: the current scan becomes "before" and the saved one "now".
void TCompareWindow::SetComparison(THDsInfo& current, const TCompareSide& currentSide,
                                   std::unique_ptr<THDsInfo> saved, const TCompareSide& savedSide) {
  // The older side is before; a saved scan of no known time, or of the same
  // time, counts as the older.
  savedIsBefore_ = savedSide.Time <= currentSide.Time;
  THDsInfo& before = savedIsBefore_ ? *saved : current;
  THDsInfo& now = savedIsBefore_ ? current : *saved;
  TScanComparison comparison = CompareScans(before, now);
  // Kept for ShowFiles, which passes each root length along with the group of the same side.
  beforeRoot_ = ScanRootLength(before);
  nowRoot_ = ScanRootLength(now);
  const TCompareSide& b = savedIsBefore_ ? savedSide : currentSide;
  const TCompareSide& n = savedIsBefore_ ? currentSide : savedSide;
  lblHeading->setText(FormatText(LoadStr(res::SCompareBefore), {CompareTimeText(b.Time), b.Name}) +
                      QLatin1Char('\n') +
                      FormatText(LoadStr(res::SCompareNow), {CompareTimeText(n.Time), n.Name}));
  // Refers into comparison, so the totals must be written before comparison is moved into the
  // model.
  const TExtChange& t = comparison.Total;
  lblTotals->setText(FormatText(
      LoadStr(res::SCompareTotals),
      {QString::number(t.FilesBefore), QString::number(t.FilesNow), SizeText(t.BytesBefore),
       SizeText(t.BytesNow), TCompareModel::SignedSizeText(t.ChangeBytes()),
       TCompareModel::ChangePercentText(t.BytesBefore, t.BytesNow)}));
  // The model's rows point into both catalogues: the old saved one goes
  // only after the model has let go of it.
  model_->SetComparison(std::move(comparison), !savedIsBefore_);
  // Moving the pointer leaves the catalogue at its address, so the rows just set stay valid.
  saved_ = std::move(saved);
  // Row 0 of the proxy is the first in the shown order; with a current row, Enter works at once.
  // The filter may have left no row.
  if (proxy_->rowCount() > 0) lstChanges->setCurrentIndex(proxy_->index(0, 0));
}

void TCompareWindow::ForgetCurrent() { model_->ForgetCurrent(); }

void TCompareWindow::TypesChanged() { model_->TypesChanged(); }

void TCompareWindow::ShowMessage(const QString& text) {
  messages_->Show(this, {TMessageKind::Confirmation, LoadStr(res::SConfirmTitle), text});
}

// viewRow counts rows as sorted and filtered, so it is mapped back to the model's row first. While
// busy_ is set and answers true, the request is dropped without a message.
void TCompareWindow::ShowFiles(int viewRow) {
  const TExtChange* row = model_->Row(proxy_->mapToSource(proxy_->index(viewRow, 0)).row());
  if (!row || (busy_ && busy_())) return;
  // Must come before CompareFiles, which needs the groups of both catalogues.
  if (!model_->HasCurrent()) {
    ShowMessage(LoadStr(res::SCompareCurrentGone));
    return;
  }
  TListRequest request;
  {
    TWaitCursor wait;
    const std::vector<TFileChange> files =
        CompareFiles({row->Before, beforeRoot_}, {row->Now, nowRoot_});
    // Indexed by the kind's enum value, so the kinds must stay within 0 to 2.
    int64_t counts[3] = {0, 0, 0};
    request.Rows.reserve(static_cast<qsizetype>(files.size()));
    for (const TFileChange& f : files) {
      ++counts[static_cast<int>(f.Kind)];
      // A removed file has no Now, so its path comes from Before; the size on the side where a
      // file is absent stays blank, as "Size before" does for an added one.
      request.Rows.append({FileChangeText(f.Kind),
                           VisibleName((f.Now ? f.Now : f.Before)->FullPath()),
                           f.Before ? SizeText(f.BytesBefore()) : QString(),
                           f.Now ? SizeText(f.BytesNow()) : QString()});
    }
    request.Title = tr("Changed Files", "dlgChangedFiles");
    request.Heading = FormatText(
        LoadStr(res::SCompareFilesHeading),
        {VisibleName(row->Ext), QString::number(counts[static_cast<int>(TFileChangeKind::Added)]),
         QString::number(counts[static_cast<int>(TFileChangeKind::Removed)]),
         QString::number(counts[static_cast<int>(TFileChangeKind::Changed)])});
    request.Columns = {tr("Change", "colFileChange"), tr("File FullPath", "colFileFullPath"),
                       tr("Size before", "colFileSizeBefore"), tr("Size now", "colFileSizeNow")};
    request.ListName = LoadStr(res::SCompareFilesName);
    request.ListDescription = LoadStr(res::SCompareFilesDescription);
  }
  // Outside the block above, so the wait cursor has ended before the list opens.
  lists_->ShowList(this, request);
}

bool TCompareWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter on an extension lists its files, as a double click does.
  if (watched == lstChanges && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key_Return is the main key, Key_Enter the keypad's. An empty table has no current index, and
    // the key then goes on as usual.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        lstChanges->currentIndex().isValid()) {
      ShowFiles(lstChanges->currentIndex().row());
      // Consumes the key, so the table does not act on it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace extscan

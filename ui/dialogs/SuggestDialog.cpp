/*
 * Shows the suggestions in a table where rows can be ticked, with the ticks held by the model and
 * not by the view. The space bar is caught by the event filter and passed to ToggleSelected(),
 * which changes all selected rows together. Apply and Cancel only close the dialog as accepted or
 * rejected; nothing is applied here.
 */
#include "dialogs/SuggestDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "text/Strings.h"
#include "widgets/AlignedCheckDelegate.h"

namespace extscan {

TSuggestDialog::TSuggestDialog(std::vector<TGroupSuggestion> suggestions,
                               std::vector<int32_t> groups, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("SuggestDialog"));
  setWindowTitle(tr("Suggest Types", "SuggestDialog"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);

  // Both vectors are moved into the model, so the parameters must not be used after this line.
  model_ = new TSuggestListModel(std::move(suggestions), std::move(groups), this);
  lstSuggest = new QTableView(this);
  lstSuggest->setObjectName(QStringLiteral("lstSuggest"));
  // Named by the heading the screen shows for it, the window's title.
  lstSuggest->setAccessibleName(windowTitle());
  lstSuggest->setAccessibleDescription(LoadStr(res::SSuggestListDescription));
  // The header gets its sections and the table its selection model from this call, so it comes
  // before the columns are sized and the current row is set.
  lstSuggest->setModel(model_);
  // Rows that cannot be ticked have no box; their extensions still line up.
  lstSuggest->setItemDelegateForColumn(TSuggestListModel::ColExt,
                                       new TAlignedCheckDelegate(lstSuggest));
  lstSuggest->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstSuggest->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstSuggest->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstSuggest->setShowGrid(true);
  lstSuggest->setWordWrap(false);
  // A long path keeps its start and its file name; the tooltip shows it all.
  lstSuggest->setTextElideMode(Qt::ElideMiddle);
  // Tab leaves the table for the buttons instead of walking through the cells.
  lstSuggest->setTabKeyNavigation(false);
  lstSuggest->setCornerButtonEnabled(false);
  lstSuggest->verticalHeader()->hide();
  lstSuggest->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // All rows get one fixed height from the font: a font 16 pixels high gives rows of 20.
  lstSuggest->verticalHeader()->setDefaultSectionSize(lstSuggest->fontMetrics().height() + 4);
  QHeaderView* columns = lstSuggest->horizontalHeader();
  columns->setHighlightSections(false);
  columns->setStretchLastSection(true);
  // A click on a header sorts the rows; they start in the order given.
  columns->setSortIndicator(-1, Qt::AscendingOrder);
  // Switching sorting on sorts at once by the header's indicator, which is why the indicator was
  // set to no column (-1) just before.
  lstSuggest->setSortingEnabled(true);
  // 100 pixels, or what the header needs with the sort indicator.
  for (int column = 0; column < TSuggestListModel::ColReason; ++column)
    columns->resizeSection(column, std::max(100, columns->sectionSizeHint(column)));
  lstSuggest->installEventFilter(this);
  // The first row becomes current, so the arrow keys have a place to start, but NoUpdate leaves it
  // unselected; Space changes nothing until a row is selected.
  if (model_->rowCount() > 0)
    lstSuggest->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                                  QItemSelectionModel::NoUpdate);

  btnApply = new QPushButton(tr("적용", "btnApply"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnCancel = new QPushButton(tr("취소", "btnCancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Enter presses this button unless another push button has the focus.
  btnApply->setDefault(true);
  connect(btnApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstSuggest, 1);
  layout->addLayout(buttons);
  resize(720, 420);
}

void TSuggestDialog::ToggleSelected() {
  // Selected rows that cannot be ticked are left out, so they neither change nor count in the
  // decision below.
  std::vector<int> rows;
  for (const QModelIndex& index : lstSuggest->selectionModel()->selectedRows())
    if (model_->CanTick(index.row())) rows.push_back(index.row());
  // all_of is true for an empty list, so a selection without tickable rows has to end here.
  if (rows.empty()) return;
  // A mixed selection is ticked first and cleared only by the next press: of three rows with two
  // ticked, Space ticks all three, and Space again clears all three.
  const bool allTicked =
      std::all_of(rows.begin(), rows.end(), [this](int row) { return model_->IsTicked(row); });
  model_->SetTicked(rows, !allTicked);
}

bool TSuggestDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstSuggest && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      ToggleSelected();
      // The key counts as handled, so the table does not also act on Space by its own rules. Space
      // with a modifier such as Ctrl still reaches the table.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace extscan

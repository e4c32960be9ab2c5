/*
 * Shows how many extensions are done in the shared progress frame. The counter is held by
 * reference and must outlive the dialog; its owner calls Refresh() to bring the text up to date.
 */
#include "dialogs/SuggestProgressDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

TSuggestProgressDialog::TSuggestProgressDialog(const std::atomic<size_t>& groupsDone,
                                               size_t groupsToDo, QWidget* parent)
    : TProgressDialog(QStringLiteral("SuggestProgressDialog"), LoadStr(res::SSuggestProgressTitle),
                      parent),
      groupsDone_(groupsDone),
      groupsToDo_(groupsToDo) {
  lblGroups = new QLabel(this);
  lblGroups->setObjectName(QStringLiteral("lblGroups"));
  lblGroups->setMinimumWidth(320);
  Lines()->addWidget(lblGroups);
  Refresh();
}

void TSuggestProgressDialog::Refresh() {
  // The cap keeps the text from passing its own total: a counter at 12 with 10 to do shows 10.
  // Relaxed order suffices for a number that is only displayed.
  const size_t done = std::min(groupsDone_.load(std::memory_order_relaxed), groupsToDo_);
  lblGroups->setText(
      FormatText(LoadStr(res::SSuggestProgressGroups),
                 {QString::fromStdString(FormatGrouped(static_cast<int64_t>(done))),
                  QString::fromStdString(FormatGrouped(static_cast<int64_t>(groupsToDo_)))}));
  RefreshElapsed();
}

}  // namespace extscan

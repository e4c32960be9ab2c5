/*
 * Shows a report's row counter in the shared progress frame. Nothing here watches the counter, so
 * the caller has to call Refresh() while the report is written. Only a reference to the progress
 * object is kept, so it must outlive the dialog.
 */
#include "dialogs/ReportProgressDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "report/Reports.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

TReportProgressDialog::TReportProgressDialog(const TReportProgress& progress, int64_t rowsToWrite,
                                             QWidget* parent)
    : TProgressDialog(QStringLiteral("ReportProgressDialog"), LoadStr(res::SReportProgressTitle),
                      parent),
      progress_(progress),
      rowsToWrite_(rowsToWrite) {
  lblRows = new QLabel(this);
  lblRows->setObjectName(QStringLiteral("lblRows"));
  lblRows->setMinimumWidth(320);
  Lines()->addWidget(lblRows);
  Refresh();
}

void TReportProgressDialog::Refresh() {
  // Relaxed order is enough: the number is only displayed, and no other data is read on the
  // strength of it.
  const int64_t written = progress_.RowsWritten.load(std::memory_order_relaxed);
  // The first test keeps an empty report on the rows text, since 0 >= 0 would switch to the saving
  // text at once.
  if (rowsToWrite_ > 0 && written >= rowsToWrite_) {
    lblRows->setText(LoadStr(res::SReportProgressSaving));
  } else {
    lblRows->setText(FormatText(LoadStr(res::SReportProgressRows),
                                {QString::fromStdString(FormatGrouped(written)),
                                 QString::fromStdString(FormatGrouped(rowsToWrite_))}));
  }
  RefreshElapsed();
}

}  // namespace extscan

/*
 * Shows how many report rows are written and the time elapsed, and passes on a request to cancel.
 * The constructor builds the widgets and calls Refresh once for the first figures; it starts no
 * timer, so later figures need further calls to Refresh. Cancelling only emits a signal, and the
 * dialog stays open until other code closes it.
 */
#include "ReportProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "NumberFormat.h"
#include "Reports.h"
#include "ScanProgressDialog.h"
#include "Strings.h"
#include "TextFormat.h"

namespace extscan {

TReportProgressDialog::TReportProgressDialog(const TReportProgress& progress, int64_t rowsToWrite,
                                             QWidget* parent)
    : QDialog(parent), progress_(progress), rowsToWrite_(rowsToWrite) {
  elapsed_.start();
  setObjectName(QStringLiteral("ReportProgressDialog"));
  setWindowTitle(LoadStr(res::SReportProgressTitle));
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lblRows = new QLabel(this);
  lblRows->setObjectName(QStringLiteral("lblRows"));
  lblRows->setMinimumWidth(320);
  lblElapsed = new QLabel(this);
  lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
  btnCancel = new QPushButton(LoadStr(res::SProgressCancel), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, &TReportProgressDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblRows);
  layout->addSpacing(4);
  layout->addWidget(lblElapsed);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Refresh();
}

void TReportProgressDialog::Refresh() {
  const int64_t written = progress_.RowsWritten.load(std::memory_order_relaxed);
  // Once 500 of 500 rows are written, the text changes from the count to the saving message. A
  // total of 0 keeps the count, since 0 >= 0 alone would show saving from the start.
  if (written >= rowsToWrite_ && rowsToWrite_ > 0) {
    lblRows->setText(LoadStr(res::SReportProgressSaving));
  } else {
    lblRows->setText(FormatText(LoadStr(res::SReportProgressRows),
                                {QString::fromStdString(FormatGrouped(written)),
                                 QString::fromStdString(FormatGrouped(rowsToWrite_))}));
  }
  lblElapsed->setText(FormatText(LoadStr(res::SProgressElapsed),
                                 {TScanProgressDialog::ElapsedText(elapsed_.elapsed())}));
}

// Escape and the window's close button land here as well as Cancel. QDialog::reject is not called,
// so the dialog stays visible, and the flag lets the signal out only once.
void TReportProgressDialog::reject() {
  if (cancelRequested_) return;
  cancelRequested_ = true;
  btnCancel->setEnabled(false);
  btnCancel->setText(LoadStr(res::SProgressCancelling));
  emit cancelRequested();
}

}  // namespace extscan

/*
 * Shows a running scan's counters, current folder and elapsed time, and turns the Cancel button,
 * Esc and the title bar's close button into one cancel request. The constructor starts the clock,
 * builds the labels and fills them once through Refresh; RunScan then calls Refresh from a timer
 * while the worker updates the shared TScanProgress. The dialog holds only a reference to that
 * struct, which must outlive it.
 */
#include "ScanProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "HCoreClasses.h"
#include "ListModels.h"
#include "Strings.h"
#include "TextFormat.h"

namespace extscan {

TScanProgressDialog::TScanProgressDialog(const TScanProgress& progress, QWidget* parent)
    : QDialog(parent), progress_(progress) {
  elapsed_.start();
  setObjectName(QStringLiteral("ScanProgressDialog"));
  setWindowTitle(LoadStr(res::SProgressTitle));
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lblFiles = new QLabel(this);
  lblFiles->setObjectName(QStringLiteral("lblFiles"));
  lblFolders = new QLabel(this);
  lblFolders->setObjectName(QStringLiteral("lblFolders"));
  auto* folderCaption = new QLabel(LoadStr(res::SProgressCurrentFolder), this);
  lblFolder = new QLabel(this);
  lblFolder->setObjectName(QStringLiteral("lblFolder"));
  // A long path must not widen the dialog: it is elided to the label's width.
  lblFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lblFolder->setMinimumWidth(440);
  lblFolder->setTextFormat(Qt::PlainText);
  lblElapsed = new QLabel(this);
  lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
  btnCancel = new QPushButton(LoadStr(res::SProgressCancel), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, &TScanProgressDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblFiles);
  layout->addWidget(lblFolders);
  layout->addSpacing(4);
  layout->addWidget(folderCaption);
  layout->addWidget(lblFolder);
  layout->addSpacing(4);
  layout->addWidget(lblElapsed);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Refresh();
}

QString TScanProgressDialog::ElapsedText(qint64 milliseconds) {
  // A negative time counts as zero and part seconds are dropped. 3725000 ms gives 3725 s, so h =
  // 1, m = 62 % 60 = 2, s = 5 and the text "1:02:05"; 65000 ms gives "1:05".
  const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
  const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0)
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

void TScanProgressDialog::Refresh() {
  const auto files = static_cast<int64_t>(progress_.Files.load(std::memory_order_relaxed));
  const auto folders = static_cast<int64_t>(progress_.Folders.load(std::memory_order_relaxed));
  lblFiles->setText(FormatText(LoadStr(res::SProgressFiles),
                               {QString::fromStdString(FormatGrouped(files))}));
  lblFolders->setText(FormatText(LoadStr(res::SProgressFolders),
                                 {QString::fromStdString(FormatGrouped(folders))}));
  // Acquire, unlike the counters' relaxed loads, because this pointer is followed to read the
  // path. While it is null, folder_ keeps the last name.
  if (const THScanDir* dir = progress_.CurrentFolder.load(std::memory_order_acquire))
    folder_ = DisplayName(dir->Path());
  // Before the first layout the label can be narrower than its minimum, so the path is elided to
  // the larger of the two.
  const int width = std::max(lblFolder->width(), lblFolder->minimumWidth());
  lblFolder->setText(lblFolder->fontMetrics().elidedText(folder_, Qt::ElideMiddle, width));
  lblFolder->setToolTip(folder_);
  lblElapsed->setText(FormatText(LoadStr(res::SProgressElapsed), {ElapsedText(elapsed_.elapsed())}));
}

void TScanProgressDialog::reject() {
  // QDialog::reject is deliberately not called, as it would hide the dialog while the scan still
  // runs. Repeated requests stop here, so cancelRequested is emitted once.
  if (cancelRequested_) return;
  cancelRequested_ = true;
  btnCancel->setEnabled(false);
  btnCancel->setText(LoadStr(res::SProgressCancelling));
  emit cancelRequested();
}

}  // namespace extscan

#include "dialogs/ScanProgressDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "model/HCoreClasses.h"
#include "text/DisplayText.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

TScanProgressDialog::TScanProgressDialog(const TScanProgress& progress, QWidget* parent)
    : TProgressDialog(QStringLiteral("ScanProgressDialog"), LoadStr(res::SProgressTitle), parent),
      progress_(progress) {
  // Not modal: the window has its commands disabled meanwhile (TLongWork),
  // and a modal dialog would swallow the window's close request, which has
  // to cancel the scan.
  setWindowModality(Qt::NonModal);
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

  Lines()->addWidget(lblFiles);
  Lines()->addWidget(lblFolders);
  Lines()->addSpacing(4);
  Lines()->addWidget(folderCaption);
  Lines()->addWidget(lblFolder);
  Refresh();
}

void TScanProgressDialog::Refresh() {
  const auto files = static_cast<int64_t>(progress_.Files.load(std::memory_order_relaxed));
  const auto folders = static_cast<int64_t>(progress_.Folders.load(std::memory_order_relaxed));
  lblFiles->setText(
      FormatText(LoadStr(res::SProgressFiles), {QString::fromStdString(FormatGrouped(files))}));
  lblFolders->setText(
      FormatText(LoadStr(res::SProgressFolders), {QString::fromStdString(FormatGrouped(folders))}));
  if (const THScanDir* dir = progress_.CurrentFolder.load(std::memory_order_acquire))
    folder_ = VisibleName(dir->Path());
  const int width = std::max(lblFolder->width(), lblFolder->minimumWidth());
  lblFolder->setText(lblFolder->fontMetrics().elidedText(folder_, Qt::ElideMiddle, width));
  lblFolder->setToolTip(folder_);
  RefreshElapsed();
}

}  // namespace extscan

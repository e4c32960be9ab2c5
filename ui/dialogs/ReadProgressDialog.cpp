/*
 * Shows how far the reading of a file has come, from a counter that other code advances. The
 * dialog keeps a reference to the counter, which must outlive it. Refresh() runs once in the
 * constructor; later figures appear only when it is called again.
 */
#include "dialogs/ReadProgressDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

TReadProgressDialog::TReadProgressDialog(const std::atomic<uint64_t>& bytesRead, uint64_t fileSize,
                                         QWidget* parent)
    : TProgressDialog(QStringLiteral("ReadProgressDialog"), LoadStr(res::SScanReadTitle), parent),
      bytesRead_(bytesRead),
      fileSize_(fileSize) {
  lblBytes = new QLabel(this);
  lblBytes->setObjectName(QStringLiteral("lblBytes"));
  lblBytes->setMinimumWidth(320);
  Lines()->addWidget(lblBytes);
  Refresh();
}

void TReadProgressDialog::Refresh() {
  // Relaxed order is enough: the number is only displayed, and no other data is read on the
  // strength of it.
  const auto read = static_cast<int64_t>(bytesRead_.load(std::memory_order_relaxed));
  lblBytes->setText(FormatText(LoadStr(res::SScanReadProgress),
                               {QString::fromStdString(FormatGrouped(read)),
                                QString::fromStdString(FormatGrouped(static_cast<int64_t>(fileSize_)))}));
  RefreshElapsed();
}

}  // namespace extscan

/*
 * Builds the shared frame of the progress dialogs and turns a cancel into one signal. A derived
 * class adds its lines through Lines() and calls RefreshElapsed() from its own refresh, as no
 * timer here updates the time. Whoever runs the work has to act on cancelRequested() or poll
 * IsCancelRequested().
 */
#include "dialogs/ProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

TProgressDialog::TProgressDialog(const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent) {
  // Started first because RefreshElapsed() below reads it; the elapsed time of a timer that was
  // never started is undefined.
  elapsed_.start();
  setObjectName(objectName);
  setWindowTitle(title);
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lblElapsed = new QLabel(this);
  lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
  btnCancel = new QPushButton(LoadStr(res::SProgressCancel), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Buttons in a QDialog are auto-default, so without this a stray Enter could cancel the work.
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, &TProgressDialog::reject);

  lines_ = new QVBoxLayout;
  lines_->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lines_);
  layout->addSpacing(4);
  layout->addWidget(lblElapsed);
  layout->addLayout(buttons);
  // Keeps the dialog at its size hint, so it follows lines that derived constructors add later and
  // cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  RefreshElapsed();
}

QString TProgressDialog::ElapsedText(qint64 milliseconds) {
  // A negative time counts as 0 and part seconds are dropped: 3,725,900 ms gives 3725 s, shown as
  // "1:02:05".
  const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
  const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0)
    return QStringLiteral("%1:%2:%3")
        .arg(h)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

void TProgressDialog::RefreshElapsed() {
  lblElapsed->setText(
      FormatText(LoadStr(res::SProgressElapsed), {ElapsedText(elapsed_.elapsed())}));
}

void TProgressDialog::reject() {
  // Later closes while the work winds down must not emit the signal again.
  if (cancelRequested_) return;
  cancelRequested_ = true;
  btnCancel->setEnabled(false);
  btnCancel->setText(LoadStr(res::SProgressCancelling));
  emit cancelRequested();
}

}  // namespace extscan

// The modal dialog shown while a long scan runs: what has been found so far,
// the folder being read, the elapsed time and a Cancel button (also Esc and
// the title bar's close button). Cancelling only asks the scan to stop; the
// dialog stays until the scan has ended, so that the caller closes it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;
struct TScanProgress;

namespace extscan {

class TScanProgressDialog : public QDialog {
  Q_OBJECT
 public:
  TScanProgressDialog(const TScanProgress& progress, QWidget* parent);

  // Reads the scan's counters and shows them.
  void Refresh();
  bool IsCancelRequested() const { return cancelRequested_; }
  // Elapsed time as the dialog shows it: "m:ss", or "h:mm:ss" from an hour on.
  static QString ElapsedText(qint64 milliseconds);

  void reject() override;

  QLabel* lblFiles = nullptr;
  QLabel* lblFolders = nullptr;
  QLabel* lblFolder = nullptr;
  QLabel* lblElapsed = nullptr;
  QPushButton* btnCancel = nullptr;

 signals:
  void cancelRequested();

 private:
  const TScanProgress& progress_;
  QElapsedTimer elapsed_;
  bool cancelRequested_ = false;
  QString folder_;
};

}  // namespace extscan

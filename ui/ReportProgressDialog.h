// The modal dialog shown while a report is written: rows written of rows to
// write, then that the file is being saved, the elapsed time and a Cancel
// button (also Esc and the title bar's close button). Cancelling only asks
// the report to stop; the caller closes the dialog once the work has ended.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>

class QLabel;
class QPushButton;
struct TReportProgress;

namespace extscan {

class TReportProgressDialog : public QDialog {
  Q_OBJECT
 public:
  TReportProgressDialog(const TReportProgress& progress, int64_t rowsToWrite, QWidget* parent);

  // Reads the report's counter and shows it.
  void Refresh();
  bool IsCancelRequested() const { return cancelRequested_; }

  void reject() override;

  QLabel* lblRows = nullptr;
  QLabel* lblElapsed = nullptr;
  QPushButton* btnCancel = nullptr;

 signals:
  void cancelRequested();

 private:
  const TReportProgress& progress_;
  int64_t rowsToWrite_;
  QElapsedTimer elapsed_;
  bool cancelRequested_ = false;
};

}  // namespace extscan

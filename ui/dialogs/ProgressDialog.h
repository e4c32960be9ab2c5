// The frame of the modal dialogs shown while long work runs (a scan, a
// report): the work's own lines on top, the elapsed time, and a Cancel button
// (also Esc and the title bar's close button). Cancelling only asks the work
// to stop; the dialog stays until the work has ended, so that the caller
// closes it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace extscan {

class TProgressDialog : public QDialog {
  Q_OBJECT
 public:
  bool IsCancelRequested() const { return cancelRequested_; }
  // Elapsed time as the dialog shows it: "m:ss", or "h:mm:ss" from an hour on.
  static QString ElapsedText(qint64 milliseconds);

  void reject() override;

  QLabel* lblElapsed = nullptr;
  QPushButton* btnCancel = nullptr;

 signals:
  void cancelRequested();

 protected:
  TProgressDialog(const QString& objectName, const QString& title, QWidget* parent);
  // Where a dialog puts its own lines, above the elapsed time.
  QVBoxLayout* Lines() const { return lines_; }
  void RefreshElapsed();

 private:
  QVBoxLayout* lines_ = nullptr;
  QElapsedTimer elapsed_;
  bool cancelRequested_ = false;
};

}  // namespace extscan

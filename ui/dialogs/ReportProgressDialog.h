// The progress dialog of a report being written: rows written of rows to
// write, then that the file is being saved, above the elapsed time and
// Cancel.
#pragma once

#include <cstdint>

#include "dialogs/ProgressDialog.h"

struct TReportProgress;

namespace extscan {

class TReportProgressDialog : public TProgressDialog {
  Q_OBJECT
 public:
  TReportProgressDialog(const TReportProgress& progress, int64_t rowsToWrite, QWidget* parent);

  // Reads the report's counter and shows it.
  void Refresh();

  QLabel* lblRows = nullptr;

 private:
  const TReportProgress& progress_;
  int64_t rowsToWrite_;
};

}  // namespace extscan

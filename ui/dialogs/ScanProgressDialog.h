// The progress dialog of a long scan: what has been found so far and the
// folder being read, above the elapsed time and Cancel. Unlike the other
// progress dialogs it is not modal (see the constructor).
#pragma once

#include "dialogs/ProgressDialog.h"

struct TScanProgress;

namespace extscan {

class TScanProgressDialog : public TProgressDialog {
  Q_OBJECT
 public:
  TScanProgressDialog(const TScanProgress& progress, QWidget* parent);

  // Reads the scan's counters and shows them.
  void Refresh();

  QLabel* lblFiles = nullptr;
  QLabel* lblFolders = nullptr;
  QLabel* lblFolder = nullptr;

 private:
  const TScanProgress& progress_;
  QString folder_;
};

}  // namespace extscan

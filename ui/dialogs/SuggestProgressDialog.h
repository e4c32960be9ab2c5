// The progress dialog while the samples of the extensions are read:
// extensions done of extensions to do, above the elapsed time and Cancel.
#pragma once

#include <atomic>
#include <cstddef>

#include "dialogs/ProgressDialog.h"

namespace extscan {

class TSuggestProgressDialog : public TProgressDialog {
  Q_OBJECT
 public:
  TSuggestProgressDialog(const std::atomic<size_t>& groupsDone, size_t groupsToDo, QWidget* parent);

  // Reads the counter and shows it.
  void Refresh();

  QLabel* lblGroups = nullptr;

 private:
  const std::atomic<size_t>& groupsDone_;
  size_t groupsToDo_;
};

}  // namespace extscan

// The progress dialog of a saved scan being read: bytes read of the file's
// size, above the elapsed time and Cancel.
#pragma once

#include <atomic>
#include <cstdint>

#include "dialogs/ProgressDialog.h"

namespace extscan {

class TReadProgressDialog : public TProgressDialog {
  Q_OBJECT
 public:
  TReadProgressDialog(const std::atomic<uint64_t>& bytesRead, uint64_t fileSize, QWidget* parent);

  // Reads the counter and shows it.
  void Refresh();

  QLabel* lblBytes = nullptr;

 private:
  const std::atomic<uint64_t>& bytesRead_;
  uint64_t fileSize_;
};

}  // namespace extscan

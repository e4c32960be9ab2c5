// The worker thread of an analysis run: fills the catalogue with the scan
// function while the window's thread keeps its event loop going. The thread
// is always stopped (cancelled and joined) before the object goes away.
#pragma once

#include <atomic>
#include <string>

#include "model/HCoreClasses.h"
#include "window/analysis.h"
#include "work/BackgroundWork.h"

namespace extscan {

class TScanThread : public TBackgroundWork {
  Q_OBJECT
 public:
  // The catalogue, the scan function and the options must outlive the thread.
  TScanThread(const TScanFunction& scan, THDsInfo& catalogue, std::string folder,
              TScanOptions& options);
  ~TScanThread() override;

 public slots:
  // Asks the scan to stop at its next check.
  void Cancel() { cancel_ = true; }

 public:
  bool IsCancelRequested() const { return cancel_; }

 private:
  const TScanFunction& scan_;
  THDsInfo& catalogue_;
  std::string folder_;
  TScanOptions& options_;
  std::atomic<bool> cancel_{false};
};

}  // namespace extscan

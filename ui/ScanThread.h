// The worker thread of an analysis run: fills the catalogue with the scan
// function while the window's thread keeps its event loop going. The thread
// is always stopped (cancelled and joined) before the object goes away.
#pragma once

#include <QObject>

#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include "HCoreClasses.h"
#include "analysis.h"

namespace extscan {

class TScanThread : public QObject {
  Q_OBJECT
 public:
  // The catalogue, the scan function and the options must outlive the thread.
  TScanThread(const TScanFunction& scan, THDsInfo& catalogue, std::string folder,
              TScanOptions& options);
  ~TScanThread() override;
  TScanThread(const TScanThread&) = delete;
  TScanThread& operator=(const TScanThread&) = delete;

  void Start();
  bool IsFinished() const { return finished_; }

 public slots:
  // Asks the scan to stop at its next check.
  void Cancel() { cancel_ = true; }

 public:
  bool IsCancelRequested() const { return cancel_; }
  // Joins the finished thread and rethrows an error the scan raised.
  void Finish();

 signals:
  // Emitted on the object's own thread once the scan has returned.
  void finished();

 private:
  const TScanFunction& scan_;
  THDsInfo& catalogue_;
  std::string folder_;
  TScanOptions& options_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::exception_ptr error_;
  std::thread worker_;
};

}  // namespace extscan

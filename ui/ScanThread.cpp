/*
 * Runs the scan function on its own std::thread and brings the outcome back: Start launches it,
 * the worker signals its end through the event queue, and Finish collects any exception.
 */
#include "ScanThread.h"

#include <QMetaObject>

namespace extscan {

TScanThread::TScanThread(const TScanFunction& scan, THDsInfo& catalogue, std::string folder,
                         TScanOptions& options)
    : scan_(scan), catalogue_(catalogue), folder_(std::move(folder)), options_(options) {
  options_.Cancel = &cancel_;
}

TScanThread::~TScanThread() {
  if (worker_.joinable()) {
    cancel_ = true;
    worker_.join();
  }
}

void TScanThread::Start() {
  worker_ = std::thread([this] {
    try {
      scan_(catalogue_, folder_, options_);
    } catch (...) {
      error_ = std::current_exception();
    }
    finished_ = true;
    QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
  });
}

void TScanThread::Finish() {
  // The join comes first, because error_ is a plain member the worker writes.
  if (worker_.joinable()) worker_.join();
  if (error_) std::rethrow_exception(error_);
}

}  // namespace extscan

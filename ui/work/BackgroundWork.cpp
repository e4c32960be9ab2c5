/*
 * Runs a callable on its own thread while the calling thread keeps handling events in a local
 * loop. The worker stores any exception, then queues the signal that ends the loop, and Finish
 * joins and rethrows on the caller's side.
 */
#include "work/BackgroundWork.h"

#include <QDialog>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace extscan {

TBackgroundWork::TBackgroundWork(std::function<void()> body) : body_(std::move(body)) {}

TBackgroundWork::~TBackgroundWork() { Join(); }

void TBackgroundWork::Join() {
  // Not joinable before Start or after an earlier join, so the destructor may safely follow
  // Finish.
  if (worker_.joinable()) worker_.join();
}

void TBackgroundWork::Start() {
  worker_ = std::thread([this] {
    try {
      body_();
    } catch (...) {
      error_ = std::current_exception();
    }
    // Set after error_, so whoever reads true finds the exception already stored.
    finished_ = true;
    QMetaObject::invokeMethod(
        this, [this] { emit finished(); }, Qt::QueuedConnection);
  });
}

void TBackgroundWork::Finish() {
  Join();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void RunWithProgress(TBackgroundWork& work, QDialog& dialog, const std::function<void()>& refresh,
                     int delayMs) {
  QEventLoop loop;
  QObject::connect(&work, &TBackgroundWork::finished, &loop, &QEventLoop::quit);
  QTimer showTimer;
  showTimer.setSingleShot(true);
  QTimer refreshTimer;
  refreshTimer.setInterval(100);
  QObject::connect(&refreshTimer, &QTimer::timeout, &dialog, refresh);
  // With delayMs 500, work that ends after 200 ms quits the loop first and the dialog stays
  // hidden.
  QObject::connect(&showTimer, &QTimer::timeout, &dialog, [&] {
    refresh();
    dialog.show();
    refreshTimer.start();
  });
  work.Start();
  showTimer.start(std::max(0, delayMs));
  // The loop also returns when the application is told to quit; the work
  // still has to end before anything it used may go.
  while (!work.IsFinished()) loop.exec();
  refreshTimer.stop();
  dialog.hide();
  work.Finish();
}

}  // namespace extscan

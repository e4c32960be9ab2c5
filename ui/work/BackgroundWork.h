// Work of the window that runs on a thread of its own while the window's
// thread keeps its event loop going (a report being written), and the wait
// for its end behind a progress dialog that appears only when the work takes
// long.
#pragma once

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class QDialog;

namespace extscan {

class TBackgroundWork : public QObject {
  Q_OBJECT
 public:
  // The body and everything it uses must outlive the object; the thread is
  // always joined before the object goes.
  explicit TBackgroundWork(std::function<void()> body);
  ~TBackgroundWork() override;
  TBackgroundWork(const TBackgroundWork&) = delete;
  TBackgroundWork& operator=(const TBackgroundWork&) = delete;

  void Start();
  bool IsFinished() const { return finished_; }
  // Joins the finished thread and rethrows an error the body raised.
  void Finish();

 signals:
  // Emitted on the object's own thread once the body has returned.
  void finished();

 protected:
  // Waits for the thread; a subclass whose members the body uses calls it
  // in its own destructor.
  void Join();

 private:
  std::function<void()> body_;
  std::atomic<bool> finished_{false};
  std::exception_ptr error_;
  std::thread worker_;
};

// Starts the work and runs a local event loop until it has ended. After
// delayMs the dialog is shown and refreshed ten times a second until then;
// it is hidden again before this returns. Rethrows an error of the work.
void RunWithProgress(TBackgroundWork& work, QDialog& dialog, const std::function<void()>& refresh,
                     int delayMs);

}  // namespace extscan

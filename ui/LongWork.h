// Long work of the window (a scan, a report): while a TLongWork lives, the
// window takes no commands; dialogs of the work itself (the progress dialog
// with its Cancel) keep working.
#pragma once

#include <QObject>

class QWidget;

namespace extscan {

class TLongWork {
 public:
  explicit TLongWork(QWidget* window);
  ~TLongWork();
  TLongWork(const TLongWork&) = delete;
  TLongWork& operator=(const TLongWork&) = delete;

 private:
  QObject* blocker_;
};

}  // namespace extscan

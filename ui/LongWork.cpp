#include "LongWork.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace extscan {

namespace {

// Swallows the user's input to one window while a scan runs, so that no
// command can start on a half-built catalogue. Other windows (the progress
// dialog) get their input as usual.
class TInputBlocker : public QObject {
 public:
  explicit TInputBlocker(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~TInputBlocker() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsUserInput(event->type()) || !watched->isWidgetType()) return false;
    return static_cast<QWidget*>(watched)->window() == window_;
  }

 private:
  static bool IsUserInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }

  QWidget* window_;
};

}  // namespace

TLongWork::TLongWork(QWidget* window) : blocker_(new TInputBlocker(window)) {}

TLongWork::~TLongWork() { delete blocker_; }

}  // namespace extscan

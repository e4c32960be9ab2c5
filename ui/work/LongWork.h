// Long work of the window (a scan, a report): while a TLongWork lives, every
// command of the window is disabled, its actions and the controls that take
// input, so that no input of any kind (mouse, keys, accessibility, automation)
// can start a command on a half-built result. Dialogs of the work itself (the
// progress dialog with its Cancel) are separate windows and keep working.
// Everything comes back exactly as it was when the object goes, whatever way
// the work ends.
#pragma once

#include <QList>
#include <QPointer>

#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace extscan {

class TLongWork {
 public:
  // keepEnabled: controls that stay usable during the work (the window's
  // Close, whose close request the window handles itself); they are taken
  // out of the keyboard focus chain meanwhile, so that no stray key reaches
  // them.
  explicit TLongWork(QWidget* window, const QList<QWidget*>& keepEnabled = {});
  ~TLongWork();
  TLongWork(const TLongWork&) = delete;
  TLongWork& operator=(const TLongWork&) = delete;

  // True while a TLongWork lives for the window.
  static bool IsActive(const QWidget* window);

 private:
  QPointer<QWidget> window_;
  std::vector<std::pair<QPointer<QAction>, bool>> actions_;          // enabled before
  std::vector<std::pair<QPointer<QWidget>, bool>> controls_;         // disabled explicitly before
  std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> kept_;  // focus policy before
  QPointer<QWidget> focus_;
};

}  // namespace extscan

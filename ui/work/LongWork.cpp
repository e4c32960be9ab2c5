#include "work/LongWork.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace extscan {

namespace {

constexpr char kDepth[] = "extscanLongWorkDepth";

// A control that carries a command: anything that takes the keyboard focus
// or is a button. Read-only text fields carry none and stay readable.
bool IsCommandControl(const QWidget* w) {
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return !edit->isReadOnly();
  if (auto* edit = qobject_cast<const QTextEdit*>(w)) return !edit->isReadOnly();
  return qobject_cast<const QAbstractButton*>(w) || w->focusPolicy() != Qt::NoFocus;
}

}  // namespace

TLongWork::TLongWork(QWidget* window, const QList<QWidget*>& keepEnabled) : window_(window) {
  window->setProperty(kDepth, window->property(kDepth).toInt() + 1);
  // Record everything first: the buttons follow their actions, so disabling
  // an action changes its button's state.
  QList<QAction*> actions = window->actions();
  for (QAction* action : window->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
    if (!actions.contains(action)) actions.append(action);
  for (QAction* action : actions) actions_.emplace_back(action, action->isEnabled());
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !IsCommandControl(w)) continue;
    if (keepEnabled.contains(w)) {
      kept_.emplace_back(w, w->focusPolicy());
      continue;
    }
    controls_.emplace_back(w, w->testAttribute(Qt::WA_ForceDisabled));
  }
  // Disabling the focused control would pass the focus on to the next one
  // that is still enabled; take it away instead.
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() == window) {
    focus_ = focus;
    focus->clearFocus();
  }
  for (auto& [action, enabled] : actions_) action->setEnabled(false);
  for (auto& [w, disabled] : controls_) w->setEnabled(false);
  for (auto& [w, policy] : kept_) w->setFocusPolicy(Qt::NoFocus);
}

TLongWork::~TLongWork() {
  for (auto& [action, enabled] : actions_)
    if (action) action->setEnabled(enabled);
  for (auto& [w, disabled] : controls_)
    if (w) w->setEnabled(!disabled);
  for (auto& [w, policy] : kept_)
    if (w) w->setFocusPolicy(policy);
  if (!window_) return;
  window_->setProperty(kDepth, window_->property(kDepth).toInt() - 1);
  QWidget* focus = QApplication::focusWidget();
  if (focus_ && focus_->isEnabled() && (!focus || focus->window() == window_)) focus_->setFocus();
}

bool TLongWork::IsActive(const QWidget* window) {
  return window && window->property(kDepth).toInt() > 0;
}

}  // namespace extscan

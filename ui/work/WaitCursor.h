// The application-wide wait cursor for the length of a scope: shown when the
// object is made, the previous cursor back on every way out, also an
// exception.
#pragma once

#include <QApplication>

namespace extscan {

class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace extscan

#include "ui/support/TestMain.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

#include "text/NumberFormat.h"

namespace extscan::test {

void ResetKeyboardModifiers() {
  if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
  // A key event without modifiers, delivered as the user's input, updates
  // the application's state.
  QWidget sink;
  QTest::keyRelease(&sink, Qt::Key_Shift);
}

int RunTestClass(int argc, char** argv, QObject* (*make)()) {
  QApplication app(argc, argv);
  // Tests that look at grouped numbers assume "," and "."; those that check
  // other separators set them themselves and restore these.
  SetCurrentNumberFormat(TNumberFormat{",", "."});
  std::unique_ptr<QObject> test(make());
  return QTest::qExec(test.get(), argc, argv);
}

}  // namespace extscan::test

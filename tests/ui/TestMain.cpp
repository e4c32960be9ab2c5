#include "TestMain.h"

#include <QApplication>
#include <QTest>

#include <memory>

#include "NumberFormat.h"

namespace extscan::test {

int RunTestClass(int argc, char** argv, QObject* (*make)()) {
  QApplication app(argc, argv);
  // Tests that look at grouped numbers assume "," and "."; those that check
  // other separators set them themselves and restore these.
  SetCurrentNumberFormat(TNumberFormat{",", "."});
  std::unique_ptr<QObject> test(make());
  return QTest::qExec(test.get(), argc, argv);
}

}  // namespace extscan::test

// Each test file is its own test executable: EXTSCAN_TEST_MAIN(Class) at its
// end gives it a main() that sets up the application and runs the class.
#pragma once

#include <QObject>

namespace extscan::test {

// The application object, the number separators the tests assume ("," and
// "."), then the test class. Returns Qt Test's exit code.
int RunTestClass(int argc, char** argv, QObject* (*make)());

}  // namespace extscan::test

#define EXTSCAN_TEST_MAIN(Class)                                                        \
  int main(int argc, char** argv) {                                                     \
    return ::extscan::test::RunTestClass(argc, argv, [] { return static_cast<QObject*>(new Class); }); \
  }

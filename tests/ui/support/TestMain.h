// Each test file is its own test executable: EXTSCAN_TEST_MAIN(Class) at its
// end gives it a main() that sets up the application and runs the class.
#pragma once

#include <QObject>

namespace extscan::test {

// The application object, the number separators the tests assume ("," and
// "."), then the test class. Returns Qt Test's exit code.
int RunTestClass(int argc, char** argv, QObject* (*make)());

// The application keeps the keyboard modifiers of the last input event, and
// views read them where they have no event of their own (selectRow): a test
// that ends on a Shift-click would make the next one select ranges. Window
// test classes call this from their init().
void ResetKeyboardModifiers();

}  // namespace extscan::test

#define EXTSCAN_TEST_MAIN(Class)                                                           \
  int main(int argc, char** argv) {                                                        \
    return ::extscan::test::RunTestClass(argc, argv,                                       \
                                         [] { return static_cast<QObject*>(new Class); }); \
  }

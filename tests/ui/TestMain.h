// One test executable for all window tests; each test class registers itself
// and can be run alone with "--class NAME" (ctest runs them one by one).
#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace extscan::test {

using TTestFactory = std::function<std::unique_ptr<QObject>()>;
bool RegisterTestClass(const char* name, TTestFactory factory);

}  // namespace extscan::test

#define EXTSCAN_REGISTER_TEST(Class)                                                   \
  static const bool registered_##Class = ::extscan::test::RegisterTestClass(           \
      #Class, [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); })

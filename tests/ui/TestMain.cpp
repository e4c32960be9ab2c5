#include "TestMain.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "NumberFormat.h"

namespace extscan::test {

namespace {
std::map<std::string, TTestFactory>& Registry() {
  static std::map<std::string, TTestFactory> registry;
  return registry;
}
}  // namespace

bool RegisterTestClass(const char* name, TTestFactory factory) {
  Registry().emplace(name, std::move(factory));
  return true;
}

}  // namespace extscan::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Tests that look at grouped numbers assume "," and "."; those that check
  // other separators set them themselves and restore these.
  SetCurrentNumberFormat(TNumberFormat{",", "."});

  std::string only;
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) only = argv[++i];
    else args.push_back(argv[i]);
  }
  auto& registry = extscan::test::Registry();
  if (!only.empty() && !registry.count(only)) {
    std::fprintf(stderr, "no test class %s\n", only.c_str());
    return 2;
  }
  int failures = 0;
  for (auto& [name, factory] : registry) {
    if (!only.empty() && name != only) continue;
    std::unique_ptr<QObject> test = factory();
    failures += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
  }
  return failures == 0 ? 0 : 1;
}

// The built program carries the project's version in its version note, the
// numbers the About box shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "program/FileVersion.h"

namespace extscan::test {
namespace {

TEST(Program, CarriesTheProjectVersion) {
  uint16_t major = 0, minor = 0, release = 0, build = 0;
  ASSERT_TRUE(GetFileVersion(EXTSCAN_APP, major, minor, release, build)) << EXTSCAN_APP;
  const std::string version = std::to_string(major) + "." + std::to_string(minor) + "." +
                              std::to_string(release) + "." + std::to_string(build);
  EXPECT_EQ(version, EXTSCAN_PROJECT_VERSION);
  EXPECT_EQ(version, "2.0.2.47");  // the version the About box is specified with
}

}  // namespace
}  // namespace extscan::test

// The current number format: replaced by tests (and whoever sets it) while
// other threads format rows with the one they read.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "text/NumberFormat.h"

namespace {

// Separators longer than any string keeps inline, so that a format changed
// in place would free the very bytes a reader is copying.
const TNumberFormat kFirst{"<first thousands separator>", "<first decimal separator>"};
const TNumberFormat kSecond{"<the second thousands separator, longer>", "<second decimal>"};

class CurrentNumberFormatTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = CurrentNumberFormat(); }
  void TearDown() override { SetCurrentNumberFormat(saved_); }

 private:
  TNumberFormat saved_;
};

TEST_F(CurrentNumberFormatTest, AFormatReadStaysAsItWasWhenAnotherIsSet) {
  SetCurrentNumberFormat(kFirst);
  const TNumberFormat& held = CurrentNumberFormat();
  SetCurrentNumberFormat(kSecond);
  EXPECT_EQ(held.ThousandSeparator, kFirst.ThousandSeparator);
  EXPECT_EQ(held.DecimalSeparator, kFirst.DecimalSeparator);
  EXPECT_EQ(FormatFileSize(1048575, held), FormatFileSize(1048575, kFirst));
  EXPECT_EQ(CurrentNumberFormat().ThousandSeparator, kSecond.ThousandSeparator);
  EXPECT_EQ(FormatGrouped(1234567),
            "1" + kSecond.ThousandSeparator + "234" + kSecond.ThousandSeparator + "567");
  SetCurrentNumberFormat(kFirst);
  EXPECT_EQ(FormatGrouped(1234), "1" + kFirst.ThousandSeparator + "234");
}

// One thread formats rows, with the format it read once and with the current
// one, while another thread switches the current format back and forth: every
// row is whole in one of the two formats, never a mix or freed bytes (which
// the sanitizer builds report).
TEST_F(CurrentNumberFormatTest, RowsFormattedWhileAnotherThreadSetsTheFormat) {
  SetCurrentNumberFormat(kFirst);
  const std::string first = FormatFileSize(1048575, kFirst);
  const std::string second = FormatFileSize(1048575, kSecond);
  // Read before the setter starts, so that it is the first format.
  const TNumberFormat& held = CurrentNumberFormat();
  std::atomic<bool> stop{false};
  std::thread setter([&] {
    for (int i = 0; i < 20000 && !stop.load(); ++i)
      SetCurrentNumberFormat(i % 2 ? kFirst : kSecond);
  });
  int wrong = 0;
  for (int row = 0; row < 20000; ++row) {
    if (FormatFileSize(1048575, held) != first) ++wrong;
    const std::string current = FormatFileSize(1048575);
    if (current != first && current != second) ++wrong;
  }
  stop = true;
  setter.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace

// Size texts and number pictures with the user's regional separators.
#pragma once

#include <cstdint>
#include <string>

struct TNumberFormat {
  std::string ThousandSeparator = ",";
  std::string DecimalSeparator = ".";

  // The separators of the numeric locale named by LC_ALL, LC_NUMERIC or LANG.
  // A locale without a thousands separator ("C", "POSIX", "C.UTF-8") keeps ",".
  static TNumberFormat FromEnvironment();
};

// The separators every formatting function below uses unless given others.
// Read from the environment on first use; tests may replace them. A format
// CurrentNumberFormat returned stays valid and unchanged for the life of the
// process, also when another thread replaces the current one meanwhile.
const TNumberFormat& CurrentNumberFormat();
void SetCurrentNumberFormat(const TNumberFormat& format);

// "0 Byte", "1,023 Byte", "1.3 KB", "1,024.0 KB", ... "1,024.0 TB".
std::string FormatFileSize(int64_t Bytes);
std::string FormatFileSize(int64_t Bytes, const TNumberFormat& format);
// The same text, always through the quotient's 18-digit decimal expansion
// (the fast path above must agree with it).
std::string FormatFileSizeByDecimalExpansion(int64_t Bytes, const TNumberFormat& format);

// The picture "#,##0": grouped integer, minus sign when negative.
std::string FormatGrouped(int64_t value, const TNumberFormat& format);
std::string FormatGrouped(int64_t value);

// The directive "%W.0n": a number rounded half away from zero to an integer,
// grouped, right-aligned in a field of W characters (longer numbers in full).
std::string FormatNumberField(double value, int width, const TNumberFormat& format);
std::string FormatNumberField(double value, int width);

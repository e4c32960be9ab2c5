// Format directives of the string table's patterns: "%s", "%d"/"%D" and
// "%W.0n" (a grouped number right-aligned in W characters), with the optional
// "-" (left-justify), width and precision of the classic Format function.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

namespace extscan {

using TFormatArg = std::variant<QString, int64_t, double>;

// "Format '<pattern>' invalid or incompatible with argument"
class EFormatError : public std::invalid_argument {
 public:
  explicit EFormatError(const QString& pattern);
};

// Fills the directives of the pattern from args, in order. "%%" gives "%".
// Throws EFormatError for an unknown directive, a missing argument or an
// argument of the wrong kind ("%s" wants a text, "%d" an integer, "%n" a
// number).
QString FormatText(const QString& pattern, const std::vector<TFormatArg>& args);

}  // namespace extscan

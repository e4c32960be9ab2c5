// Format directives of the string table's patterns: "%s", "%d"/"%D" and
// "%W.0n" (a grouped number right-aligned in W characters), with the optional
// "-" (left-justify), width and precision of the classic Format function.
// A directive may name its argument: "%2$s" is the second, so that a
// translation can put the places of a sentence in its own order.
#pragma once

#include <QString>

#include <compare>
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

// Fills the directives of the pattern from args, in order (a numbered one
// from its argument, the next unnumbered one from the argument after). "%%"
// gives "%".
// Throws EFormatError for an unknown directive, a missing argument or an
// argument of the wrong kind ("%s" wants a text, "%d" an integer, "%n" a
// number).
QString FormatText(const QString& pattern, const std::vector<TFormatArg>& args);

// One place of a pattern: the argument's number (from 1) and the kind of
// directive ('s', 'd', 'n').
struct TFormatPlace {
  size_t Arg = 0;
  char Type = 0;
  auto operator<=>(const TFormatPlace&) const = default;
};
// The places the pattern fills, by argument, each once; a translation must
// fill the same. Throws EFormatError as FormatText does.
std::vector<TFormatPlace> FormatPlaces(const QString& pattern);

}  // namespace extscan

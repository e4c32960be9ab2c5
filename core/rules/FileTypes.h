// The file type words of the classification and the toggle's cycle through
// them. Words are compared exactly: whole text, byte for byte, with case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace extscan {

inline constexpr std::string_view kTypeAscii = "ASCII";
inline constexpr std::string_view kTypeBinary = "Binary";
inline constexpr std::string_view kTypeIgnore = "Ignore";
inline constexpr std::string_view kTypeExclusion = "";  // unclassified

// "ASCII" -> "Binary" -> "Ignore" -> "" -> "ASCII". Any other word (also
// "ascii" or "Text" from a hand-edited library) has no successor.
std::optional<std::string_view> NextFileType(std::string_view current);

// True for the three words a filter file lists.
bool IsFilterFileType(std::string_view word);

// A word for the catalogue's entry with this index.
struct TGroupWord {
  int32_t Group = -1;
  std::string FileType;
};

}  // namespace extscan

/*
 * Steps a file type word through a closed cycle and picks out the exportable words.
 */
#include "rules/FileTypes.h"

namespace extscan {

std::optional<std::string_view> NextFileType(std::string_view current) {
  if (current == kTypeAscii) return kTypeBinary;
  if (current == kTypeBinary) return kTypeIgnore;
  if (current == kTypeIgnore) return kTypeExclusion;
  if (current == kTypeExclusion) return kTypeAscii;
  // Distinct from the empty word, which is itself a step in the cycle.
  return std::nullopt;
}

bool IsFilterFileType(std::string_view word) {
  return word == kTypeAscii || word == kTypeBinary || word == kTypeIgnore;
}

}  // namespace extscan

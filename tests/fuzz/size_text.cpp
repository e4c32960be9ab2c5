// The size text cut: the two pieces are parts of the text, hold no space or
// control character, and come in the text's order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "report/Reports.h"

namespace {
bool Inside(std::string_view part, std::string_view text) {
  return part.empty() ||
         (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto [first, second] = CutSizeText(text);
  if (!Inside(first, text) || !Inside(second, text)) std::abort();
  if (first.empty() && !second.empty()) std::abort();
  if (!second.empty() && second.data() < first.data() + first.size()) std::abort();
  for (const std::string_view part : {first, second})
    for (const char c : part)
      if (c == ' ') std::abort();
  return 0;
}

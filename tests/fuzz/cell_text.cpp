// The workbook cell text: whatever the bytes, the text handed to
// libxlsxwriter is valid UTF-8 and within the cell limit as the library
// itself counts it, so a cell is never refused.
#include <xlsxwriter.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/xlsx/XlsxWorkbook.h"

namespace {
// The most characters libxlsxwriter writes into one cell.
constexpr size_t kCellLimit = 32767;

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string scratch;
  const std::string_view cell = XlsxCellText(text, scratch);
  if (!ValidUtf8(cell)) std::abort();
  if (cell.find('\0') != std::string_view::npos) std::abort();
  const std::string copy(cell);
  if (lxw_utf8_strlen(copy.c_str()) > kCellLimit) std::abort();
  return 0;
}

// The text of an INI file, apart from any file access: how its lines read as
// sections, keys and values. Everything works on views into the file's bytes,
// so a read is one pass over them with no copy per line. How a write edits
// the text is TIniText's (IniIndex.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace extscan::ini {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

constexpr size_t kMaxValueBytes = 2047;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Hash and equality of names that ignore ASCII letter case, for lookups by
// view into the file's bytes without a lower-cased copy of each name.
struct NoCaseHash {
  size_t operator()(std::string_view s) const;
};
struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

// What a line is: a header ("[name]", any text after the first "]"
// ignored), a key line ("name=value"), blank, or anything else (a comment
// beginning with ";" or "#", a "[" without "]", junk without "=").
enum class LineKind { kBlank, kOther, kHeader, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section name for a header, key name for a key line
  std::string_view value;  // key lines only, blanks trimmed
};

// How a line reads, from its content (LineContent).
ParsedLine ParseLine(std::string_view content);
// A line without its ending (LF or CR LF), and, for the first line of a
// text, without a byte-order mark.
std::string_view LineContent(std::string_view line, bool first);

// Cuts a value to at most kMaxValueBytes: where the cut would split one
// UTF-8 character (a lead byte in the last three kept bytes whose sequence
// runs past the cut), before that character. Other bytes are no character
// of one and are kept as they are.
std::string_view CutValue(std::string_view v);

// Decimal, or hexadecimal with "$" or "0x" (64 bits, taken as the bit pattern).
std::optional<int64_t> ParseInteger(std::string_view s);

bool HasLineBreak(std::string_view s);

// Whether the line written for this key reads back as exactly this key: no
// line break, no "=", no blank or tab at either end, and not beginning with
// ";" or "#" (a comment) or "[" (a header).
bool KeyReadsBack(std::string_view key);
// Whether the header written for this section name reads back as exactly
// this name: no line break, no "]" (the first one ends the name), no blank or
// tab at either end.
bool SectionReadsBack(std::string_view section);
// Whether a value reads back as exactly itself: no line break, no blank or
// tab at either end, at most kMaxValueBytes.
bool ValueReadsBack(std::string_view value);

// The value of the first key of that name in the first section of that name,
// uncut; nullopt when the section or the key is missing.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// Every key of the first section of that name, in file order, a repeated key
// once with its first value, cut as FindValue's caller cuts it.
KeyValues SectionValues(std::string_view text, std::string_view section);

}  // namespace extscan::ini

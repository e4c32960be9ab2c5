// The text of an INI file, apart from any file access: how its lines read as
// sections, keys and values, and how a write edits the text. Everything works
// on views into the file's bytes, so a read or a write is one pass over them
// with no copy per line.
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

std::string_view Trim(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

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

// The text after writing key=value: the key's first line replaced, or the key
// added after the section's last line that is not blank, or the section added
// at the end. Written lines end in CR LF; every other line stays as it was.
std::string WithKey(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value);

// The same as applying WithKey once per entry, in order, in one pass.
std::string WithKeys(std::string_view text, std::string_view section, const KeyValues& values);

}  // namespace extscan::ini

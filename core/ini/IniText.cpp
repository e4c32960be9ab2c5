// Reading and editing INI text in memory. A line is a header ("[name]", any
// text after the first "]" ignored), a key line ("name=value"), a comment
// (";" or "#"), blank, or junk; lines before the first header belong to no
// section. Edits of the text are TIniText's (IniIndex).
#include "ini/IniText.h"

#include <charconv>
#include <unordered_set>

#include "text/AsciiCase.h"

namespace extscan::ini {

namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

using NoCaseSet = std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual>;
using Kind = LineKind;
using Parsed = ParsedLine;

struct Line {
  size_t begin;  // offset of the line in the text
  size_t end;    // offset just after its line ending
  Parsed parsed;
};

// The lines of a text from an offset on, each classified once.
class LineReader {
 public:
  LineReader(std::string_view text, size_t from) : text_(text), pos_(from) {}
  bool Next(Line& line) {
    std::string_view content;
    if (!NextContent(line, content)) return false;
    line.parsed = ParseLine(content);
    return true;
  }
  // Only headers, for finding a section: other lines are not classified.
  bool NextHeader(Line& line) {
    for (std::string_view content; NextContent(line, content);) {
      size_t first = content.find_first_not_of(" \t");
      if (first == kNone || content[first] != '[') continue;
      line.parsed = ParseLine(content);
      if (line.parsed.kind == Kind::kHeader) return true;
    }
    return false;
  }

 private:
  // The line without its ending, and without the BOM on the first line.
  bool NextContent(Line& line, std::string_view& content) {
    if (pos_ >= text_.size()) return false;
    size_t nl = text_.find('\n', pos_);
    size_t end = nl == kNone ? text_.size() : nl + 1;
    content = LineContent(text_.substr(pos_, end - pos_), pos_ == 0);
    line.begin = pos_;
    line.end = end;
    pos_ = end;
    return true;
  }

  std::string_view text_;
  size_t pos_;
};

// Offset just after the header line of the first section of that name.
std::optional<size_t> FindBody(std::string_view text, std::string_view section) {
  section = Trim(section);
  LineReader lines(text, 0);
  for (Line l; lines.NextHeader(l);)
    if (EqualsNoCase(l.parsed.name, section)) return l.end;
  return std::nullopt;
}

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

ParsedLine ParseLine(std::string_view content) {
  std::string_view t = Trim(content);
  if (t.empty()) return {LineKind::kBlank, {}, {}};
  if (t.front() == ';' || t.front() == '#') return {};
  if (t.front() == '[') {
    // "[name]" with blanks allowed around the name and the brackets; text
    // after the "]" (often a comment) is not part of the name. A "[" line
    // without a "]" is junk, not a header: it does not end the section.
    size_t close = t.find(']');
    if (close == kNone) return {};
    return {LineKind::kHeader, Trim(t.substr(1, close - 1)), {}};
  }
  size_t eq = t.find('=');
  if (eq == kNone) return {};
  return {LineKind::kKey, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

std::string_view LineContent(std::string_view line, bool first) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (first && line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
  return line;
}

size_t NoCaseHash::operator()(std::string_view s) const {
  size_t h = 14695981039346656037ull;
  for (char c : s) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
  return h;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::string_view CutValue(std::string_view v) {
  if (v.size() <= kMaxValueBytes) return v;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(v[i]); };
  const std::string_view whole = v.substr(0, kMaxValueBytes);
  // Nothing is split unless the first byte left out continues a character.
  if ((byte(kMaxValueBytes) & 0xC0) != 0x80) return whole;
  // Only a character whose lead byte is among the last three kept bytes can
  // run past the cut; a longer run of bytes 0x80-0xBF is no character split
  // by the cut and stays as it is.
  for (size_t back = 1; back <= 3; ++back) {
    const size_t at = kMaxValueBytes - back;
    const unsigned char b = byte(at);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return at + length > kMaxValueBytes ? v.substr(0, at) : whole;
  }
  return whole;
}

std::optional<int64_t> ParseInteger(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  size_t prefix = 0;
  if (s.front() == '$')
    prefix = 1;
  else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    prefix = 2;
  if (prefix > 0) {
    // Hexadecimal: up to 64 bits, taken as the bit pattern (so $FFFFFFFFFFFFFFFF
    // is -1). from_chars on an unsigned type takes no sign.
    std::string_view digits = s.substr(prefix);
    if (digits.empty()) return std::nullopt;
    uint64_t u = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), u, 16);
    if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-') return std::nullopt;
  }
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != kNone; }

bool KeyReadsBack(std::string_view key) {
  if (HasLineBreak(key) || key.find('=') != kNone || Trim(key) != key) return false;
  return key.empty() || (key.front() != ';' && key.front() != '#' && key.front() != '[');
}

bool SectionReadsBack(std::string_view section) {
  return !HasLineBreak(section) && section.find(']') == kNone && Trim(section) == section;
}

bool ValueReadsBack(std::string_view value) {
  return !HasLineBreak(value) && Trim(value) == value && value.size() <= kMaxValueBytes;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
  std::optional<size_t> body = FindBody(text, section);
  if (!body) return std::nullopt;
  key = Trim(key);
  LineReader lines(text, *body);
  for (Line l; lines.Next(l) && l.parsed.kind != Kind::kHeader;)
    if (l.parsed.kind == Kind::kKey && EqualsNoCase(l.parsed.name, key)) return l.parsed.value;
  return std::nullopt;
}

KeyValues SectionValues(std::string_view text, std::string_view section) {
  KeyValues out;
  std::optional<size_t> body = FindBody(text, section);
  if (!body) return out;
  // A repeated key is unreachable (the first one counts), so it is listed once.
  NoCaseSet seen;
  LineReader lines(text, *body);
  for (Line l; lines.Next(l) && l.parsed.kind != Kind::kHeader;)
    if (l.parsed.kind == Kind::kKey && seen.insert(l.parsed.name).second)
      out.emplace_back(l.parsed.name, CutValue(l.parsed.value));
  return out;
}

}  // namespace extscan::ini

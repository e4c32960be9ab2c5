// Reading and editing INI text in memory. A line is a header ("[name]", any
// text after the first "]" ignored), a key line ("name=value"), a comment
// (";" or "#"), blank, or junk; lines before the first header belong to no
// section. Edits splice the few changed lines into the untouched bytes.
#include "ini/IniText.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "text/AsciiCase.h"

namespace extscan::ini {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t kNone = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Hash and equality of names that ignore ASCII letter case, for lookups by
// view into the file's bytes without a lower-cased copy of each name.
struct NoCaseHash {
  size_t operator()(std::string_view s) const {
    size_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return h;
  }
};
struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};
template <typename Value>
using NoCaseMap = std::unordered_map<std::string_view, Value, NoCaseHash, NoCaseEqual>;
using NoCaseSet = std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual>;

enum class Kind { kBlank, kOther, kHeader, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;   // section name for a header, key name for a key line
  std::string_view value;  // key lines only, blanks trimmed
};

Parsed Classify(std::string_view content) {
  std::string_view t = Trim(content);
  if (t.empty()) return {Kind::kBlank, {}, {}};
  if (t.front() == ';' || t.front() == '#') return {};
  if (t.front() == '[') {
    // "[name]" with blanks allowed around the name and the brackets; text
    // after the "]" (often a comment) is not part of the name. A "[" line
    // without a "]" is junk, not a header: it does not end the section.
    size_t close = t.find(']');
    if (close == kNone) return {};
    return {Kind::kHeader, Trim(t.substr(1, close - 1)), {}};
  }
  size_t eq = t.find('=');
  if (eq == kNone) return {};
  return {Kind::kKey, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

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
    line.parsed = Classify(content);
    return true;
  }
  // Only headers, for finding a section: other lines are not classified.
  bool NextHeader(Line& line) {
    for (std::string_view content; NextContent(line, content);) {
      size_t first = content.find_first_not_of(" \t");
      if (first == kNone || content[first] != '[') continue;
      line.parsed = Classify(content);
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
    content = text_.substr(pos_, end - pos_);
    if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    if (pos_ == 0 && content.substr(0, kBom.size()) == kBom) content.remove_prefix(kBom.size());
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

// What must follow the line that ends at this offset before another line can
// be added after it: nothing, or the rest of a CR LF. Only the last line of a
// text can lack its line break.
std::string_view MissingEnding(std::string_view text, size_t lineEnd) {
  if (lineEnd == 0 || text[lineEnd - 1] == '\n') return {};
  return text[lineEnd - 1] == '\r' ? "\n" : "\r\n";
}

// Before a section added at the end: a text holding nothing but a BOM needs
// no line break before the header.
std::string_view EndingBeforeNewSection(std::string_view text) {
  return text == kBom ? std::string_view{} : MissingEnding(text, text.size());
}

void AppendKeyLine(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).append("=").append(value).append("\r\n");
}

void AppendHeader(std::string& out, std::string_view section) {
  out.append("[").append(section).append("]\r\n");
}

// Whether a line written for this key reads back as that key, so that a
// later write of the same key finds it. Not so for a key holding "=", one
// that starts with ";", "#" or "[", and the like.
bool ReadsBackAsKey(std::string_view key, std::string_view value, std::string& scratch) {
  scratch.clear();
  AppendKeyLine(scratch, key, value);
  Parsed p = Classify(Trim(std::string_view(scratch).substr(0, scratch.size() - 2)));
  return p.kind == Kind::kKey && p.name == Trim(key);
}

std::string Sequentially(std::string_view text, std::string_view section, const KeyValues& values) {
  std::string out(text);
  for (const auto& [key, value] : values) out = WithKey(out, section, key, value);
  return out;
}

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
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

std::string WithKey(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value) {
  std::string out;
  std::optional<size_t> body = FindBody(text, section);
  if (!body) {
    std::string_view ending = EndingBeforeNewSection(text);
    out.reserve(text.size() + ending.size() + section.size() + key.size() + value.size() + 7);
    out.append(text).append(ending);
    AppendHeader(out, section);
    AppendKeyLine(out, key, value);
    return out;
  }
  // Where the key goes: over its first line, or after the section's last line
  // that is not blank, so blank lines before the next header stay there.
  size_t from = *body;
  size_t to = *body;
  std::string_view trimmedKey = Trim(key);
  LineReader lines(text, *body);
  for (Line l; lines.Next(l) && l.parsed.kind != Kind::kHeader;) {
    if (l.parsed.kind == Kind::kKey && EqualsNoCase(l.parsed.name, trimmedKey)) {
      from = l.begin;
      to = l.end;
      break;
    }
    if (l.parsed.kind != Kind::kBlank) from = to = l.end;
  }
  std::string_view ending = from == to ? MissingEnding(text, from) : std::string_view{};
  out.reserve(text.size() + ending.size() + key.size() + value.size() + 3);
  out.append(text.substr(0, from)).append(ending);
  AppendKeyLine(out, key, value);
  out.append(text.substr(to));
  return out;
}

std::string WithKeys(std::string_view text, std::string_view section, const KeyValues& values) {
  // One slot per distinct key: the first write of a key fixes its place, the
  // last one its spelling and value, exactly as writes one after the other.
  struct Slot {
    std::string_view key, value;
    size_t begin = kNone, end = kNone;  // the line it replaces, if any
  };
  std::vector<Slot> slots;
  slots.reserve(values.size());
  NoCaseMap<size_t> byName;
  byName.reserve(values.size());
  std::string scratch;
  size_t added = 0;
  for (const auto& [key, value] : values) {
    // A line that would not read back as its key makes later writes see a
    // different file; only writing one after the other gives that exactly.
    if (!ReadsBackAsKey(key, value, scratch)) return Sequentially(text, section, values);
    auto [it, isNew] = byName.try_emplace(Trim(key), slots.size());
    if (isNew) {
      slots.push_back({key, value});
    } else {
      slots[it->second].key = key;
      slots[it->second].value = value;
    }
    added += key.size() + value.size() + 3;
  }

  std::string out;
  std::optional<size_t> body = FindBody(text, section);
  if (!body) {
    if (!SectionReadsBack(section)) return Sequentially(text, section, values);
    std::string_view ending = EndingBeforeNewSection(text);
    out.reserve(text.size() + ending.size() + section.size() + 4 + added);
    out.append(text).append(ending);
    AppendHeader(out, section);
    for (const Slot& s : slots) AppendKeyLine(out, s.key, s.value);
    return out;
  }

  std::vector<size_t> replaced;  // slots with a line in the section, in file order
  size_t insertAt = *body;       // after the section's last line that is not blank
  LineReader lines(text, *body);
  for (Line l; lines.Next(l) && l.parsed.kind != Kind::kHeader;) {
    if (l.parsed.kind == Kind::kKey) {
      auto it = byName.find(l.parsed.name);
      if (it != byName.end() && slots[it->second].begin == kNone) {
        slots[it->second].begin = l.begin;
        slots[it->second].end = l.end;
        replaced.push_back(it->second);
      }
    }
    if (l.parsed.kind != Kind::kBlank) insertAt = l.end;
  }

  out.reserve(text.size() + added + 2);
  size_t pos = 0;
  for (size_t i : replaced) {
    out.append(text.substr(pos, slots[i].begin - pos));
    AppendKeyLine(out, slots[i].key, slots[i].value);
    pos = slots[i].end;
  }
  if (replaced.size() < slots.size()) {
    out.append(text.substr(pos, insertAt - pos));
    pos = insertAt;
    // A replaced last line already ends in CR LF.
    if (replaced.empty() || slots[replaced.back()].end != insertAt)
      out.append(MissingEnding(text, insertAt));
    for (const Slot& s : slots)
      if (s.begin == kNone) AppendKeyLine(out, s.key, s.value);
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace extscan::ini

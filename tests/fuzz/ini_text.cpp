// The INI text: any bytes read as a file. Reading a key and a section never
// fails; a key written into the text reads back as itself, and every other
// line of the text stays byte-identical and in order.
//
// Input: three lines (section, key, value) for the write, then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ini/IniIndex.h"

namespace {

using namespace extscan::ini;

std::string_view TakeLine(std::string_view& in) {
  const size_t end = in.find('\n');
  const std::string_view line = in.substr(0, end);
  in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
  return line;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t len = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, len));
    text.remove_prefix(len);
  }
  return lines;
}

// The line without its line break.
std::string_view Bare(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A section name the file can hold and give back as itself.
bool StorableSection(std::string_view s) {
  if (s.empty() || Trim(s) != s || HasLineBreak(s)) return false;
  if (s.find('\0') != std::string_view::npos) return false;
  return s.find(']') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string_view section = TakeLine(in);
  const std::string_view key = TakeLine(in);
  const std::string_view value = TakeLine(in);
  const std::string_view text = in;

  (void)FindValue(text, section, key);
  (void)SectionValues(text, section);
  // The cut keeps a prefix of at most kMaxValueBytes and gives up no more
  // than the three bytes of a character it would split.
  const std::string_view cut = CutValue(text);
  if (cut.data() != text.data() || cut.size() > kMaxValueBytes) std::abort();
  if (text.size() >= kMaxValueBytes && cut.size() + 3 < kMaxValueBytes) std::abort();
  if (text.size() <= kMaxValueBytes && cut.size() != text.size()) std::abort();
  (void)ParseInteger(key);

  // Writes one after the other into one indexed text, the index kept up to
  // date by each, give what each write into a text indexed afresh gives, and
  // the kept index finds what a pass over the text finds; for any section,
  // key and value.
  {
    struct TWrite {
      std::string_view section, key, value;
    };
    const TWrite writes[] = {
        {section, key, value}, {section, "k2", value}, {"N", key, "v"}, {section, key, "again"}};
    TIniText kept{std::string(text)};
    std::string fresh(text);
    for (const TWrite& w : writes) {
      kept.Write(w.section, w.key, w.value);
      fresh = WithKey(fresh, w.section, w.key, w.value);
      if (kept.Text() != fresh) std::abort();
      const std::optional<std::string_view> a = kept.Find(w.section, w.key);
      const std::optional<std::string_view> b = FindValue(fresh, w.section, w.key);
      if (a.has_value() != b.has_value() || (a && *a != *b)) std::abort();
    }
  }

  // What TIniFile lets through for a key and a value is what reads back.
  if (!StorableSection(section) || !KeyReadsBack(key) || !ValueReadsBack(value)) return 0;

  const std::string written = WithKey(text, section, key, value);
  const std::optional<std::string_view> back = FindValue(written, section, key);
  if (!back || *back != value) std::abort();

  // Every line of the old text but the key's own comes back unchanged and in
  // order (a last line without a line break may have gained one); what
  // changed is one stretch in between: the key's line replaced, or the key
  // (and its section) added.
  const std::vector<std::string_view> before = Lines(text);
  const std::vector<std::string_view> after = Lines(written);
  const size_t n = before.size(), m = after.size();
  auto same = [&](size_t i, size_t j) {
    return before[i] == after[j] ||
           (i + 1 == n && before[i].back() != '\n' && Bare(after[j]) == before[i]);
  };
  size_t p = 0;
  while (p < n && p < m && same(p, p)) ++p;
  size_t q = 0;
  while (q < n - p && q < m - p && same(n - 1 - q, m - 1 - q)) ++q;
  if (n - p - q > 1 || m - p - q > 3) std::abort();
  return 0;
}

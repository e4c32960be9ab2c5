// The indexed text (TIniText) against the plain edit it replaces: one pass
// over the whole text per write, finding the section, then the key or the
// section's last line that is not blank. Over odd texts and sequences of
// writes, fixed and random, the two must give the same bytes after every
// write, and the index must find what a pass over the text finds.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini/IniFileFixture.h"
#include "ini/IniIndex.h"

namespace extscan::test {
namespace {

using namespace extscan::ini;
using namespace std::string_literals;

// ---- The reference: one pass over the text per write ----------------------

struct TRefLine {
  size_t begin, end;
  ParsedLine parsed;
};

std::vector<TRefLine> RefLines(std::string_view text) {
  std::vector<TRefLine> lines;
  for (size_t pos = 0; pos < text.size();) {
    const size_t nl = text.find('\n', pos);
    const size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    lines.push_back({pos, end, ParseLine(LineContent(text.substr(pos, end - pos), pos == 0))});
    pos = end;
  }
  return lines;
}

std::string_view RefMissingEnding(std::string_view text, size_t lineEnd) {
  if (lineEnd == 0 || text[lineEnd - 1] == '\n') return {};
  return text[lineEnd - 1] == '\r' ? "\n" : "\r\n";
}

std::string RefWithKey(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value) {
  const std::string keyLine = std::string(key) + "=" + std::string(value) + "\r\n";
  const std::vector<TRefLine> lines = RefLines(text);
  size_t header = 0;
  while (header < lines.size() && !(lines[header].parsed.kind == LineKind::kHeader &&
                                    EqualsNoCase(lines[header].parsed.name, Trim(section))))
    ++header;
  if (header == lines.size()) {
    const std::string_view ending =
        text == kBom ? std::string_view() : RefMissingEnding(text, text.size());
    return std::string(text) + std::string(ending) + "[" + std::string(section) + "]\r\n" +
           keyLine;
  }
  size_t from = lines[header].end, to = from;
  for (size_t i = header + 1; i < lines.size() && lines[i].parsed.kind != LineKind::kHeader;
       ++i) {
    if (lines[i].parsed.kind == LineKind::kKey && EqualsNoCase(lines[i].parsed.name, Trim(key))) {
      from = lines[i].begin;
      to = lines[i].end;
      break;
    }
    if (lines[i].parsed.kind != LineKind::kBlank) from = to = lines[i].end;
  }
  const std::string_view ending = from == to ? RefMissingEnding(text, from) : std::string_view();
  return std::string(text.substr(0, from)) + std::string(ending) + keyLine +
         std::string(text.substr(to));
}

std::optional<std::string> Found(std::optional<std::string_view> v) {
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

struct TWrite {
  std::string section, key, value;
};

// Odd texts: every kind of line the rules know, in the places that matter.
const std::vector<std::pair<const char*, std::string>> kTexts = {
    {"odd lines of every kind", kOddIni},
    {"LF line ends", kLfIni},
    {"BOM", kBomIni},
    {"empty", ""},
    {"only a BOM", "\xEF\xBB\xBF"},
    {"BOM, then blanks without a line end", "\xEF\xBB\xBF  "},
    {"BOM before a key outside any section", "\xEF\xBB\xBFk=0\r\n[S]\r\nk=1\r\n"},
    {"duplicate sections", "[A]\r\nx=1\r\n[B]\r\ny=1\r\n[a]\r\nx=2\r\nz=3\r\n[ A ]\r\nw=4"},
    {"keys differing in case", "[S]\r\nKey=1\r\nkey=2\r\n\r\nKEY=3\r\n"},
    {"header without line end", "[S]"},
    {"header ending in CR only", "[S]\r"},
    {"key ending in CR only", "[S]\r\nk=1\r"},
    {"blank lines around sections", "\r\n[A]\r\n\r\n \t\r\n[B]\r\n\r\n\t\r\n"},
    {"lines without =", "[S]\r\njunk\r\n[unclosed\r\nmore junk"},
    {"comments at the ends", "[S]\r\n; first\r\nk=1\r\n# last\r\n\r\n[T]\r\n;only\r\n"},
    {"header with text after it", "  [ S ] ; note\r\nk = 1 \r\n[T]x\r\n"},
    {"nameless key and NUL bytes", "[S]\r\n=v\r\nk\0=1\r\n[N\0]\r\n"s},
    {"mixed line ends, no final one", "[S]\nk=1\r\n\n[T]\r\nj=2\n\nlast"},
};

// Writes over those texts: existing and new sections and keys in other
// letter cases and with blanks, empty names and values, and keys and sections
// that do not read back as themselves (a key holding "=", one making a
// comment or a header, a name holding "]", line breaks).
const std::vector<TWrite> kWrites = {
    {"S", "k", "1"},
    {"s", "K", "2"},
    {"A", "x", "9"},
    {"a", "new", "n"},
    {"B", "y", ""},
    {"New", "a", "1"},
    {"new", "A", "2"},
    {"General", "dup", "x"},
    {"general", "Name", "v"},
    {"Second Section", "last", "L"},
    {"second section", "added", "1"},
    {"Noted", "k", "2"},
    {"First", "B", "2"},
    {"T", "j", "3"},
    {"", "k", "e"},
    {"EXTLIB", ".txt", "ASCII"},
    {"extlib", ".TXT", "Binary"},
    {" S ", "k", "trimmed section"},
    {"S", " k ", "trimmed key"},
    {"S", "", "nameless"},
    {"S", "a=b", "1"},
    {"S", "a", "after a=b"},
    {"S", ";c", "2"},
    {"S", "[x]", "3"},
    {"S", "y", "after [x]"},
    {"x", "q", "in [x]"},
    {"Odd]Name", "k", "1"},
    {"Odd]Name", "k", "2"},
    {"Odd", "m", "3"},
    {"S", "k", "a\nb"},
    {"S", "z", "after the split"},
    {"L\r\nM", "k", "1"},
    {"M", "k", "2"},
};

// Checks the index against the reference after every write of the sequence.
void ExpectSameAsReference(const std::string& text, const std::vector<TWrite>& writes) {
  TIniText indexed(text);
  std::string reference = text;
  EXPECT_EQ(indexed.Text(), reference);
  for (size_t i = 0; i < writes.size(); ++i) {
    const TWrite& w = writes[i];
    SCOPED_TRACE("write " + std::to_string(i) + ": [" + w.section + "] " + w.key + "=" + w.value);
    indexed.Write(w.section, w.key, w.value);
    reference = RefWithKey(reference, w.section, w.key, w.value);
    ASSERT_EQ(indexed.Text(), reference);
    ASSERT_EQ(indexed.Size(), reference.size());
    for (const TWrite& probe : {w, writes[i / 2], TWrite{"S", "K", ""}, TWrite{"a", "X", ""}})
      ASSERT_EQ(Found(indexed.Find(probe.section, probe.key)),
                Found(FindValue(reference, probe.section, probe.key)))
          << "[" << probe.section << "] " << probe.key;
  }
  // WithKeys, the batch of one section, is the same edit.
  KeyValues batch;
  for (const TWrite& w : writes) batch.emplace_back(w.key, w.value);
  std::string sequential = text;
  for (const auto& [key, value] : batch) sequential = RefWithKey(sequential, "S", key, value);
  EXPECT_EQ(WithKeys(text, "S", batch), sequential);
}

TEST(IniIndexTest, FixedWritesGiveThePlainEditsBytes) {
  for (const auto& [what, text] : kTexts) {
    SCOPED_TRACE(what);
    ExpectSameAsReference(text, kWrites);
    // Each write alone, into the untouched text.
    for (const TWrite& w : kWrites)
      EXPECT_EQ(WithKey(text, w.section, w.key, w.value),
                RefWithKey(text, w.section, w.key, w.value))
          << "[" << w.section << "] " << w.key;
  }
}

// Random sequences from a small set of names, so that sections and keys are
// hit again and again in all their spellings.
TEST(IniIndexTest, RandomWritesGiveThePlainEditsBytes) {
  const std::vector<std::string> sections = {"S",  "s",       "A",  "a",   "B",   "New",
                                             "T",  "general", "x",  " S ", "Odd]", "",
                                             "[", "Second Section"};
  const std::vector<std::string> keys = {"k", "K",  "x",  "X",   "y",  "new", "NEW", "dup",
                                         "",  " k", "a=b", ";c", "[x]", "#h", "name", "last"};
  const std::vector<std::string> values = {"1", "", "two words", " padded ", "a=b", "x\r\ny"};
  std::mt19937 rng(2027);
  const auto pick = [&rng](const std::vector<std::string>& from) -> const std::string& {
    return from[rng() % from.size()];
  };
  for (const auto& [what, text] : kTexts) {
    SCOPED_TRACE(what);
    for (int round = 0; round < 4; ++round) {
      std::vector<TWrite> writes;
      for (int i = 0; i < 150; ++i) {
        // Line breaks are rare: most sequences keep the index as it grows.
        const std::string& value = pick(values);
        const bool split = value.find('\n') != std::string::npos;
        writes.push_back({pick(sections), pick(keys), split && rng() % 8 != 0 ? "v" : value});
      }
      ExpectSameAsReference(text, writes);
    }
  }
}

// A library of many keys: the index stays right as it grows, and a write's
// bytes do not depend on how many keys came before.
TEST(IniIndexTest, BigLibrary) {
  std::string text = "[GENERAL]\r\nLASTFIND=/data\r\n[EXTLIB]\r\n";
  for (int i = 0; i < 3000; ++i) text += ".e" + std::to_string(i) + "=ASCII\r\n";
  text += "\r\n[OTHER]\r\nk=1";
  std::vector<TWrite> writes;
  std::mt19937 rng(7);
  for (int i = 0; i < 400; ++i)
    writes.push_back({"EXTLIB", (rng() % 2 ? ".E" : ".e") + std::to_string(rng() % 4500),
                      i % 3 ? "Binary" : ""});
  ExpectSameAsReference(text, writes);
}

}  // namespace
}  // namespace extscan::test

// How a write edits an INI text: TIniText holds the text as its lines with an
// index of where each write goes, so that a write costs about the length of
// the line it writes, whatever the size of the text. WithKey and WithKeys
// are its edits of a text given whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ini/IniText.h"

namespace extscan::ini {

// An INI text and the index of its first section of every name: where its
// header is, its first key line of every name, and its last line that is not
// blank (where a new key goes). A write of key=value replaces the key's first
// line, or adds the key after the section's last line that is not blank, or
// adds the section at the end; written lines end in CR LF; every other line
// stays as it was. Text() is the text after the writes.
//
// Any section, key and value can be written; a line that reads back as
// something else than the key written (a key holding "=", a key reading as
// a header, a line break) is indexed as what it reads as. The index holds
// views into the lines, so a TIniText stays where it was made. The writes
// are kept too, so that they can be made again on another text (Replay).
class TIniText {
 public:
  explicit TIniText(std::string text);
  TIniText(const TIniText&) = delete;
  TIniText& operator=(const TIniText&) = delete;

  void Write(std::string_view section, std::string_view key, std::string_view value);
  // What FindValue gives for the text as it is now: the value of the first
  // key of that name in the first section of that name, uncut.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  std::string Text() const;
  size_t Size() const { return size_; }

  // How many writes were made, and the same writes from the from-th on made
  // again on another text.
  size_t Writes() const { return writes_.size(); }
  void Replay(TIniText& onto, size_t from) const;

 private:
  static constexpr uint32_t kNil = UINT32_MAX;
  struct Line {
    std::string_view bytes;  // with its line ending, if it has one
    uint32_t next = kNil;
  };
  struct Section {
    uint32_t id;         // the section's part of the key table's keys
    uint32_t lastSolid;  // the last line that is not blank, the header if none
  };
  // The first key line of every name in every indexed section: an open
  // table (no allocation per key), names compared without ASCII case.
  struct KeySlot {
    std::string_view name;
    uint32_t section = 0;
    uint32_t line = kNil;  // kNil: the slot is free
  };
  struct Written {
    std::string_view section, line;  // the line as written, "key=value" CR LF
    size_t keyLength;
  };

  void Build();
  ParsedLine Parse(uint32_t line) const;
  // Files a line added at the end of the text, as Build files every line.
  void TakeLast(uint32_t line);
  uint32_t NewLine(std::string_view bytes);
  void Append(uint32_t line);
  void InsertAfter(uint32_t at, uint32_t line);
  // Gives a line that would end the text without a line break its CR LF (or
  // the LF after its CR), before another line follows it.
  void EndLine(uint32_t line);
  // The bytes of the pieces, one after the other, kept for the text's life.
  std::string_view Keep(std::initializer_list<std::string_view> pieces);
  size_t KeySlotOf(uint32_t section, std::string_view name) const;
  // Files the key line unless its section has a key of that name already.
  void AddKey(uint32_t section, std::string_view name, uint32_t line);

  std::string base_;  // the text this was made from, or made anew from
  std::vector<std::unique_ptr<char[]>> chunks_;  // the bytes of what was written since
  char* free_ = nullptr;
  size_t left_ = 0;
  std::vector<Line> lines_;
  uint32_t head_ = kNil, tail_ = kNil;
  size_t size_ = 0;
  std::unordered_map<std::string_view, Section, NoCaseHash, NoCaseEqual> sections_;
  Section* last_ = nullptr;  // the indexed section the end of the text belongs to
  std::vector<KeySlot> keys_;
  size_t keyCount_ = 0;
  std::vector<Written> writes_;
};

// The text after writing key=value (TIniText's edit).
std::string WithKey(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value);

// The same as applying WithKey once per entry, in order, in time linear in
// the text and the entries.
std::string WithKeys(std::string_view text, std::string_view section, const KeyValues& values);

}  // namespace extscan::ini

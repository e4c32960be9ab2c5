// The lines of the text are a list in a vector (each line knows the next),
// with their bytes in the text it was made from or, once written, in chunks
// of their own; so a line is replaced or inserted without moving the rest.
// The index keeps, for the first section of every name, what a write needs:
// the first key line of every name (in one open table for all sections), and
// the last line that is not blank.
#include "ini/IniIndex.h"

#include <algorithm>
#include <cstring>

namespace extscan::ini {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

size_t KeyHash(uint32_t section, std::string_view name) {
  return NoCaseHash{}(name) ^ (section * 0x9E3779B97F4A7C15ull);
}

}  // namespace

TIniText::TIniText(std::string text) : base_(std::move(text)) { Build(); }

void TIniText::Build() {
  lines_.clear();
  sections_.clear();
  head_ = tail_ = kNil;
  size_ = 0;
  last_ = nullptr;
  const std::string_view text = base_;
  // Room for every line as a key at half load, so that the table is not
  // grown while the text is read.
  const size_t lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  size_t capacity = 16;
  while (capacity < 2 * lineCount) capacity *= 2;
  keys_.assign(capacity, KeySlot{});
  keyCount_ = 0;
  // Room for half as many lines again, so that lines written later seldom
  // move the list.
  lines_.reserve(lineCount + lineCount / 2);
  for (size_t pos = 0; pos < text.size();) {
    const size_t nl = text.find('\n', pos);
    const size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    lines_.push_back({text.substr(pos, end - pos)});
    const uint32_t line = static_cast<uint32_t>(lines_.size() - 1);
    Append(line);
    TakeLast(line);
    pos = end;
  }
}

ParsedLine TIniText::Parse(uint32_t line) const {
  return ParseLine(LineContent(lines_[line].bytes, line == head_));
}

size_t TIniText::KeySlotOf(uint32_t section, std::string_view name) const {
  const size_t mask = keys_.size() - 1;
  for (size_t at = KeyHash(section, name) & mask;; at = (at + 1) & mask) {
    const KeySlot& slot = keys_[at];
    if (slot.line == kNil || (slot.section == section && EqualsNoCase(slot.name, name))) return at;
  }
}

void TIniText::AddKey(uint32_t section, std::string_view name, uint32_t line) {
  if (2 * (keyCount_ + 1) > keys_.size()) {
    std::vector<KeySlot> old(keys_.size() * 2);
    old.swap(keys_);
    for (const KeySlot& slot : old)
      if (slot.line != kNil) keys_[KeySlotOf(slot.section, slot.name)] = slot;
  }
  KeySlot& slot = keys_[KeySlotOf(section, name)];
  if (slot.line != kNil) return;  // the first line of the name counts
  slot = {name, section, line};
  ++keyCount_;
}

void TIniText::TakeLast(uint32_t line) {
  const ParsedLine parsed = Parse(line);
  switch (parsed.kind) {
    case LineKind::kHeader: {
      // A later section of a name already indexed gets no writes.
      const uint32_t id = static_cast<uint32_t>(sections_.size());
      auto [it, isNew] = sections_.try_emplace(parsed.name, Section{id, line});
      last_ = isNew ? &it->second : nullptr;
      break;
    }
    case LineKind::kKey:
      if (last_) {
        AddKey(last_->id, parsed.name, line);
        last_->lastSolid = line;
      }
      break;
    case LineKind::kOther:
      if (last_) last_->lastSolid = line;
      break;
    case LineKind::kBlank:
      break;
  }
}

std::string_view TIniText::Keep(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (size > left_) {
    const size_t bytes = std::max(size, kChunkBytes);
    chunks_.push_back(std::make_unique<char[]>(bytes));
    free_ = chunks_.back().get();
    left_ = bytes;
  }
  char* const start = free_;
  for (const std::string_view piece : pieces) {
    if (!piece.empty()) std::memcpy(free_, piece.data(), piece.size());
    free_ += piece.size();
  }
  left_ -= size;
  return {start, size};
}

uint32_t TIniText::NewLine(std::string_view bytes) {
  lines_.push_back({bytes});
  return static_cast<uint32_t>(lines_.size() - 1);
}

void TIniText::Append(uint32_t line) {
  if (tail_ == kNil)
    head_ = line;
  else
    lines_[tail_].next = line;
  tail_ = line;
  size_ += lines_[line].bytes.size();
}

void TIniText::InsertAfter(uint32_t at, uint32_t line) {
  lines_[line].next = lines_[at].next;
  lines_[at].next = line;
  if (tail_ == at) tail_ = line;
  size_ += lines_[line].bytes.size();
}

void TIniText::EndLine(uint32_t line) {
  // Only the last line of a text can lack its line break.
  const std::string_view bytes = lines_[line].bytes;
  if (bytes.empty() || bytes.back() == '\n') return;
  const std::string_view ended = Keep({bytes, bytes.back() == '\r' ? "\n" : "\r\n"});
  size_ += ended.size() - bytes.size();
  lines_[line].bytes = ended;
}

void TIniText::Write(std::string_view section, std::string_view key, std::string_view value) {
  // Kept for Replay: the section once for a run of writes into it.
  if (writes_.empty() || writes_.back().section != section) section = Keep({section});
  else section = writes_.back().section;
  const std::string_view line = Keep({key, "=", value, "\r\n"});
  writes_.push_back({section, line, key.size()});

  // A line break splits what is written into lines of their own: the index
  // is then made anew from the text (TIniFile refuses such writes).
  const bool split = HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value);
  const auto rebuild = [this] {
    std::string text = Text();
    base_ = std::move(text);
    Build();
  };

  const auto found = sections_.find(Trim(section));
  if (found == sections_.end()) {
    // The section at the end: after a line break, unless the text is nothing
    // but a byte-order mark.
    if (tail_ != kNil && !(head_ == tail_ && lines_[tail_].bytes == kBom)) EndLine(tail_);
    const uint32_t headerLine = NewLine(Keep({"[", section, "]\r\n"}));
    const uint32_t keyLine = NewLine(line);
    Append(headerLine);
    Append(keyLine);
    if (split) return rebuild();
    TakeLast(headerLine);
    TakeLast(keyLine);
    return;
  }

  Section& s = found->second;
  if (const KeySlot& slot = keys_[KeySlotOf(s.id, Trim(key))]; slot.line != kNil) {
    // The key's first line, replaced: it reads as the same name again.
    size_ = size_ - lines_[slot.line].bytes.size() + line.size();
    lines_[slot.line].bytes = line;
    if (split) rebuild();
    return;
  }

  // A new key after the section's last line that is not blank, so blank
  // lines before the next header stay there.
  EndLine(s.lastSolid);
  const uint32_t added = NewLine(line);
  InsertAfter(s.lastSolid, added);
  if (split) return rebuild();
  const ParsedLine parsed = Parse(added);
  switch (parsed.kind) {
    case LineKind::kKey:
      // Every key line of the section comes before it: it is the first of
      // its name only if the name is new.
      AddKey(s.id, parsed.name, added);
      s.lastSolid = added;
      break;
    case LineKind::kOther:  // a key beginning with ";" or "#" makes a comment
      s.lastSolid = added;
      break;
    case LineKind::kHeader:  // one beginning with "[" and holding "]": a section begins
      rebuild();
      break;
    case LineKind::kBlank:
      break;
  }
}

std::optional<std::string_view> TIniText::Find(std::string_view section,
                                               std::string_view key) const {
  const auto found = sections_.find(Trim(section));
  if (found == sections_.end()) return std::nullopt;
  const KeySlot& slot = keys_[KeySlotOf(found->second.id, Trim(key))];
  if (slot.line == kNil) return std::nullopt;
  return Parse(slot.line).value;
}

std::string TIniText::Text() const {
  std::string out;
  out.reserve(size_);
  for (uint32_t line = head_; line != kNil; line = lines_[line].next)
    out.append(lines_[line].bytes);
  return out;
}

void TIniText::Replay(TIniText& onto, size_t from) const {
  for (size_t i = from; i < writes_.size(); ++i) {
    const Written& w = writes_[i];
    const std::string_view value = w.line.substr(w.keyLength + 1, w.line.size() - w.keyLength - 3);
    onto.Write(w.section, w.line.substr(0, w.keyLength), value);
  }
}

std::string WithKey(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value) {
  TIniText edited{std::string(text)};
  edited.Write(section, key, value);
  return edited.Text();
}

std::string WithKeys(std::string_view text, std::string_view section, const KeyValues& values) {
  TIniText edited{std::string(text)};
  for (const auto& [key, value] : values) edited.Write(section, key, value);
  return edited.Text();
}

}  // namespace extscan::ini

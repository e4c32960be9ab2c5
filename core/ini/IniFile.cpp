// TIniFile on top of the text rules (IniText), the text's edits (IniIndex)
// and the safe file rewrite (FileRewrite). Every call reads the whole file
// fresh; a write builds the complete new content in memory from one parse and
// stores it in one go. Gathered writes (GatherWrites) keep the text with its
// index between writes and store it once, at Flush().
#include "ini/IniFile.h"

#include <string.h>

#include <optional>

#include "ini/FileRewrite.h"
#include "ini/IniIndex.h"

namespace extscan {

namespace {

std::string LoadForReading(const std::string& path) {
  // Reading never fails: any problem reads as an empty (absent) file.
  std::string text;
  (void)ini::ReadFile(path, text);
  return text;
}

}  // namespace

EIniWriteError::EIniWriteError(const std::string& path, int error)
    : std::runtime_error("Unable to write to " + path), error_(error) {}

std::string EIniWriteError::ReasonText() const {
  if (error_ == 0) return std::string();
  char buffer[256];
  return strerror_r(error_, buffer, sizeof buffer);  // the GNU form: returns the text
}

EIniWriteError::EIniWriteError(const std::string& path, std::string_view reason)
    : std::runtime_error("Unable to write to " + path + ": " + std::string(reason)) {}

EIniLineBreakError::EIniLineBreakError(const std::string& path)
    : EIniWriteError(path, "a line break cannot be stored in a section name, key or value") {}

EIniKeyError::EIniKeyError(const std::string& path)
    : EIniWriteError(path,
                     "a section name holding \"]\", a key holding \"=\" or beginning with \";\", "
                     "\"#\" or \"[\", or either with a blank at either end cannot be stored") {}

bool IniKeyReadsBack(std::string_view key) { return ini::KeyReadsBack(key); }

bool IniSectionReadsBack(std::string_view section) { return ini::SectionReadsBack(section); }

bool IniValueReadsBack(std::string_view value) { return ini::ValueReadsBack(value); }

struct TIniFile::TGathered {
  std::string Written;                  // the file's bytes after the last write that reached it
  std::unique_ptr<ini::TIniText> Text;  // those bytes and the writes since; none before the first
  size_t Stored = 0;                    // how many of Text's writes are in the file
};

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

TIniFile::~TIniFile() {
  try {
    Flush();
  } catch (...) {
  }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
  if (HasPendingWrites()) {
    std::optional<std::string_view> value = gathered_->Text->Find(section, key);
    return std::string(value ? ini::CutValue(*value) : def);
  }
  std::string text = LoadForReading(path_);
  std::optional<std::string_view> value = ini::FindValue(text, section, key);
  return std::string(value ? ini::CutValue(*value) : def);
}

int64_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int64_t def) const {
  // A sentinel default cannot tell "absent" from a stored value equal to it,
  // so parse the raw string instead.
  std::optional<int64_t> v = ini::ParseInteger(ReadString(section, key, ""));
  return v ? *v : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  std::optional<int64_t> v = ini::ParseInteger(ReadString(section, key, ""));
  return v ? *v != 0 : def;
}

std::vector<std::string> TIniFile::ReadSectionKeys(std::string_view section) const {
  std::vector<std::string> keys;
  for (auto& [key, value] : ReadSectionValues(section)) keys.push_back(std::move(key));
  return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    std::string_view section) const {
  if (HasPendingWrites()) return ini::SectionValues(gathered_->Text->Text(), section);
  return ini::SectionValues(LoadForReading(path_), section);
}

template <typename Edit>
void TIniFile::Rewrite(Edit&& edit) {
  const bool durable = !deferSync_ && !gathered_;
  ini::RewriteFile(ini::Absolute(path_), edit, durable);
  // A failed write changed nothing, so it leaves nothing to flush.
  if (!durable) unsynced_ = true;
}

void TIniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!gathered_) {
    Rewrite([&](std::string_view text) { return ini::WithKey(text, section, key, value); });
    return;
  }
  TGathered& g = *gathered_;
  if (g.Text) {
    g.Text->Write(section, key, value);
    return;
  }
  // The first write reaches the file; its text stays, with its index.
  std::unique_ptr<ini::TIniText> text;
  std::string written;
  Rewrite([&](std::string_view old) {
    text = std::make_unique<ini::TIniText>(std::string(old));
    text->Write(section, key, value);
    written = text->Text();
    return written;
  });
  g.Stored = text->Writes();
  g.Text = std::move(text);
  g.Written = std::move(written);
}

void TIniFile::GatherWrites() {
  if (!gathered_) gathered_ = std::make_unique<TGathered>();
}

bool TIniFile::HasPendingWrites() const {
  return gathered_ && gathered_->Text && gathered_->Text->Writes() > gathered_->Stored;
}

void TIniFile::Flush() {
  if (!HasPendingWrites()) return;
  TGathered& g = *gathered_;
  std::unique_ptr<ini::TIniText> fresh;
  std::string written;
  try {
    Rewrite([&](std::string_view old) {
      if (old == g.Written) {
        written = g.Text->Text();
      } else {
        // Changed since the last write: the writes go into the file as it is.
        fresh = std::make_unique<ini::TIniText>(std::string(old));
        g.Text->Replay(*fresh, g.Stored);
        written = fresh->Text();
      }
      return written;
    });
  } catch (...) {
    g.Text.reset();
    g.Written.clear();
    g.Stored = 0;
    throw;
  }
  if (fresh) g.Text = std::move(fresh);
  g.Stored = g.Text->Writes();
  g.Written = std::move(written);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (ini::HasLineBreak(section) || ini::HasLineBreak(key) || ini::HasLineBreak(value))
    throw EIniLineBreakError(ini::Absolute(path_));
  if (!ini::KeyReadsBack(key) || !ini::SectionReadsBack(section))
    throw EIniKeyError(ini::Absolute(path_));
  Write(section, key, value);
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteStrings(std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
  if (values.empty()) return;
  bool lineBreak = ini::HasLineBreak(section);
  for (const auto& [key, value] : values)
    lineBreak = lineBreak || ini::HasLineBreak(key) || ini::HasLineBreak(value);
  if (lineBreak) throw EIniLineBreakError(ini::Absolute(path_));
  bool readsBack = ini::SectionReadsBack(section);
  for (const auto& entry : values) readsBack = readsBack && ini::KeyReadsBack(entry.first);
  if (!readsBack) throw EIniKeyError(ini::Absolute(path_));
  if (gathered_) {
    for (const auto& [key, value] : values) Write(section, key, value);
    return;
  }
  Rewrite([&](std::string_view text) { return ini::WithKeys(text, section, values); });
}

void TIniFile::Sync() {
  Flush();
  if (!unsynced_) return;
  ini::SyncFile(ini::Absolute(path_));
  unsynced_ = false;
}

}  // namespace extscan

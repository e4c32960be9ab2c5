#include "rules/ExtLibrary.h"

#include <unordered_map>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "text/AsciiCase.h"
#include "text/GroupKey.h"

namespace extscan {

bool IsLibraryKey(std::string_view ext) { return !ext.empty() && IniKeyReadsBack(ext); }

namespace {

bool IsAscii(std::string_view Text) {
  for (const char c : Text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

TLibraryMatch MatchLibrary(const THDsInfo& catalogue,
                           const std::vector<std::pair<std::string, std::string>>& section) {
  // The key a lookup of the extension itself finds (ASCII case aside) comes
  // first; else the first key of the extension's group (another letter case
  // or canonical form: ".ÄÖ" for ".äö").
  std::unordered_map<std::string, const std::string*> byKey, byGroup;
  byKey.reserve(section.size());
  for (const auto& [key, value] : section) {
    byKey.emplace(AsciiLower(key), &value);
    byGroup.emplace(GroupForm(key), &value);
  }

  TLibraryMatch match;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const std::string& ext = catalogue.Items(i)->Ext;
    if (ext.empty()) continue;
    // No key read from the file can equal such an extension; one that does
    // after trimming (".ab" for ".ab ") is another extension's.
    if (!IsLibraryKey(ext)) {
      match.Skipped.push_back(ext);
      continue;
    }
    const std::string* word = nullptr;
    if (const auto key = byKey.find(AsciiLower(ext)); key != byKey.end())
      word = key->second;
    else if (const auto group = byGroup.find(GroupForm(ext)); group != byGroup.end())
      word = group->second;
    if (!word || word->empty()) continue;
    match.Words.push_back({i, *word});
  }
  return match;
}

TLibraryMatch LoadExtLibrary(THDsInfo& catalogue, const TIniFile& settings) {
  TLibraryMatch match = MatchLibrary(catalogue, settings.ReadSectionValues(kExtLibSection));
  // Index is a position in this same catalogue, so its entries must not be moved between the match
  // and this loop.
  for (const TLibraryWord& w : match.Words) catalogue.Items(w.Index)->FileType = w.Word;
  return match;
}

const std::vector<std::string>& TLibraryGroups::KeysOf(const TIniFile& settings,
                                                       std::string_view ext) {
  if (!read_) {
    for (std::string& key : settings.ReadSectionKeys(kExtLibSection))
      if (IsLibraryKey(key)) byGroup_[GroupForm(key)].push_back(std::move(key));
    read_ = true;
  }
  static const std::vector<std::string> none;
  const auto found = byGroup_.find(GroupForm(ext));
  return found == byGroup_.end() ? none : found->second;
}

void TLibraryGroups::Stored(std::string_view ext) {
  if (!read_) return;  // read with the key when it is needed
  std::vector<std::string>& keys = byGroup_[GroupForm(ext)];
  for (const std::string& key : keys)
    if (AsciiLower(key) == AsciiLower(ext)) return;  // the key a write of ext finds
  keys.emplace_back(ext);
}

bool StoreLibraryWord(TIniFile& settings, std::string_view ext, std::string_view word,
                      TLibraryGroups* groups) {
  if (!IsLibraryKey(ext)) return false;
  // An ASCII extension's group is the keys a lookup of it finds (bar such
  // rarities as the Kelvin sign): one write. Another extension's word may
  // sit under a key of another case or canonical form: it goes under every
  // key of the group, so that whichever a later load finds holds it.
  if (IsAscii(ext)) {
    settings.WriteString(kExtLibSection, ext, word);
    if (groups) groups->Stored(ext);
    return true;
  }
  TLibraryGroups once;
  TLibraryGroups& known = groups ? *groups : once;
  const std::vector<std::string>& keys = known.KeysOf(settings, ext);
  if (keys.empty()) {
    settings.WriteString(kExtLibSection, ext, word);
    known.Stored(ext);
    return true;
  }
  std::vector<std::pair<std::string, std::string>> values;
  for (const std::string& key : keys) values.emplace_back(key, word);
  settings.WriteStrings(kExtLibSection, values);
  return true;
}

std::vector<std::string> SaveExtLibrary(const THDsInfo& catalogue, TIniFile& settings) {
  // The keys already stored, by group: a word goes under each key of its
  // extension's group, or under the extension itself when there is none.
  TLibraryGroups groups;
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> skipped;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const THExtInfo* entry = catalogue.Items(i);
    if (entry->Ext.empty() || entry->FileType.empty()) continue;
    if (!IsLibraryKey(entry->Ext)) {
      skipped.push_back(entry->Ext);
      continue;
    }
    const std::vector<std::string>& keys = groups.KeysOf(settings, entry->Ext);
    if (keys.empty()) {
      values.emplace_back(entry->Ext, entry->FileType);
      continue;
    }
    for (const std::string& key : keys) values.emplace_back(key, entry->FileType);
  }
  settings.WriteStrings(kExtLibSection, values);
  return skipped;
}

}  // namespace extscan

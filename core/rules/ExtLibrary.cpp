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
  for (const TLibraryWord& w : match.Words) catalogue.Items(w.Index)->FileType = w.Word;
  return match;
}

bool StoreLibraryWord(TIniFile& settings, std::string_view ext, std::string_view word) {
  if (!IsLibraryKey(ext)) return false;
  // An ASCII extension's group is the keys a lookup of it finds (bar such
  // rarities as the Kelvin sign): one write. Another extension's word may
  // sit under a key of another case or canonical form: it goes under every
  // key of the group, so that whichever a later load finds holds it.
  if (IsAscii(ext)) {
    settings.WriteString(kExtLibSection, ext, word);
    return true;
  }
  std::vector<std::pair<std::string, std::string>> values;
  for (std::string& key : settings.ReadSectionKeys(kExtLibSection))
    if (IsLibraryKey(key) && SameGroup(key, ext)) values.emplace_back(std::move(key), word);
  if (values.empty()) values.emplace_back(ext, word);
  settings.WriteStrings(kExtLibSection, values);
  return true;
}

std::vector<std::string> SaveExtLibrary(const THDsInfo& catalogue, TIniFile& settings) {
  // The keys already stored, by group: a word goes under each key of its
  // extension's group, or under the extension itself when there is none.
  std::unordered_map<std::string, std::vector<std::string>> keysOfGroup;
  for (std::string& key : settings.ReadSectionKeys(kExtLibSection))
    if (IsLibraryKey(key)) keysOfGroup[GroupForm(key)].push_back(std::move(key));
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> skipped;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const THExtInfo* entry = catalogue.Items(i);
    if (entry->Ext.empty() || entry->FileType.empty()) continue;
    if (!IsLibraryKey(entry->Ext)) {
      skipped.push_back(entry->Ext);
      continue;
    }
    const auto stored = keysOfGroup.find(GroupForm(entry->Ext));
    if (stored == keysOfGroup.end()) {
      values.emplace_back(entry->Ext, entry->FileType);
      continue;
    }
    for (const std::string& key : stored->second) values.emplace_back(key, entry->FileType);
  }
  settings.WriteStrings(kExtLibSection, values);
  return skipped;
}

}  // namespace extscan

#include "rules/ExtLibrary.h"

#include <unordered_map>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"

namespace extscan {

namespace {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::vector<TLibraryWord> MatchLibrary(
    const THDsInfo& catalogue, const std::vector<std::pair<std::string, std::string>>& section) {
  // The first key of a case-insensitive name is the one a lookup finds.
  std::unordered_map<std::string, const std::string*> byKey;
  byKey.reserve(section.size());
  for (const auto& [key, value] : section) byKey.emplace(AsciiLower(key), &value);

  std::vector<TLibraryWord> words;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const std::string& ext = catalogue.Items(i)->Ext;
    if (ext.empty()) continue;
    const auto found = byKey.find(AsciiLower(ext));
    if (found == byKey.end() || found->second->empty()) continue;
    words.push_back({i, *found->second});
  }
  return words;
}

std::vector<TLibraryWord> LoadExtLibrary(THDsInfo& catalogue, const TIniFile& settings) {
  std::vector<TLibraryWord> words =
      MatchLibrary(catalogue, settings.ReadSectionValues(kExtLibSection));
  for (const TLibraryWord& w : words) catalogue.Items(w.Index)->FileType = w.Word;
  return words;
}

bool StoreLibraryWord(TIniFile& settings, std::string_view ext, std::string_view word) {
  if (ext.empty()) return false;
  settings.WriteString(kExtLibSection, ext, word);
  return true;
}

void SaveExtLibrary(const THDsInfo& catalogue, TIniFile& settings) {
  std::vector<std::pair<std::string, std::string>> values;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const THExtInfo* entry = catalogue.Items(i);
    if (entry->Ext.empty() || entry->FileType.empty()) continue;
    values.emplace_back(entry->Ext, entry->FileType);
  }
  settings.WriteStrings(kExtLibSection, values);
}

}  // namespace extscan

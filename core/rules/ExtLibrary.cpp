/*
 * Moves file type words between the catalogue's entries and one section of the settings file.
 * Loading reads the section once, matches it in memory and then assigns the words, while saving
 * collects all pairs first and hands them over in a single call. Both directions test extensions
 * with the same key check, so nothing is written under a key that a later load would skip.
 */
#include "rules/ExtLibrary.h"

#include <unordered_map>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "text/AsciiCase.h"

namespace extscan {

bool IsLibraryKey(std::string_view ext) { return !ext.empty() && IniKeyReadsBack(ext); }

TLibraryMatch MatchLibrary(const THDsInfo& catalogue,
                           const std::vector<std::pair<std::string, std::string>>& section) {
  // The first key of a case-insensitive name is the one a lookup finds.
  std::unordered_map<std::string, const std::string*> byKey;
  byKey.reserve(section.size());
  // emplace leaves an existing key alone, so with .TXT=ASCII ahead of .txt=Binary the entry .txt
  // gets ASCII. The map points into section instead of copying the words.
  for (const auto& [key, value] : section) byKey.emplace(AsciiLower(key), &value);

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
    const auto found = byKey.find(AsciiLower(ext));
    if (found == byKey.end() || found->second->empty()) continue;
    match.Words.push_back({i, *found->second});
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

bool StoreLibraryWord(TIniFile& settings, std::string_view ext, std::string_view word) {
  if (!IsLibraryKey(ext)) return false;
  settings.WriteString(kExtLibSection, ext, word);
  return true;
}

std::vector<std::string> SaveExtLibrary(const THDsInfo& catalogue, TIniFile& settings) {
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> skipped;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const THExtInfo* entry = catalogue.Items(i);
    // An entry without a word drops out before the key check, so it is not reported as skipped
    // either.
    if (entry->Ext.empty() || entry->FileType.empty()) continue;
    if (IsLibraryKey(entry->Ext))
      values.emplace_back(entry->Ext, entry->FileType);
    else
      skipped.push_back(entry->Ext);
  }
  settings.WriteStrings(kExtLibSection, values);
  return skipped;
}

}  // namespace extscan

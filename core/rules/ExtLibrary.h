// The extension library: one file type word per extension, kept in the
// "EXTLIB" section of the settings file (key: the extension with its dot,
// value: the word; an empty value means no word). An extension finds its
// key without regard to ASCII letter case, else the first key of its group
// (text/GroupKey: another letter case or canonical form, ".ÄÖ" for ".äö");
// a word is stored under every key of its group. The entry of files without
// an extension is never stored and never loaded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class THDsInfo;

namespace extscan {

class TIniFile;

inline constexpr char kExtLibSection[] = "EXTLIB";

// Whether the extension can be a key of the library: one that the line
// written for it reads back as, exactly. Not the empty extension, nor one
// holding "=", a line feed or a carriage return, or beginning or ending with
// a blank or tab (file names on Linux may hold any of these).
bool IsLibraryKey(std::string_view ext);

struct TLibraryWord {
  int32_t Index;     // catalogue entry
  std::string Word;  // the stored word, exactly as read (never empty)
};

struct TLibraryMatch {
  std::vector<TLibraryWord> Words;  // in catalogue order
  // Extensions that are no library key (the empty one aside): nothing is
  // looked up for them. In catalogue order.
  std::vector<std::string> Skipped;
};

// The stored words for the catalogue's entries, in catalogue order, from a
// section read in one go (key, value pairs in file order, first key wins).
TLibraryMatch MatchLibrary(const THDsInfo& catalogue,
                           const std::vector<std::pair<std::string, std::string>>& section);

// Reads the library once and gives every entry with a stored word that word.
// Entries without one keep theirs. Writes nothing. Returns what was applied
// and what was skipped.
TLibraryMatch LoadExtLibrary(THDsInfo& catalogue, const TIniFile& settings);

// The library's keys by group (text/GroupKey), read once when first needed,
// for many stores in a row: each store of an extension that is not ASCII
// looks for the keys of its group, and reading the section for each would
// cost a pass over the file per row.
class TLibraryGroups {
 public:
  // The stored keys of Ext's group (none: empty).
  const std::vector<std::string>& KeysOf(const TIniFile& settings, std::string_view ext);
  // Ext was written: a key of its group from now on.
  void Stored(std::string_view ext);

 private:
  bool read_ = false;
  std::unordered_map<std::string, std::vector<std::string>> byGroup_;
};

// Stores one extension's word (an empty word as an empty value, keeping the
// key), under every stored key of its group, else under the extension.
// Groups, when given, is the one reading of the section for a run of stores
// into the same file (and nothing else writing it meanwhile). Returns false, writing nothing, for an extension that is no library
// key, the empty one included. Throws EIniWriteError when the write fails.
bool StoreLibraryWord(TIniFile& settings, std::string_view ext, std::string_view word,
                      TLibraryGroups* groups = nullptr);

// Stores the word of every entry that has a library key and a word (as
// StoreLibraryWord places it), in one replacement of the file: a failure leaves the file as it was. Entries
// without a word leave their stored word alone. Returns the extensions that
// have a word but are no library key, in catalogue order: they are skipped.
std::vector<std::string> SaveExtLibrary(const THDsInfo& catalogue, TIniFile& settings);

}  // namespace extscan

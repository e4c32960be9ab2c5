// The exclusion settings in the settings file: the patterns in a section of
// their own, "[EXCLUDE]", one key per pattern numbered from 1 in order
// ("1=node_modules", "2=*.o"), and the cache-tag option as
// GENERAL/EXCLUDECACHES ("1" or "0", absent: off). Files without them read as
// no patterns and no cache option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct THScanDir;

namespace extscan {

class TIniFile;

inline constexpr char kExcludeSection[] = "EXCLUDE";
inline constexpr char kExcludeCachesKey[] = "EXCLUDECACHES";  // in GENERAL

struct TExcludeSettings {
  std::vector<std::string> Patterns;  // in order
  bool Caches = false;                // leave out folders with a cache directory tag
  bool operator==(const TExcludeSettings&) const = default;
};

// The patterns of the keys 1, 2, 3 ... in the order of their numbers; keys
// that are no number and empty values (a list that has shrunk) are no
// pattern.
TExcludeSettings ReadExcludeSettings(const TIniFile& Settings);

// Writes the patterns as keys 1 to N in one replacement of the file, and
// empties the numbered keys beyond N that the file holds, so that a shorter
// list reads back as itself; then the cache option. Every other line stays.
// Throws EIniWriteError.
void WriteExcludeSettings(TIniFile& Settings, const TExcludeSettings& Exclude);

// Why the settings file cannot hold a pattern as itself (its value would be
// cut or read back as another).
enum class TStoreFault : uint8_t {
  None,
  LineBreak,  // a CR or LF
  Blank,      // a blank or tab at either end (trimmed on reading)
  TooLong,    // more than the 2,047 bytes a value reads back with
};
TStoreFault PatternStoreFault(std::string_view Pattern);

// The anchored folders-only pattern of a folder below the chosen one, given
// as its path from there ("src/gen" gives "/src/gen/"), with every byte the
// pattern language would read as more than itself escaped.
std::string AnchoredFolderPattern(std::string_view RelativeFolder);

// The path of Folder below the chosen folder Root (as the scan joined it,
// without a "/" at either end), or false when Folder is Root itself or not
// below it.
bool FolderBelowRoot(std::string_view Root, const THScanDir& Folder, std::string& Relative);

}  // namespace extscan

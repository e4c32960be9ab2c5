#include "rules/ExcludeSettings.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "ini/IniFile.h"
#include "model/FileStore.h"

namespace extscan {

namespace {

constexpr size_t kValueLimit = 2047;

// A key that is a pattern's number: decimal digits, no sign, from 1.
bool PatternNumber(std::string_view Key, uint64_t& Number) {
  if (Key.empty() || Key.size() > 9) return false;
  const auto [end, error] = std::from_chars(Key.data(), Key.data() + Key.size(), Number);
  return error == std::errc() && end == Key.data() + Key.size() && Number >= 1 &&
         std::all_of(Key.begin(), Key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TExcludeSettings ReadExcludeSettings(const TIniFile& Settings) {
  TExcludeSettings out;
  // By number: "10" after "9", whatever order a hand edit left them in; the
  // first non-empty key of a number counts ("01" and "1" are one number).
  std::map<uint64_t, std::string> byNumber;
  for (auto& [key, value] : Settings.ReadSectionValues(kExcludeSection)) {
    uint64_t n;
    if (!value.empty() && PatternNumber(key, n)) byNumber.emplace(n, std::move(value));
  }
  for (auto& [n, value] : byNumber) out.Patterns.push_back(std::move(value));
  out.Caches = Settings.ReadBool("GENERAL", kExcludeCachesKey, false);
  return out;
}

void WriteExcludeSettings(TIniFile& Settings, const TExcludeSettings& Exclude) {
  std::vector<std::pair<std::string, std::string>> values;
  for (size_t i = 0; i < Exclude.Patterns.size(); ++i)
    values.emplace_back(std::to_string(i + 1), Exclude.Patterns[i]);
  for (const std::string& key : Settings.ReadSectionKeys(kExcludeSection)) {
    uint64_t n;
    // Beyond the list, or another spelling of a number ("01") that would
    // stand beside the key written for it.
    if (PatternNumber(key, n) && (n > Exclude.Patterns.size() || key != std::to_string(n)))
      values.emplace_back(key, "");
  }
  if (!values.empty()) Settings.WriteStrings(kExcludeSection, values);
  // Written only when it differs from what the file gives, so that saving
  // patterns adds no line for an option the user never touched.
  if (Settings.ReadBool("GENERAL", kExcludeCachesKey, false) != Exclude.Caches)
    Settings.WriteBool("GENERAL", kExcludeCachesKey, Exclude.Caches);
}

TStoreFault PatternStoreFault(std::string_view Pattern) {
  if (Pattern.find_first_of("\r\n") != std::string_view::npos) return TStoreFault::LineBreak;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!Pattern.empty() && (blank(Pattern.front()) || blank(Pattern.back())))
    return TStoreFault::Blank;
  if (Pattern.size() > kValueLimit) return TStoreFault::TooLong;
  return TStoreFault::None;
}

std::string AnchoredFolderPattern(std::string_view RelativeFolder) {
  std::string pattern = "/";
  for (const char c : RelativeFolder) {
    if (c == '\\' || c == '*' || c == '?' || c == '[') pattern += '\\';
    pattern += c;
  }
  pattern += '/';
  return pattern;
}

bool FolderBelowRoot(std::string_view Root, const THScanDir& Folder, std::string& Relative) {
  std::string root(Root);
  if (root.empty() || root.back() != '/') root += '/';
  const std::string_view prefix = Folder.PrefixView();
  if (prefix.size() <= root.size() || prefix.substr(0, root.size()) != root) return false;
  Relative.assign(prefix.substr(root.size(), prefix.size() - root.size() - 1));
  return !Relative.empty();
}

}  // namespace extscan

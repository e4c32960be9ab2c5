// The exclusion patterns of one scan, compiled once and sorted by kind so
// that the walk pays little per entry: literal names in a hash set, "*.ext"
// by the extension key the walk makes anyway, the other one-component
// patterns through their automata, and the anchored ones (paths from the
// chosen folder) as a state per folder that follows the walk down, dropped
// where no pattern can match any more. When several patterns match, the
// first one in the list counts.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exclude/ExcludePattern.h"

namespace extscan {

// The cache directory tag: a file of this name in a folder that begins with
// the signature marks the folder as a cache (tar, borg and ncdu honour it).
inline constexpr char kCacheTagName[] = "CACHEDIR.TAG";
inline constexpr char kCacheTagSignature[] = "Signature: 8a477f597d28d172789f06886806bc55";

// Whether the bytes a tag file begins with carry the signature.
bool IsCacheTag(std::string_view Head);

struct TPatternProblem {
  size_t Index = 0;  // in the list given
  std::string Pattern;
  TPatternFault Fault = TPatternFault::None;
};

class TExcludeRules {
 public:
  // Compiles the patterns in order; returns the invalid ones (then the rules
  // hold none of the patterns).
  std::vector<TPatternProblem> Compile(const std::vector<std::string>& Patterns);

  bool Empty() const { return patterns_.empty(); }
  size_t Count() const { return patterns_.size(); }
  const std::string& Pattern(size_t I) const { return patterns_[I].Text(); }

  // The state of the anchored patterns for the entries of one folder:
  // StateWords() words (0 when there is no anchored pattern): a first word
  // with a bit per anchored pattern that may match an entry of the folder,
  // then each pattern's automaton state.
  size_t StateWords() const { return stateWords_; }
  // Words of scratch room Match and ChildState want.
  size_t ScratchWords() const { return scratchWords_; }
  void RootState(uint64_t* State) const;
  // The first word: which anchored patterns may match an entry here.
  void MarkLive(uint64_t* State) const;
  // The state of the entries of the folder Name, listed where State holds;
  // false when no anchored pattern can match below it (Child is then unset).
  bool ChildState(const uint64_t* State, std::string_view Name, uint64_t* Child,
                  uint64_t* Scratch) const;

  // The first pattern that excludes the entry Name (Key: its extension key,
  // as ExtensionKey makes it), listed in a folder whose state is State
  // (null: no anchored pattern can match there); -1 for none.
  int32_t Match(std::string_view Name, std::string_view Key, bool Folder, const uint64_t* State,
                uint64_t* Scratch) const;

 private:
  struct TNameSlot {
    int32_t File = -1;  // the first literal pattern matching a file of this name
    int32_t Folder = -1;
  };
  struct TSuffix {
    int32_t Index;
    std::string Ext;  // as written: the case must match
    bool FolderOnly;
  };
  struct TAnchored {
    int32_t Index;
    size_t Offset;  // of its words in a folder's state
  };
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct TEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };

  std::vector<TExcludePattern> patterns_;
  std::unordered_map<std::string, TNameSlot, THash, TEqual> names_;
  // Cheap tests before a hash: the lengths (bit L: L bytes, L >= 63: bit 63)
  // and the first and last bytes of the literal names, and the lengths and
  // last bytes of the extension keys.
  uint64_t nameLengths_ = 0;
  std::bitset<256> nameFirst_;
  std::bitset<256> nameLast_;
  uint64_t keyLengths_ = 0;
  std::bitset<256> keyLast_;
  std::unordered_map<std::string, std::vector<TSuffix>, THash, TEqual> suffixes_;  // by key
  std::vector<int32_t> general_;  // one-component patterns of other shapes
  std::vector<TAnchored> anchored_;
  size_t stateWords_ = 0;
  size_t scratchWords_ = 0;
};

}  // namespace extscan

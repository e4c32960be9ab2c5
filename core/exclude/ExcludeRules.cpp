/*
 * Decides which pattern of a list, if any, excludes an entry met while walking folders. Compile
 * sorts the patterns into literal names, extension suffixes, other one-name shapes and anchored
 * paths, and Match consults the four groups, keeping the lowest list index. The anchored group
 * needs a state per folder: RootState fills the first, ChildState derives a subfolder's from its
 * parent's, and Match reads it without changing it. The buffers come from the caller, sized by
 * StateWords and ScratchWords after Compile.
 */
#include "exclude/ExcludeRules.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace extscan {

namespace {

// Lengths from 63 up share the top bit, which also keeps the shift within 64 bits.
uint64_t LengthBit(size_t Length) { return uint64_t{1} << std::min<size_t>(Length, 63); }

}  // namespace

bool IsCacheTag(std::string_view Head) {
  // The sizeof counts the closing NUL, hence the minus one. A Head shorter than the signature
  // compares unequal.
  return Head.substr(0, sizeof kCacheTagSignature - 1) == kCacheTagSignature;
}

// Compiles the whole list before storing it, so one bad pattern leaves the rules empty while all
// the bad ones are reported. The groups are filled in list order; Match depends on those ascending
// indexes to stop early.
std::vector<TPatternProblem> TExcludeRules::Compile(const std::vector<std::string>& Patterns) {
  *this = TExcludeRules();
  std::vector<TPatternProblem> problems;
  std::vector<TExcludePattern> compiled(Patterns.size());
  for (size_t i = 0; i < Patterns.size(); ++i)
    if (const TPatternFault fault = compiled[i].Compile(Patterns[i]); fault != TPatternFault::None)
      problems.push_back({i, Patterns[i], fault});
  if (!problems.empty()) return problems;
  patterns_ = std::move(compiled);

  std::string ext;
  stateWords_ = 0;
  for (size_t i = 0; i < patterns_.size(); ++i)
    if (patterns_[i].Anchored()) stateWords_ = 1;  // the word of live patterns
  for (size_t i = 0; i < patterns_.size(); ++i) {
    const TExcludePattern& p = patterns_[i];
    const auto index = static_cast<int32_t>(i);
    if (p.Anchored()) {
      anchored_.push_back({index, stateWords_});
      stateWords_ += p.StateWords();
      // Twice the state: Match keeps a working copy in the first half and gives Run the second.
      scratchWords_ = std::max(scratchWords_, 2 * p.StateWords());
    } else if (p.IsLiteral()) {
      const std::string name = p.LiteralText();
      TNameSlot& slot = names_[name];
      // A folder takes the first pattern of either sort, a file the first that is not folder-only.
      // With "cache/" at 0 and "cache" at 1, Folder is 0 and File is 1.
      if (slot.Folder < 0) slot.Folder = index;
      if (!p.FolderOnly() && slot.File < 0) slot.File = index;
      nameLengths_ |= LengthBit(name.size());
      nameFirst_.set(static_cast<uint8_t>(name.front()));
      nameLast_.set(static_cast<uint8_t>(name.back()));
    } else if (p.IsExtensionSuffix(ext)) {
      // "*.Obj" and "*.obj" share the key ".obj"; Match tells them apart by the text as written.
      const std::string key = AsciiLower(ext);
      suffixes_[key].push_back({index, ext, p.FolderOnly()});
      keyLengths_ |= LengthBit(key.size());
      keyLast_.set(static_cast<uint8_t>(key.back()));
    } else {
      general_.push_back(index);
    }
  }
  return problems;
}

void TExcludeRules::RootState(uint64_t* State) const {
  for (const TAnchored& a : anchored_) patterns_[static_cast<size_t>(a.Index)].Start(State + a.Offset);
  MarkLive(State);
}

// Bits exist for the first 64 anchored patterns only; Match tests later ones without this filter.
void TExcludeRules::MarkLive(uint64_t* State) const {
  if (anchored_.empty()) return;
  State[0] = 0;
  for (size_t k = 0; k < anchored_.size() && k < 64; ++k) {
    const TExcludePattern& p = patterns_[static_cast<size_t>(anchored_[k].Index)];
    const uint64_t* s = State + anchored_[k].Offset;
    if (!p.Dead(s) && p.CanEndInName(s)) State[0] |= uint64_t{1} << k;
  }
}

// Feeds the folder's name and then a "/" to each pattern, so the child state stands at the start
// of an entry's name. A pattern that ends with the folder itself, such as "/build", dies at that
// "/"; the folder was for Match to test against the parent's state.
bool TExcludeRules::ChildState(const uint64_t* State, std::string_view Name, uint64_t* Child,
                               uint64_t* Scratch) const {
  bool alive = false;
  for (const TAnchored& a : anchored_) {
    const TExcludePattern& p = patterns_[static_cast<size_t>(a.Index)];
    const size_t words = p.StateWords();
    uint64_t* child = Child + a.Offset;
    std::copy(State + a.Offset, State + a.Offset + words, child);
    if (!p.Dead(child)) {
      p.Run(child, Name, Scratch);
      if (!p.Dead(child)) {
        // Step cannot write over its own input, so the result goes through Scratch.
        p.Step(child, '/', Scratch);
        std::copy(Scratch, Scratch + words, child);
      }
    }
    alive = alive || !p.Dead(child);
  }
  if (alive) MarkLive(Child);
  return alive;
}

int32_t TExcludeRules::Match(std::string_view Name, std::string_view Key, bool Folder,
                             const uint64_t* State, uint64_t* Scratch) const {
  int32_t best = -1;
  const auto better = [&best](int32_t index) { return best < 0 || index < best; };
  if (Name.empty()) return -1;
  // These tests may let a wrong name through but never stop a listed one; the hash lookup decides.
  if ((nameLengths_ & LengthBit(Name.size())) && nameFirst_.test(static_cast<uint8_t>(Name.front())) &&
      nameLast_.test(static_cast<uint8_t>(Name.back()))) {
    if (const auto found = names_.find(Name); found != names_.end())
      best = Folder ? found->second.Folder : found->second.File;
  }
  if (!Key.empty() && (keyLengths_ & LengthBit(Key.size())) &&
      keyLast_.test(static_cast<uint8_t>(Key.back()))) {
    if (const auto found = suffixes_.find(Key); found != suffixes_.end()) {
      for (const TSuffix& s : found->second) {
        // A later index cannot beat the match already held.
        if (!better(s.Index)) break;  // listed in pattern order
        if ((Folder || !s.FolderOnly) && Name.size() >= s.Ext.size() &&
            Name.substr(Name.size() - s.Ext.size()) == s.Ext) {
          best = s.Index;
          break;
        }
      }
    }
  }
  for (const int32_t index : general_) {
    if (!better(index)) break;
    const TExcludePattern& p = patterns_[static_cast<size_t>(index)];
    if ((Folder || !p.FolderOnly()) && p.MatchesName(Name)) {
      best = index;
      break;
    }
  }
  if (State && (State[0] != 0 || anchored_.size() > 64)) {
    for (size_t k = 0; k < anchored_.size(); ++k) {
      const TAnchored& a = anchored_[k];
      if (!better(a.Index)) break;
      if (k < 64 && !((State[0] >> k) & 1)) continue;
      const TExcludePattern& p = patterns_[static_cast<size_t>(a.Index)];
      if ((!Folder && p.FolderOnly()) || p.Dead(State + a.Offset)) continue;
      const size_t words = p.StateWords();
      // Run overwrites its state, and the folder's own is still needed for its other entries.
      std::copy(State + a.Offset, State + a.Offset + words, Scratch);
      p.Run(Scratch, Name, Scratch + words);
      if (p.Accepts(Scratch)) {
        best = a.Index;
        break;
      }
    }
  }
  return best;
}

}  // namespace extscan

// Exclusion patterns: any bytes compile to a pattern or a fault, never a
// crash; a compiled pattern's two matchers agree on names (backtracking and
// the automaton), and the walk's component-by-component state agrees with
// the automaton run over the whole path. Input: the pattern, a NUL, then a
// path below the chosen folder ("a/b/c").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exclude/ExcludeRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return 0;
  const std::string pattern(input.substr(0, nul));
  std::string_view path = input.substr(nul + 1);
  if (path.empty() || path.find('\0') != std::string_view::npos || path.front() == '/' ||
      path.back() == '/' || path.find("//") != std::string_view::npos)
    return 0;

  extscan::TExcludePattern p;
  if (p.Compile(pattern) != extscan::TPatternFault::None) return 0;
  extscan::TExcludeRules rules;
  if (!rules.Compile({pattern}).empty()) std::abort();  // the same pattern compiled alone

  std::vector<uint64_t> state(rules.StateWords() + 1), child(rules.StateWords() + 1);
  std::vector<uint64_t> scratch(rules.ScratchWords() + 1);
  rules.RootState(state.data());
  bool alive = rules.StateWords() > 0;
  const std::string whole(path);
  for (;;) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!p.Anchored() && p.MatchesName(name) != p.Matches(name)) std::abort();
    if (slash == std::string_view::npos) {
      std::string key;
      const size_t dot = name.rfind('.');
      if (dot != std::string_view::npos)
        for (const char c : name.substr(dot)) key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
      const bool matched =
          rules.Match(name, key, true, alive ? state.data() : nullptr, scratch.data()) == 0;
      const bool expected = p.Anchored() ? p.Matches(whole) : p.Matches(name);
      if (matched != expected) std::abort();
      return 0;
    }
    alive = alive && rules.ChildState(state.data(), name, child.data(), scratch.data());
    state.swap(child);
    path.remove_prefix(slash + 1);
  }
}

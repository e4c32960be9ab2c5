#include "exclude/ExcludePattern.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace extscan {

namespace {

// The classes of "[:name:]" inside a bracket, on bytes in the C locale.
bool AddNamedClass(std::string_view Name, std::bitset<256>& Set) {
  int (*test)(int) = nullptr;
  if (Name == "alnum") test = isalnum;
  else if (Name == "alpha") test = isalpha;
  else if (Name == "blank") test = isblank;
  else if (Name == "cntrl") test = iscntrl;
  else if (Name == "digit") test = isdigit;
  else if (Name == "graph") test = isgraph;
  else if (Name == "lower") test = islower;
  else if (Name == "print") test = isprint;
  else if (Name == "punct") test = ispunct;
  else if (Name == "space") test = isspace;
  else if (Name == "upper") test = isupper;
  else if (Name == "xdigit") test = isxdigit;
  // An unknown name leaves Set untouched, and Tokenize turns the false into UnknownClass.
  if (!test) return false;
  // ASCII only: the locale's idea of bytes above 0x7F does not enter.
  for (int c = 0; c < 128; ++c)
    if (test(c)) Set.set(static_cast<size_t>(c));
  return true;
}

}  // namespace

const char* PatternFaultText(TPatternFault Fault) {
  switch (Fault) {
    case TPatternFault::None:
      return "";
    case TPatternFault::Empty:
      return "the pattern is empty";
    case TPatternFault::UnclosedClass:
      return "a \"[\" is not closed by \"]\"";
    case TPatternFault::TrailingBackslash:
      return "it ends in a backslash that escapes nothing";
    case TPatternFault::UnknownClass:
      return "\"[:name:]\" names no character class";
    case TPatternFault::Negation:
      return "\"!\" (negation) is not supported; write \"\\!\" for a name beginning with \"!\"";
    case TPatternFault::NulByte:
      return "it holds a NUL byte";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Works on a fresh object, so a pattern compiled earlier leaves no tokens or classes behind, and
// clears it again when Tokenize stops halfway. The order of the checks decides which fault is
// reported.
TPatternFault TExcludePattern::Compile(std::string_view Text) {
  *this = TExcludePattern();
  if (Text.empty()) return TPatternFault::Empty;
  if (Text.find('\0') != std::string_view::npos) return TPatternFault::NulByte;
  // Looks at the raw first byte only, so "\!x" passes here and Tokenize reads it as the name "!x".
  if (Text[0] == '!') return TPatternFault::Negation;
  std::string_view body = Text;
  bool anchored = false;
  bool folderOnly = false;
  while (!body.empty() && body.front() == '/') {
    body.remove_prefix(1);
    anchored = true;
  }
  while (!body.empty() && body.back() == '/') {
    body.remove_suffix(1);
    folderOnly = true;
  }
  // Text made of slashes alone, such as "/" or "//", ends here.
  if (body.empty()) return TPatternFault::Empty;
  if (const TPatternFault fault = Tokenize(body); fault != TPatternFault::None) {
    *this = TExcludePattern();
    return fault;
  }
  const auto isSlash = [](const TToken& t) { return t.Kind == TKind::Byte && t.Byte == '/'; };
  // "**/name" (anchored or not) is "name" anywhere: one component to match.
  if (tokens_.size() > 3 && tokens_[0].Kind == TKind::Skip && isSlash(tokens_[2]) &&
      std::none_of(tokens_.begin() + 3, tokens_.end(), isSlash)) {
    tokens_.erase(tokens_.begin(), tokens_.begin() + 3);
    anchored = false;
  } else if (std::any_of(tokens_.begin(), tokens_.end(), isSlash)) {
    anchored = true;
  }
  text_ = std::string(Text);
  // Collects the run of plain bytes at the end: ".tar.gz" for "*.tar.gz", nothing for "a?".
  for (size_t i = tokens_.size(); i > 0 && tokens_[i - 1].Kind == TKind::Byte; --i)
    tail_.insert(tail_.begin(), static_cast<char>(tokens_[i - 1].Byte));
  anchored_ = anchored;
  folderOnly_ = folderOnly;
  // One bit per token and one for the accepting position: 63 tokens fit in one word, 64 need two.
  words_ = (tokens_.size() + 1 + 63) / 64;
  return TPatternFault::None;
}

TPatternFault TExcludePattern::Tokenize(std::string_view T) {
  const size_t n = T.size();
  for (size_t i = 0; i < n;) {
    const char c = T[i];
    if (c == '\\') {
      if (i + 1 >= n) return TPatternFault::TrailingBackslash;
      // An escaped byte becomes an ordinary Byte token, so no later step can take it for a
      // wildcard.
      tokens_.push_back({TKind::Byte, static_cast<uint8_t>(T[i + 1])});
      i += 2;
    } else if (c == '?') {
      tokens_.push_back({TKind::One});
      ++i;
    } else if (c == '*') {
      size_t j = i;
      while (j < n && T[j] == '*') ++j;
      if (j - i == 1) {
        tokens_.push_back({TKind::Star});
      } else {
        const bool componentStart =
            tokens_.empty() || (tokens_.back().Kind == TKind::Byte && tokens_.back().Byte == '/');
        if (componentStart && j < n && T[j] == '/') {
          // Zero or more whole components: "(.*/)?".
          tokens_.push_back({TKind::Skip, 0, 2});
          tokens_.push_back({TKind::Cross});
          tokens_.push_back({TKind::Byte, '/'});
          // The "/" has its token already, so it must not be read a second time.
          ++j;
        } else {
          tokens_.push_back({TKind::Cross});
        }
      }
      i = j;
    } else if (c == '[') {
      std::bitset<256> set;
      size_t j = i + 1;
      bool negate = false;
      if (j < n && (T[j] == '!' || T[j] == '^')) {
        negate = true;
        ++j;
      }
      bool first = true;
      for (;;) {
        if (j >= n) return TPatternFault::UnclosedClass;
        // A "]" in first place is a member, not the end: "[]a]" holds "]" and "a".
        if (T[j] == ']' && !first) {
          ++j;
          break;
        }
        first = false;
        if (T[j] == '[' && j + 1 < n && T[j + 1] == ':') {
          const size_t close = T.find(":]", j + 2);
          // Without a later ":]" the "[" is taken below as an ordinary member.
          if (close != std::string_view::npos) {
            if (!AddNamedClass(T.substr(j + 2, close - j - 2), set))
              return TPatternFault::UnknownClass;
            j = close + 2;
            continue;
          }
        }
        // One byte, maybe escaped, maybe the start of a range.
        const auto takeByte = [&](uint8_t& b) {
          if (T[j] == '\\') {
            if (j + 1 >= n) return false;
            ++j;
          }
          b = static_cast<uint8_t>(T[j++]);
          return true;
        };
        uint8_t lo;
        if (!takeByte(lo)) return TPatternFault::UnclosedClass;
        // A "-" just before the closing "]" is a member, so "[a-]" holds "a" and "-", while
        // "[a-c]" holds three bytes.
        if (j + 1 < n && T[j] == '-' && T[j + 1] != ']') {
          ++j;
          uint8_t hi;
          if (!takeByte(hi)) return TPatternFault::UnclosedClass;
          for (unsigned b = lo; b <= hi; ++b) set.set(b);  // none when hi < lo
        } else {
          set.set(lo);
        }
      }
      if (negate) set.flip();
      // Must follow the flip, or a negated class such as "[!a]" would match "/" and cross into
      // another folder.
      set.reset('/');
      tokens_.push_back({TKind::Class, 0, static_cast<uint16_t>(classes_.size())});
      classes_.push_back(set);
      i = j;
    } else {
      tokens_.push_back({TKind::Byte, static_cast<uint8_t>(c)});
      ++i;
    }
  }
  return TPatternFault::None;
}

bool TExcludePattern::IsLiteral() const {
  return !tokens_.empty() && std::all_of(tokens_.begin(), tokens_.end(), [](const TToken& t) {
    return t.Kind == TKind::Byte;
  });
}

std::string TExcludePattern::LiteralText() const {
  std::string s;
  for (const TToken& t : tokens_)
    if (t.Kind == TKind::Byte) s += static_cast<char>(t.Byte);
  return s;
}

// Refuses a second dot, as in "*.tar.gz", because Ext has to be the whole extension of the name.
// Ext may hold a partial text when the result is false.
bool TExcludePattern::IsExtensionSuffix(std::string& Ext) const {
  if (anchored_ || tokens_.size() < 2 || tokens_[0].Kind != TKind::Star) return false;
  if (tokens_[1].Kind != TKind::Byte || tokens_[1].Byte != '.') return false;
  Ext.clear();
  for (size_t i = 1; i < tokens_.size(); ++i) {
    const TToken& t = tokens_[i];
    if (t.Kind != TKind::Byte || (i > 1 && t.Byte == '.')) return false;
    Ext += static_cast<char>(t.Byte);
  }
  return true;
}

void TExcludePattern::Close(uint64_t* S) const {
  const size_t n = tokens_.size();
  for (size_t w = 0; w < words_; ++w) {
    uint64_t bits = S[w];
    while (bits) {
      const size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
      bits &= bits - 1;
      // The accepting position has no token to look at.
      if (i >= n) continue;
      const TToken& t = tokens_[i];
      const auto reach = [&](size_t j) {
        if (Has(S, j)) return;
        Set(S, j);
        if ((j >> 6) == w) bits |= uint64_t{1} << (j & 63);
      };
      if (t.Kind == TKind::Star || t.Kind == TKind::Cross) {
        reach(i + 1);
      } else if (t.Kind == TKind::Skip) {
        reach(i + 1);
        reach(i + 1 + t.Arg);
      }
    }
  }
}

void TExcludePattern::Start(uint64_t* State) const {
  std::fill(State, State + words_, 0);
  Set(State, 0);
  Close(State);
}

void TExcludePattern::Step(const uint64_t* From, uint8_t Byte, uint64_t* To) const {
  std::fill(To, To + words_, 0);
  const size_t n = tokens_.size();
  for (size_t w = 0; w < words_; ++w) {
    uint64_t bits = From[w];
    while (bits) {
      const size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
      bits &= bits - 1;
      // A finished match takes no further byte, so more input drops it.
      if (i >= n) continue;
      const TToken& t = tokens_[i];
      switch (t.Kind) {
        case TKind::Byte:
          if (Byte == t.Byte) Set(To, i + 1);
          break;
        case TKind::One:
          if (Byte != '/') Set(To, i + 1);
          break;
        case TKind::Class:
          if (classes_[t.Arg].test(Byte)) Set(To, i + 1);
          break;
        case TKind::Star:
          // A star stays where it is after taking a byte; Close then adds the position behind it
          // again.
          if (Byte != '/') Set(To, i);
          break;
        case TKind::Cross:
          Set(To, i);
          break;
        case TKind::Skip:
          break;
      }
    }
  }
  Close(To);
}

// The two buffers swap roles at each byte, so after an odd number of steps the result lies in
// Scratch and is copied back. An empty Bytes leaves State as it was.
void TExcludePattern::Run(uint64_t* State, std::string_view Bytes, uint64_t* Scratch) const {
  uint64_t* a = State;
  uint64_t* b = Scratch;
  for (const char c : Bytes) {
    Step(a, static_cast<uint8_t>(c), b);
    std::swap(a, b);
    if (Dead(a)) break;
  }
  if (a != State) std::copy(a, a + words_, State);
}

bool TExcludePattern::Accepts(const uint64_t* State) const {
  return Has(State, tokens_.size());
}

bool TExcludePattern::Dead(const uint64_t* State) const {
  for (size_t w = 0; w < words_; ++w)
    if (State[w]) return false;
  return true;
}

bool TExcludePattern::OneByte(const TToken& T, uint8_t Byte) const {
  switch (T.Kind) {
    case TKind::Byte:
      return Byte == T.Byte;
    case TKind::One:
      return Byte != '/';
    case TKind::Class:
      return classes_[T.Arg].test(Byte);
    default:
      return false;
  }
}

// Only the latest star needs to be retried, since an earlier one can gain nothing by taking more.
// With "*ab" and "aab", the second "a" fails against "b", the star takes one byte, and "ab" then
// matches from index 1.
bool TExcludePattern::MatchesName(std::string_view Name) const {
  if (tokens_.empty()) return false;
  // Most names can be turned down here without walking the tokens.
  if (Name.size() < tail_.size() || Name.substr(Name.size() - tail_.size()) != tail_) return false;
  const auto isStar = [](const TToken& t) {
    return t.Kind == TKind::Star || t.Kind == TKind::Cross;
  };
  const size_t n = tokens_.size();
  size_t p = 0, s = 0;
  size_t starP = SIZE_MAX, starS = 0;
  while (s < Name.size()) {
    if (p < n && isStar(tokens_[p])) {
      starP = p++;
      starS = s;
    } else if (p < n && OneByte(tokens_[p], static_cast<uint8_t>(Name[s]))) {
      ++p;
      ++s;
    } else if (starP != SIZE_MAX) {
      p = starP + 1;
      s = ++starS;
    } else {
      return false;
    }
  }
  while (p < n && isStar(tokens_[p])) ++p;
  return p == n;
}

// Lets each token but "/" be passed as if a fitting byte existed, so a false is certain while a
// true may still fail on the real name. For "docs/generated" the start state is stopped at the "/"
// and gives false; after "docs/" the end is reachable.
bool TExcludePattern::CanEndInName(const uint64_t* State) const {
  // The positions reachable over bytes other than "/", from the state.
  const size_t n = tokens_.size();
  uint64_t small[8];
  std::vector<uint64_t> big;
  uint64_t* r = small;
  if (words_ > std::size(small)) {
    big.resize(words_);
    r = big.data();
  }
  std::copy(State, State + words_, r);
  // Positions only lead forward, so going up once finds all that can be reached.
  for (size_t i = 0; i < n; ++i) {
    if (!Has(r, i)) continue;
    const TToken& t = tokens_[i];
    if (t.Kind == TKind::Byte && t.Byte == '/') continue;
    Set(r, i + 1);
    if (t.Kind == TKind::Skip) Set(r, i + 1 + t.Arg);
  }
  return Has(r, n);
}

bool TExcludePattern::Matches(std::string_view Subject) const {
  if (tokens_.empty()) return false;
  uint64_t small[8];
  std::vector<uint64_t> big;
  uint64_t* state = small;
  // State and scratch share one buffer, which stays on the stack for up to four words each.
  if (words_ * 2 > std::size(small)) {
    big.resize(words_ * 2);
    state = big.data();
  }
  Start(state);
  Run(state, Subject, state + words_);
  return Accepts(state);
}

}  // namespace extscan

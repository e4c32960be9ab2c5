// One exclusion pattern in the language of .gitignore, compiled once:
//   - without "/" it matches one path component anywhere below the chosen
//     folder ("node_modules", "*.o");
//   - a leading "/" anchors it at the chosen folder ("/build"); a "/" inside
//     also does, and it then matches that many components from the chosen
//     folder ("docs/generated");
//   - a trailing "/" makes it match folders only ("cache/");
//   - "*" matches any bytes but "/", "?" one byte but "/", "[...]" one byte of
//     a class ("[a-z]", "[!0-9]", "[^.]", "[[:digit:]]"), never "/"; "**"
//     matches any bytes, "/" included, and "**/" at the start or after a "/"
//     zero or more whole components ("**/tmp", "a/**/b"); a trailing "/**"
//     matches everything below;
//   - matching is on the bytes of names, case-sensitive; a backslash takes
//     the next byte as it is ("\*", "\[", "\\", "\!").
// A leading "!" (negation in .gitignore) is refused rather than taken as a
// name: write "\!" for a name that begins with "!".
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace extscan {

// Why a pattern was refused.
enum class TPatternFault : uint8_t {
  None,
  Empty,              // nothing (or only "/") to match
  UnclosedClass,      // a "[" without its "]"
  TrailingBackslash,  // a backslash with nothing after it
  UnknownClass,       // "[:name:]" with a name that is no character class
  Negation,           // a leading "!"
  NulByte,            // a NUL byte, which no name holds
};

// The fault in words (English, for extscan-cli).
const char* PatternFaultText(TPatternFault Fault);

// A pattern compiled into a small automaton over bytes. Its state is a set
// of positions, kept as bits in StateWords() 64-bit words.
class TExcludePattern {
 public:
  // Compiles Text; TPatternFault::None on success (the pattern is then
  // usable), else the fault and the pattern stays empty.
  TPatternFault Compile(std::string_view Text);

  const std::string& Text() const { return text_; }
  bool Anchored() const { return anchored_; }  // matches paths from the chosen folder
  bool FolderOnly() const { return folderOnly_; }
  // Every token a byte: the pattern is one literal name (when not anchored).
  bool IsLiteral() const;
  // The literal bytes of a literal pattern.
  std::string LiteralText() const;
  // "*" followed by "." and bytes without "." or wildcards: Ext receives
  // ".ext" (as written), which every matched name ends with, and which is
  // the name's extension.
  bool IsExtensionSuffix(std::string& Ext) const;

  // Whether the whole text matches (a name for an unanchored pattern, a
  // path relative to the chosen folder for an anchored one). Folder-only
  // is the caller's check.
  bool Matches(std::string_view Subject) const;
  // The same for one name against an unanchored pattern, without the
  // automaton: the usual backtracking over "*" (names hold no "/").
  bool MatchesName(std::string_view Name) const;

  // The automaton, for matching a path one component at a time.
  size_t StateWords() const { return words_; }
  void Start(uint64_t* State) const;
  // State after one more byte (From and To must not overlap).
  void Step(const uint64_t* From, uint8_t Byte, uint64_t* To) const;
  // State after the bytes; Scratch holds StateWords() words.
  void Run(uint64_t* State, std::string_view Bytes, uint64_t* Scratch) const;
  bool Accepts(const uint64_t* State) const;
  bool Dead(const uint64_t* State) const;  // no match can follow
  // Whether some name (bytes without "/") can take the state to a match: if
  // not, no entry of a folder in that state matches.
  bool CanEndInName(const uint64_t* State) const;

 private:
  enum class TKind : uint8_t {
    Byte,   // that byte
    One,    // "?": a byte but "/"
    Class,  // a byte of the class, never "/"
    Star,   // "*": bytes but "/", maybe none
    Cross,  // "**": any bytes, maybe none
    Skip,   // passes over the next Arg tokens without a byte (the "(.*/)?" of "**/")
  };
  struct TToken {
    TKind Kind;
    uint8_t Byte = 0;
    uint16_t Arg = 0;  // class index, or tokens skipped
  };
  TPatternFault Tokenize(std::string_view Text);
  void Close(uint64_t* State) const;  // adds the positions reached without a byte
  static void Set(uint64_t* S, size_t I) { S[I >> 6] |= uint64_t{1} << (I & 63); }
  static bool Has(const uint64_t* S, size_t I) { return (S[I >> 6] >> (I & 63)) & 1; }

  bool OneByte(const TToken& T, uint8_t Byte) const;

  std::string text_;
  std::string tail_;  // literal bytes every matching name ends with (one-component patterns)
  std::vector<TToken> tokens_;
  std::vector<std::bitset<256>> classes_;
  size_t words_ = 1;
  bool anchored_ = false;
  bool folderOnly_ = false;
};

}  // namespace extscan

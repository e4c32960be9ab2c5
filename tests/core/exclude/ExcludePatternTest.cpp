// The pattern language: patterns against paths below the chosen folder,
// walked one component at a time as the scan walks them, so a folder that a
// pattern leaves out leaves out everything below it as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exclude/ExcludeRules.h"
#include "model/HCoreClasses.h"

namespace extscan::test {
namespace {

// Checks how exclude patterns compile, match and rank, through a helper that plays the scan's
// part: it carries a state from folder to folder and asks the rule set about one name at a time.
// The answer is one number, an index into the pattern list or a negative value, so a test can tell
// which pattern won and whether the entry itself or a folder above it was hit. Rules are compiled
// first, then queried with buffers the caller sizes and owns. Other tests cover rejected patterns,
// precedence, long patterns and lists, and the cache tag signature.
constexpr int kAncestor = -2;  // a folder above the entry was left out

// The pattern that leaves the entry at Path (components joined by "/") out:
// its own index, kAncestor when a folder on the way was left out, -1 for none.
int32_t Verdict(const TExcludeRules& rules, std::string_view path, bool folder) {
  // Sizes come from the compiled rules. The extra word keeps the vectors non-empty even when the
  // rules need no state, so data() still points at real storage.
  std::vector<uint64_t> state(rules.StateWords() + 1), child(rules.StateWords() + 1);
  std::vector<uint64_t> scratch(rules.ScratchWords() + 1);
  rules.RootState(state.data());
  // Without state words there is nothing to carry down, and Match gets a null state from the first
  // component on.
  bool alive = rules.StateWords() > 0;
  for (;;) {
    const size_t slash = path.find('/');
    // When no slash is left, find gives npos and substr takes the whole rest, so the last
    // component needs no case of its own.
    const std::string_view name = path.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    // A component with something below it must be a folder, whatever the caller says about the
    // entry. So "x/" hits the x in "a/x/y" although y is a file.
    const int32_t m = rules.Match(name, ExtensionKey(std::string(name)), last ? folder : true,
                                  alive ? state.data() : nullptr, scratch.data());
    if (last) return m;
    // For the pattern "docs/generated" and the path "docs/generated/x.txt", docs gives -1 and
    // generated gives 0, so the walk ends here and x.txt is not tested at all.
    if (m >= 0) return kAncestor;
    // Once the state is dead it stays dead: the && skips ChildState from then on and Match gets
    // null, so what the swap leaves in the buffer is not read. The walk still goes on, because a
    // pattern for a bare name can hit at any depth.
    alive = alive && rules.ChildState(state.data(), name, child.data(), scratch.data());
    // ChildState reads one buffer and fills the other. Swapping makes the child current without a
    // copy and leaves the old one as the next output.
    state.swap(child);
    path.remove_prefix(slash + 1);
  }
}

// Needs at least one pattern, since the failure message reads the front one. A compile problem
// fails the test but does not stop it.
TExcludeRules Rules(const std::vector<std::string>& patterns) {
  TExcludeRules rules;
  const std::vector<TPatternProblem> problems = rules.Compile(patterns);
  EXPECT_TRUE(problems.empty()) << patterns.front();
  return rules;
}

struct TCase {
  std::string Pattern;
  std::string Path;
  bool Folder;
  // True for a hit on the entry or on a folder above it.
  bool LeftOut;
};

TEST(ExcludePattern, PatternsAgainstPaths) {
  const TCase cases[] = {
      // No "/": one component anywhere.
      {"node_modules", "node_modules", true, true},
      {"node_modules", "web/app/node_modules", true, true},
      {"node_modules", "web/node_modules", false, true},  // files too
      {"node_modules", "web/node_modules2", true, false},
      {"node_modules", "web/xnode_modules", true, false},
      {".git", "src/lib/.git", true, true},
      {"*.o", "main.o", false, true},
      {"*.o", "deep/down/main.o", false, true},
      {"*.o", ".o", false, true},
      {"*.o", "main.O", false, false},  // case-sensitive
      {"*.O", "main.O", false, true},
      {"*.O", "main.o", false, false},
      {"*.o", "main.obj", false, false},
      {"*.o", "o", false, false},
      {"*.tar.gz", "a/b.tar.gz", false, true},
      {"*.tar.gz", "a/b.gz", false, false},
      {"*~", "notes.txt~", false, true},
      {"*~", "notes.txt", false, false},
      {"#notes", "#notes", false, true},
      {"core.*", "x/core.1234", false, true},
      {"a**b", "axyb", false, true},
      {"**", "anything", false, true},
      // Leading "/": anchored at the chosen folder.
      {"/build", "build", true, true},
      {"/build", "build", false, true},
      {"/build", "src/build", true, false},
      {"/build", "buildx", true, false},
      {"/a?b", "axb", false, true},
      {"/a?b", "a/b", false, false},  // "?" never crosses "/"
      {"/a*b", "a/b", false, false},
      {"/a*b", "axxb", false, true},
      {"/a[/]b", "a/b", false, false},  // nor does a class
      {"/a**b", "a/x/b", false, true},  // "**" does
      // Trailing "/": folders only.
      {"/build/", "build", false, false},
      {"/build/", "build", true, true},
      {"cache/", "x/cache", false, false},
      {"cache/", "x/cache", true, true},
      {"*.d/", "x/conf.d", true, true},
      {"*.d/", "x/conf.d", false, false},
      // A "/" inside: that many components from the chosen folder.
      {"docs/generated", "docs/generated", true, true},
      {"docs/generated", "docs/generated", false, true},
      {"docs/generated", "a/docs/generated", true, false},
      {"docs/generated", "docs/generated/x.txt", false, true},  // below a left-out folder
      {"docs/generated", "docs/other", true, false},
      {"docs/*.txt", "docs/a.txt", false, true},
      {"docs/*.txt", "docs/sub/a.txt", false, false},
      {"d/*", "d/x", false, true},
      {"d/*", "e/x", false, false},
      // "**".
      {"a/**/b", "a/b", false, true},
      {"a/**/b", "a/x/b", false, true},
      {"a/**/b", "a/x/y/b", true, true},
      {"a/**/b", "a/x/yb", false, false},
      {"a/**/b", "x/a/b", false, false},
      {"**/tmp", "tmp", true, true},
      {"**/tmp", "x/y/tmp", true, true},
      {"**/gen/*.c", "gen/a.c", false, true},
      {"**/gen/*.c", "x/y/gen/a.c", false, true},
      {"**/gen/*.c", "x/gen/sub/a.c", false, false},
      {"**/gen/*.c", "x/gen.c", false, false},
      {"logs/**", "logs/a", false, true},
      {"logs/**", "logs/a/b/c", false, true},
      {"logs/**", "logs", true, false},
      {"src/**.c", "src/x/y.c", false, true},
      // Classes.
      {"?.txt", "a.txt", false, true},
      {"?.txt", "ab.txt", false, false},
      {"[ab].c", "a.c", false, true},
      {"[ab].c", "c.c", false, false},
      {"[!ab].c", "c.c", false, true},
      {"[!ab].c", "a.c", false, false},
      {"[^ab].c", "b.c", false, false},
      {"[a-c]x", "bx", false, true},
      {"[a-c]x", "dx", false, false},
      {"[[:digit:]]*", "1abc", false, true},
      {"[[:digit:]]*", "abc", false, false},
      {"[[:upper:]_]*", "_x", false, true},
      {"[]]x", "]x", false, true},
      {"[a\\]]x", "]x", false, true},
      // Names that are not valid UTF-8: bytes.
      {"\xff*", "\xff\xfe.bin", false, true},
      {"*.b\xfe", "x/bad\xff.b\xfe", false, true},
      {"*.b\xfe", "x/bad\xff.b\xfd", false, false},
      {"[\x80-\xff]*", "\xe9t\xe9", false, true},
      {"[\x80-\xff]*", "ete", false, false},
      {"/\xc3\x28/x", "\xc3\x28/x", false, true},
      // Backslash escapes.
      {"\\*", "*", false, true},
      {"\\*", "a", false, false},
      {"\\[x\\]", "[x]", false, true},
      {"\\[x\\]", "x", false, false},
      {"a\\?b", "a?b", false, true},
      {"a\\?b", "axb", false, false},
      {"\\\\", "\\", false, true},
      {"\\!keep", "!keep", false, true},
      {"[*]", "*", false, true},
      {"[*]", "x", false, false},
      {"\\*.\\[1\\]", "dir/*.[1]", false, true},
  };
  for (const TCase& c : cases) {
    // Compiled alone, the pattern has index 0, so the verdict can be only 0, kAncestor or -1.
    const TExcludeRules rules = Rules({c.Pattern});
    const int32_t verdict = Verdict(rules, c.Path, c.Folder);
    EXPECT_EQ(verdict != -1, c.LeftOut)
        << "pattern \"" << c.Pattern << "\" path \"" << c.Path << "\""
        << (c.Folder ? " (folder)" : " (file)");
    // The name matcher and the automaton agree on one-component patterns.
    TExcludePattern p;
    ASSERT_EQ(p.Compile(c.Pattern), TPatternFault::None);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = c.Path.substr(c.Path.rfind('/') + 1);
    // An anchored pattern depends on the folders above, so the last name alone says nothing about
    // it.
    if (!p.Anchored()) {
      EXPECT_EQ(p.MatchesName(name), p.Matches(name)) << c.Pattern << " " << name;
    }
  }
}

TEST(ExcludePattern, InvalidPatternsWithTheirFault) {
  const struct {
    // A std::string with an explicit length carries the NUL in "a\0b"; a plain literal would end
    // after the a.
    std::string Pattern;
    TPatternFault Fault;
  } cases[] = {
      {"", TPatternFault::Empty},
      {"/", TPatternFault::Empty},
      {"///", TPatternFault::Empty},
      {"[abc", TPatternFault::UnclosedClass},
      {"a[", TPatternFault::UnclosedClass},
      {"[]", TPatternFault::UnclosedClass},
      {"[!]", TPatternFault::UnclosedClass},
      {"[a\\", TPatternFault::UnclosedClass},
      {"abc\\", TPatternFault::TrailingBackslash},
      {"[[:bogus:]]", TPatternFault::UnknownClass},
      {"!keep", TPatternFault::Negation},
      {std::string("a\0b", 3), TPatternFault::NulByte},
  };
  for (const auto& c : cases) {
    TExcludePattern p;
    EXPECT_EQ(p.Compile(c.Pattern), c.Fault) << c.Pattern;
    EXPECT_NE(std::string(PatternFaultText(c.Fault)), "");
  }
  // The set names every invalid pattern with its place, and keeps none.
  TExcludeRules rules;
  // Index is the place in the list passed in, not a count of problems: the two bad patterns stand
  // at 1 and 3.
  const std::vector<TPatternProblem> problems = rules.Compile({"ok", "[x", "fine/", "x\\"});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].Index, 1u);
  EXPECT_EQ(problems[0].Pattern, "[x");
  EXPECT_EQ(problems[0].Fault, TPatternFault::UnclosedClass);
  EXPECT_EQ(problems[1].Index, 3u);
  EXPECT_EQ(problems[1].Fault, TPatternFault::TrailingBackslash);
  // The valid "ok" and "fine/" are dropped too.
  EXPECT_TRUE(rules.Empty());
}

// The expected numbers are places in the list. The lowest matching index wins, even when a later
// pattern is more exact.
TEST(ExcludePattern, TheFirstMatchingPatternCounts) {
  // Each kind (literal, extension, other names, anchored) against the others.
  const TExcludeRules rules =
      Rules({"x/", "*.O", "/top/*.o", "*.o", "ma?n.o", "main.o", "x", "*.o/"});
  // "*.o" at 3 comes before "ma?n.o" at 4 and the literal at 5.
  EXPECT_EQ(Verdict(rules, "main.o", false), 3);
  EXPECT_EQ(Verdict(rules, "top/main.o", false), 2);
  EXPECT_EQ(Verdict(rules, "a/main.O", false), 1);
  EXPECT_EQ(Verdict(rules, "a/maxn.o", false), 3);
  // "x/" at 0 takes folders only, so the file falls through to 6.
  EXPECT_EQ(Verdict(rules, "a/x", false), 6);
  EXPECT_EQ(Verdict(rules, "a/x", true), 0);
  EXPECT_EQ(Verdict(rules, "a/x/y", false), kAncestor);
  EXPECT_EQ(Verdict(rules, "a/y", false), -1);

  // main.c fits all three patterns, mayn.c the last two and other.c only the last.
  const TExcludeRules later = Rules({"main.*", "ma?n.c", "*.c"});
  EXPECT_EQ(Verdict(later, "main.c", false), 0);
  EXPECT_EQ(Verdict(later, "mayn.c", false), 1);
  EXPECT_EQ(Verdict(later, "other.c", false), 2);
}

TEST(ExcludePattern, LongPatternsSpanSeveralStateWords) {
  // More than 64 positions in one automaton.
  std::string deep;
  std::string path;
  for (int i = 0; i < 30; ++i) {
    // Appended in steps (GCC 12 warns falsely about "d" + number + "/").
    deep += 'd';
    deep += std::to_string(i);
    deep += '/';
  }
  // The folder text has no wildcards, so it serves both as pattern and as path. It runs from d0/
  // to d29/, 110 characters, and ends in a slash so that a name can follow directly.
  path = deep;
  const TExcludeRules rules = Rules({deep + "**/*.log", "/" + deep + "x?z"});
  EXPECT_GT(rules.StateWords(), 2u);
  EXPECT_EQ(Verdict(rules, path + "a/b/c.log", false), 0);
  EXPECT_EQ(Verdict(rules, path + "c.log", false), 0);
  EXPECT_EQ(Verdict(rules, path + "xyz", false), 1);
  // "x?z" must lie directly in d29, so one folder more breaks the match.
  EXPECT_EQ(Verdict(rules, path + "a/xyz", false), -1);
  EXPECT_EQ(Verdict(rules, "d0/c.log", false), -1);
}

TEST(ExcludePattern, MoreAnchoredPatternsThanTheFolderStateMarks) {
  // The first word of a folder's state marks 64 anchored patterns; the
  // others are tried in every folder where they are alive.
  std::vector<std::string> patterns;
  // Pattern i is "/d" + i + "/x", so the expected index equals the number in the folder name.
  for (int i = 0; i < 70; ++i) {
    std::string p = "/d";
    p += std::to_string(i);
    p += "/x";
    patterns.push_back(p);
  }
  patterns.push_back("**/deep/*.log");
  const TExcludeRules rules = Rules(patterns);
  EXPECT_EQ(Verdict(rules, "d3/x", false), 3);
  // 63 is the last index that fits in a 64-bit word and 64 the first beyond it, so these two lines
  // test both sides of the limit.
  EXPECT_EQ(Verdict(rules, "d63/x", false), 63);
  EXPECT_EQ(Verdict(rules, "d64/x", false), 64);
  EXPECT_EQ(Verdict(rules, "d69/x", true), 69);
  EXPECT_EQ(Verdict(rules, "d69/y", false), -1);
  EXPECT_EQ(Verdict(rules, "a/d69/x", false), -1);
  // Index 70 follows the seventy numbered patterns. It has to stay alive through a and b before
  // deep matches.
  EXPECT_EQ(Verdict(rules, "a/b/deep/c.log", false), 70);
}

// The text must begin with the exact signature, and what follows is ignored. One digit short,
// upper-case digits or a leading space make it fail.
TEST(ExcludePattern, CacheTagSignature) {
  EXPECT_TRUE(IsCacheTag("Signature: 8a477f597d28d172789f06886806bc55"));
  EXPECT_TRUE(IsCacheTag("Signature: 8a477f597d28d172789f06886806bc55\n# made by a tool\n"));
  EXPECT_FALSE(IsCacheTag("Signature: 8a477f597d28d172789f06886806bc5"));
  EXPECT_FALSE(IsCacheTag("Signature: 8A477F597D28D172789F06886806BC55"));
  EXPECT_FALSE(IsCacheTag(" Signature: 8a477f597d28d172789f06886806bc55"));
  EXPECT_FALSE(IsCacheTag(""));
}

}  // namespace
}  // namespace extscan::test

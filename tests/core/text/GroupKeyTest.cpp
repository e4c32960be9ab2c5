// The group rule: keys are one group exactly when they differ only in letter
// case or in canonical form; the order of groups is total and puts exactly
// the keys of one group level with each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/GroupKey.h"
#include "text/NameEscape.h"

namespace {

using extscan::EscapedName;

// std::string::compare promises only the sign of its result, not its size, so it is folded to -1,
// 0 or 1 before being matched by value.
int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// One row of the table. The keys are C strings, so a row cannot hold a key with a zero byte in it.
struct TPair {
  const char* A;
  const char* B;
  // The verdict with letter case ignored; the case-sensitive order has expectations of its own and
  // does not read this.
  bool Same;
  const char* Why;
};

// A hex escape takes in every hex digit that follows, so a literal is split where the next letter
// is one: "\x9f" "e" is a byte and an e, while "\x9fe" would be a single escape too large for a
// char.
const TPair kPairs[] = {
    {".txt", ".TXT", true, "ASCII case"},
    {".txt", ".TxT", true, "ASCII case"},
    {".txt", ".t\x01xt", false, "a control character"},
    {".txt", ".\xef\xbd\x94\xef\xbd\x98\xef\xbd\x94", false, "full-width letters"},
    {".\xef\xbd\x94\xef\xbd\x98\xef\xbd\x94", ".\xef\xbc\xb4\xef\xbc\xb8\xef\xbc\xb4", true,
     "full-width letters in either case"},
    {".txt", ".txt\xc2\xad", false, "a soft hyphen"},
    {".txt", ".txt\xe2\x80\x8b", false, "a zero-width space"},
    {".txt", ".tx\xe2\x80\x8dt", false, "a zero-width joiner"},
    {".txt", ".txt\x7f", false, "DEL"},
    {".", ".\x7f", false, "DEL alone"},
    {"", ".", false, "no extension and a lone dot"},
    {".\xc3\x84\xc3\x96", ".\xc3\xa4\xc3\xb6", true, "non-ASCII case"},
    {".\xc3\x84\xc3\x96", ".A\xcc\x88O\xcc\x88", true, "case and decomposition at once"},
    {".\xc3\xa9", ".e\xcc\x81", true, "precomposed and decomposed"},
    {".\xc3\x89", ".e\xcc\x81", true, "precomposed capital and decomposed small"},
    {".a\xcc\xa3\xcc\x82", ".a\xcc\x82\xcc\xa3", true, "marks in either order"},
    {".a\xcc\xa3\xcc\x82", ".\xe1\xba\xad", true, "marks and the precomposed letter"},
    {".a", ".\xc3\xa4", false, "an accent"},
    {".\xd0\x94\xd0\x9e\xd0\x9a", ".\xd0\xb4\xd0\xbe\xd0\xba", true, "Cyrillic case"},
    {".\xce\xa3", ".\xcf\x83", true, "Greek case"},
    {".\xe1\xba\x9e", ".\xc3\x9f", true, "capital sharp s"},
    {".\xc3\x9f", ".ss", true, "sharp s is SS in capitals"},
    {".stra\xc3\x9f" "e", ".STRASSE", true, "a word with sharp s in capitals"},
    {".\xe1\xba\x9e", ".ss", true, "capital sharp s and ss"},
    {".\xef\xac\x81", ".fi", false, "a ligature"},
    {".\xef\xac\x81", ".FI", false, "a ligature and capitals"},
    {".\xc5\x89", ".\xca\xbcn", false, "n preceded by apostrophe, a compatibility character"},
    {".\xe2\x92\xb6", ".\xe2\x93\x90", true, "circled letters in either case"},
    {".\xe2\x92\xb6", ".a", false, "a circled letter"},
    {".\xe1\xbe\xb3", ".\xce\xb1\xce\xb9", true, "Greek alpha with ypogegrammeni"},
    {".\xe2\x84\xaa", ".k", true, "the Kelvin sign is canonically K"},
    {".\xe2\x91\xa0", ".1", false, "a circled digit"},
    {".\xc4\xb0", ".i\xcc\x87", true, "capital dotted I"},
    {".\xc4\xb1", ".i", false, "dotless i"},
    {".\xff", ".\xfe", false, "different invalid bytes"},
    {".\xff", ".\xff", true, "the same invalid byte"},
    {".A\xff", ".a\xff", true, "case beside an invalid byte"},
    {".\xc3\x84\xff", ".\xc3\xa4\xff", true, "non-ASCII case beside an invalid byte"},
    {".\x80", ".\xf4\x8f\xbe\x80", false, "an invalid byte and the character standing for it"},
    {".\xc3", ".\xc3\x83", false, "a cut sequence and a whole one"},
    {".e\xff\xcc\x81", ".\xc3\xa9\xff", false, "a mark after an invalid byte joins no letter"},
};

TEST(GroupRule, KeysAreOneGroupExactlyWhenTheyDifferInCaseOrCanonicalForm) {
  const extscan::TGroupOrder& order = extscan::DefaultGroupOrder(false);
  for (const TPair& p : kPairs) {
    // Keys are escaped for the message because many hold control characters or bytes that are not
    // UTF-8.
    const std::string what = EscapedName(p.A) + " vs " + EscapedName(p.B) + ": " + p.Why;
    // Four routes to one answer: the direct test, equal forms, a comparison of 0 and equal sort
    // keys. If one differed, keys grouped by one route would be split or merged by another.
    EXPECT_EQ(extscan::SameGroup(p.A, p.B), p.Same) << what;
    EXPECT_EQ(extscan::GroupForm(p.A) == extscan::GroupForm(p.B), p.Same) << what;
    EXPECT_EQ(order.Compare(p.A, p.B) == 0, p.Same) << what;
    EXPECT_EQ(order.SortKey(p.A) == order.SortKey(p.B), p.Same) << what;
  }
}

TEST(GroupRule, CaseSensitiveOrderKeepsCaseButJoinsCanonicalForms) {
  const extscan::TGroupOrder& order = extscan::DefaultGroupOrder(true);
  EXPECT_NE(order.Compare(".TXT", ".txt"), 0);
  EXPECT_NE(order.Compare(".\xc3\x84", ".\xc3\xa4"), 0);
  // U+00E9 against e with U+0301: no case differs here, only the composition, so the keys stay
  // equal even when case counts.
  EXPECT_EQ(order.Compare(".\xc3\xa9", ".e\xcc\x81"), 0);
  EXPECT_NE(order.Compare(".txt", ".txt\xc2\xad"), 0);
}

TEST(GroupRule, AsciiFormIsTheLowerCasedKey) {
  EXPECT_EQ(extscan::GroupForm(".TxT"), ".txt");
  // With false as second argument the letter case is left as it is.
  EXPECT_EQ(extscan::GroupForm(".TxT", false), ".TxT");
  EXPECT_EQ(extscan::GroupForm(""), "");
  // Lower-casing and decomposition both show here: U+00C9 becomes e followed by U+0301.
  EXPECT_EQ(extscan::GroupForm(".\xc3\x89"), ".e\xcc\x81");
  // The invalid byte FF passes through unchanged and the text on both sides of it is still
  // converted: A to a, and C3 84 to a, CC 88.
  EXPECT_EQ(extscan::GroupForm(".A\xff\xc3\x84"), ".a\xff" "a\xcc\x88");
}

// Every key of the table against every other: the order is a total order
// (antisymmetric, transitive), its sort keys order as Compare does, and keys
// the collation alone would call equal (case aside) still come in one fixed
// order.
TEST(GroupRule, OrderIsTotalAndAgreesWithTheSortKeys) {
  // Keys that occur in several rows, such as ".txt", are kept as often as they occur, so equal
  // keys also meet at different indexes.
  std::vector<std::string> keys;
  for (const TPair& p : kPairs) {
    keys.push_back(p.A);
    keys.push_back(p.B);
  }
  for (const bool caseSensitive : {false, true}) {
    const extscan::TGroupOrder& order = extscan::DefaultGroupOrder(caseSensitive);
    std::vector<std::string> sortKeys;
    for (const std::string& k : keys) sortKeys.push_back(order.SortKey(k));
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) {
        const int c = order.Compare(keys[i], keys[j]);
        // With i equal to j this demands c == -c, so each key must compare 0 with itself.
        ASSERT_EQ(c, -order.Compare(keys[j], keys[i]))
            << EscapedName(keys[i]) << " vs " << EscapedName(keys[j]);
        // c is not passed through Sign, so Compare has to return exactly -1, 0 or 1.
        ASSERT_EQ(Sign(sortKeys[i].compare(sortKeys[j])), c)
            << EscapedName(keys[i]) << " vs " << EscapedName(keys[j]);
        for (size_t k = 0; k < n; ++k) {
          // Only triples with i <= j <= k say anything about transitivity; the rest are skipped.
          // Ties count, so if i equals j and j equals k, this triple and its reverse together
          // force i to equal k: being in one group is transitive too.
          if (c > 0 || order.Compare(keys[j], keys[k]) > 0) continue;
          ASSERT_LE(order.Compare(keys[i], keys[k]), 0)
              << EscapedName(keys[i]) << " <= " << EscapedName(keys[j]) << " <= "
              << EscapedName(keys[k]);
        }
      }
  }
  const extscan::TGroupOrder& order = extscan::DefaultGroupOrder(false);
  EXPECT_LT(order.Compare(".txt", ".\xef\xbd\x94\xef\xbd\x98\xef\xbd\x94"), 0);
  EXPECT_LT(order.Compare(".txt", ".txt\xc2\xad"), 0);
  // In byte order B (42) would come before a (61).
  EXPECT_LT(order.Compare(".a", ".B"), 0) << "still the collation, not byte order";
  EXPECT_LT(order.Compare("", ".a"), 0);
}

}  // namespace

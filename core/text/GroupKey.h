// The one rule of which extension keys share a group, and the order of the
// groups. Two keys are one group exactly when they differ only in letter
// case or in Unicode canonical form: ".TXT" and ".txt", ".ÄÖ" and ".äö",
// a precomposed and a decomposed "é". Every other difference keeps them
// apart: a control, format or zero-width character (U+0001, DEL, a soft
// hyphen, U+200B), a width or compatibility variant (".ｔｘｔ", a ligature),
// another letter. The catalogue, the scan's merge, the library and whoever
// joins two catalogues decide "same group" here and nowhere else.
//
// The rule works on a key's group form: each run of well-formed UTF-8 in
// canonical decomposition (NFD), case-folded character by character with
// Unicode's full case folding (".STRASSE" and ".straße" are one group, as
// are ".ẞ" and ".ß"), except that a compatibility character (a ligature, a
// full-width or circled letter) folds only to its own other case (".ﬁ" stays
// apart from ".fi", ".ＴＸＴ" joins ".ｔｘｔ"), then decomposed again; every
// byte that is not well-formed UTF-8 kept exactly as it is. ASCII text is its
// own form with its letters lowered. Keys are one group exactly when their
// group forms are equal byte for byte.
//
// Groups are ordered by the collation of their forms (the user's locale,
// letter case ignored), and forms the collation calls equal (".txt" and
// ".ｔｘｔ", ".fi" and ".ﬁ") by their bytes: a total order in which the
// keys of one group, and only those, compare equal.
#pragma once

#include <string>
#include <string_view>

#include "text/Collation.h"

namespace extscan {

// Appends the group form of Key to Out. FoldCase false keeps letter case
// (for the case-sensitive catalogue: canonical form only).
void AppendGroupForm(std::string_view Key, std::string& Out, bool FoldCase = true);
std::string GroupForm(std::string_view Key, bool FoldCase = true);

// Whether two keys are one group: their group forms are equal.
bool SameGroup(std::string_view A, std::string_view B);

// The order of groups over one collation.
class TGroupOrder {
 public:
  // Collation's strength should match FoldCase (secondary with folding,
  // tertiary without); the order is total either way.
  TGroupOrder(const Collator& Collation, bool FoldCase) : collation_(Collation), fold_(FoldCase) {}

  // -1, 0 or +1; 0 exactly when the keys are one group.
  int Compare(std::string_view A, std::string_view B) const;

  // A byte string whose memcmp order is Compare's order, equal exactly for
  // keys of one group: the collation's sort key of the group form, a zero
  // byte, the form itself. Form and Utf16 are scratch buffers, so a caller
  // making many keys allocates nothing per key. A key must not hold a zero
  // byte (no file name does), or a key and the same key with zeros at its
  // end could make equal strings.
  void AppendSortKey(std::string_view Key, std::string& Form, std::u16string& Utf16,
                     std::string& Out) const;
  std::string SortKey(std::string_view Key) const;

  bool FoldsCase() const { return fold_; }

 private:
  const Collator& collation_;
  bool fold_;
};

// The orders over the environment's collators (DefaultCollator): letter case
// ignored (the catalogue's usual order), or kept.
const TGroupOrder& DefaultGroupOrder(bool CaseSensitive);

}  // namespace extscan

// The rules of the preview that shows suggested file type words before they
// are applied: which rows can be ticked, which are ticked when it opens, the
// word a ticked row gets, and the text that says what decided a suggestion.
#pragma once

#include <string>
#include <string_view>

#include "rules/TypeSuggestion.h"

namespace extscan {

// Only a suggestion of "ASCII" or "Binary" can be applied; mixed and none
// never are.
bool CanApplySuggestion(TSuggestion Suggestion);

// The word applying the suggestion gives the group; empty for one that
// cannot be applied.
std::string_view SuggestedFileType(TSuggestion Suggestion);

// Ticked when the preview opens: a suggestion that can be applied to a group
// without a word. A word the user or the library gave is never overwritten
// unasked.
bool TickedByDefault(const TGroupSuggestion& Suggestion);

// What decided the suggestion, for example "4 of 4 samples text",
// "2 text, 1 binary: <the first binary sample's path>" or "no readable
// sample"; samples without a verdict are counted by their cause (vanished
// since the scan, unreadable, empty), before the binary count that the path
// follows ("2 text, 1 unreadable, 1 binary: <path>"), and the files never
// sampled because the scan could not read their size ("2 files of size
// unknown"). A path is given as its bytes: show the whole text the way names
// are shown.
std::string SuggestionReason(const TGroupSuggestion& Suggestion);

}  // namespace extscan

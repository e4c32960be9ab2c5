// Several names in one message: the names a command skipped, listed in
// their visible form so that each can be told apart and found.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace extscan {

// How many names a message lists before it only counts the rest.
inline constexpr size_t kMaxListedNames = 20;

// The first kMaxListedNames names, each in its visible form (VisibleName)
// between double quotes, so that a blank at either end shows, joined by
// ", "; for more names, the number of the rest after them ("... 외 5개").
QString ListedNames(const std::vector<std::string>& names);

}  // namespace extscan

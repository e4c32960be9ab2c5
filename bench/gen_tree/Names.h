// Folder and file names for gen_tree's mixed tree, drawn from the name material in
// Names.cpp. Both take the caller's generator so the names follow its stream exactly.
#pragma once

#include "Random.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace gen_tree {

// The name of folder number `index` of the plan; the index keeps sibling names unique.
std::string folder_name(SplitMix64& r, size_t index);

// The name of entry `j` of one folder, new among `used` (which it extends).
std::string file_name(SplitMix64& r, uint64_t j, std::unordered_set<std::string>& used);

}  // namespace gen_tree

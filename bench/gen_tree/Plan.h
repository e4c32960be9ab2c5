// gen_tree's tree plan: every folder of the mixed tree (parent, depth, name, path) and how
// many entries each one gets, decided before anything is written so the writer threads
// can share the work without changing the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen_tree {

struct Folder {
  int parent = -1;
  int depth = 0;
  std::string name;  // last component
  std::string rel;   // path below the root, "" for the root
  uint64_t entries = 0;
  std::vector<int> children;
};

struct Plan {
  std::vector<Folder> folders;  // [0] is the root; a parent always precedes its children
  int big_folder = -1;
};

// The plan for n_files entries; a pure function of its arguments.
Plan make_plan(uint64_t n_files, uint64_t seed);

}  // namespace gen_tree

// Builds gen_tree's tree plan: about one folder per 20 files, nested up to kMaxDepth
// levels, the entries split over the folders by integer weights (skewed, with empty
// folders) plus one "many_files" folder holding min(kBigFolderFiles, N/10) entries.

#include "Plan.h"

#include "Names.h"
#include "Random.h"

#include <algorithm>

namespace gen_tree {
namespace {

constexpr int kMaxDepth = 8;
constexpr uint64_t kBigFolderFiles = 50000;

}  // namespace

Plan make_plan(uint64_t n_files, uint64_t seed) {
  Plan plan;
  SplitMix64 r{derive_seed(seed, 1, 0)};
  const uint64_t n_folders = std::max<uint64_t>(1, n_files / 20);
  plan.folders.reserve(n_folders + 1);
  plan.folders.push_back(Folder{});

  for (uint64_t i = 1; i <= n_folders; ++i) {
    const int prev = int(i - 1);
    int parent;
    uint64_t v = r.below(100);
    const bool top_level = i < 24 || r.chance(20);
    if (top_level) {
      parent = 0;  // a handful of top-level subtrees plus a few late ones
    } else if (v < 30) {
      parent = prev;  // go one level deeper
    } else if (v < 70) {
      parent = plan.folders[prev].parent;  // sibling of the previous folder
    } else if (v < 95) {
      // climb one to three levels from the previous folder
      parent = plan.folders[prev].parent;
      for (uint64_t up = 1 + r.below(3); up > 0 && parent > 0; --up)
        parent = plan.folders[parent].parent;
    } else {
      parent = int(r.below(i));  // anywhere in the tree built so far
    }
    if (parent <= 0 && !top_level) {
      // stay inside the current top-level subtree
      parent = prev;
      while (plan.folders[parent].depth > 1) parent = plan.folders[parent].parent;
    }
    while (plan.folders[parent].depth >= kMaxDepth) parent = plan.folders[parent].parent;

    Folder f;
    f.parent = parent;
    f.depth = plan.folders[parent].depth + 1;
    f.name = folder_name(r, i);
    plan.folders.push_back(std::move(f));
    plan.folders[parent].children.push_back(int(i));
  }

  // The big folder: the first one at depth 2 (or the deepest available), renamed so
  // it is easy to find.
  for (size_t i = 1; i < plan.folders.size(); ++i)
    if (plan.folders[i].depth == 2) {
      plan.big_folder = int(i);
      break;
    }
  if (plan.big_folder < 0) plan.big_folder = int(plan.folders.size() - 1);
  if (plan.big_folder > 0)
    plan.folders[plan.big_folder].name = "many_files_d" + std::to_string(plan.big_folder);

  for (size_t i = 1; i < plan.folders.size(); ++i) {
    Folder& f = plan.folders[i];
    const Folder& p = plan.folders[f.parent];
    f.rel = p.rel.empty() ? f.name : p.rel + "/" + f.name;
  }

  // Entries per folder: integer weights so the split is exact and portable.
  const uint64_t big = std::min<uint64_t>(kBigFolderFiles, n_files / 10);
  const uint64_t rest = n_files - big;
  std::vector<uint64_t> weight(plan.folders.size());
  uint64_t total_weight = 0;
  for (size_t i = 0; i < plan.folders.size(); ++i) {
    if (int(i) == plan.big_folder) continue;
    uint64_t w = r.chance(800) ? 0 : 1 + r.below(30);
    if (r.chance(300)) w *= 8;
    weight[i] = w;
    total_weight += w;
  }
  if (total_weight == 0) {
    weight[0] = 1;
    total_weight = 1;
  }
  uint64_t assigned = 0;
  for (size_t i = 0; i < plan.folders.size(); ++i) {
    // rest * w fits easily: rest <= 2^40 in practice, w <= 240.
    plan.folders[i].entries = rest * weight[i] / total_weight;
    assigned += plan.folders[i].entries;
  }
  for (size_t i = 0; assigned < rest; i = (i + 1) % plan.folders.size())
    if (weight[i] > 0) {
      ++plan.folders[i].entries;
      ++assigned;
    }
  plan.folders[plan.big_folder].entries += big;
  return plan;
}

}  // namespace gen_tree

/*
 * Finds a linked entry's inode by binary search over its address, and empties the tree.
 */
#include "model/ScanTree.h"

#include <algorithm>
#include <functional>

namespace extscan {

uint64_t TScanTree::InodeOf(const THFileItem* Item) const {
  const auto at = std::lower_bound(
      LinkedInodes.begin(), LinkedInodes.end(), Item,
      [](const std::pair<const THFileItem*, uint64_t>& e, const THFileItem* i) {
        // std::less orders pointers even into unrelated arrays, where a plain < is unspecified;
        // LinkedInodes must be sorted the same way.
        return std::less<const THFileItem*>()(e.first, i);
      });
  return at != LinkedInodes.end() && at->first == Item ? at->second : 0;
}

void TScanTree::Clear() {
  // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
  std::vector<TScanFolder>().swap(Folders);
  std::vector<std::pair<const THFileItem*, uint64_t>>().swap(LinkedInodes);
  HasFacts = false;
}

}  // namespace extscan

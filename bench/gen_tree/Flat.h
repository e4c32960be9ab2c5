// gen_tree's flat shapes, which measure the cost of extensions rather than of the walk:
// N empty files in folders of kFlatFolderFiles one level below DIR, all with one
// extension (f0000000.txt ...) or each with an extension of its own (f.e0000000 ...).
#pragma once

#include <cstdint>
#include <string>

namespace gen_tree {

// The flat shapes: N empty files, kFlatFolderFiles per folder d0000 ... below DIR.
constexpr uint64_t kFlatFolderFiles = 1000;

// Writes the flat shape below rootfd with `threads` threads; on failure returns false
// with a message in `error`.
bool write_flat(int rootfd, uint64_t n_files, bool distinct, uint64_t threads, std::string& error);

}  // namespace gen_tree

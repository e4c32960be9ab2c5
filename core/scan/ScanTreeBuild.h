// Keeps the walk's folders in the catalogue (THDsInfo::Tree) before the walk's
// nodes go: the folders in the order of a depth-first walk, each with its
// entries, and the inodes of the entries with more than one link.
#pragma once

#include <vector>

#include "scan/ScanWalk.h"

namespace extscan {

// Notes the folders the walk could not read, in the order of a depth-first
// walk: those it could not open or list, and those whose entries it listed
// but could not stat.
void NoteUnreadable(THDsInfo& Catalogue, const TScanNode* Root);

void KeepScanTree(THDsInfo& Catalogue, const TScanNode* Root, std::vector<TScanWorker>& Workers,
                  bool Facts);

}  // namespace extscan

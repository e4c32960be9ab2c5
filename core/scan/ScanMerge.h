// The merge after the parallel walk: files the walk's entries into the
// catalogue's groups so that the result is exactly what one depth-first walk
// in listing order, filing file after file, gives.
#pragma once

#include <vector>

#include "scan/ScanWalk.h"

namespace extscan {

// Files every entry the walk could stat. Into an empty sorted catalogue with
// the catalogue's own order (OneSortBuild: the walk made the sort keys) the
// groups come from one sort of the distinct keys; otherwise each new key is
// looked up and added in the order the walk first met it.
void MergeWalk(THDsInfo& Catalogue, TScanNode* Root, std::vector<TScanWorker>& Workers, int Threads,
               bool OneSortBuild);

}  // namespace extscan

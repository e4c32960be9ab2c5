// The comparison of two scans on stdout: one line (or JSON object) per
// extension in the comparison's order, each followed with Files by its
// files' changes, then the total line.
#pragma once

#include "compare/ScanCompare.h"

class THDsInfo;

namespace extscancli {

// Stops at the first write that fails and returns its errno; 0 when
// everything went to the stream (the caller flushes). The files of many
// extensions are joined and their lines made side by side on up to Threads
// threads (0: one per core).
int WriteComparison(const extscan::TScanComparison& Comparison, const THDsInfo& Before,
                    const THDsInfo& Now, bool Files, bool Json, int Threads);

}  // namespace extscancli

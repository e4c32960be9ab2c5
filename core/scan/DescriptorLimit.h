// The walk keeps many folders open at once, so a scan raises the soft limit
// of open files (RLIMIT_NOFILE) to the hard limit. The raise lasts only as
// long as a scan runs: programs started afterwards (an editor, a file manager)
// inherit the process's own limit again, since programs that use select()
// misbehave with descriptors above 1024.
#pragma once

#include <sys/resource.h>

namespace extscan {

// Raises the limit while at least one holder lives (scans may overlap); the
// last one to go puts back the limit that was in force before the first.
class TDescriptorLimitRaise {
 public:
  TDescriptorLimitRaise();
  ~TDescriptorLimitRaise();
  TDescriptorLimitRaise(const TDescriptorLimitRaise&) = delete;
  TDescriptorLimitRaise& operator=(const TDescriptorLimitRaise&) = delete;
};

}  // namespace extscan

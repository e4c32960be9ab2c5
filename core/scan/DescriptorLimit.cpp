#include "scan/DescriptorLimit.h"

#include <mutex>

namespace extscan {

namespace {

std::mutex gMutex;
int gHolders = 0;
bool gRaised = false;
rlim_t gBefore = 0;  // the soft limit before the raise
rlim_t gRaisedTo = 0;

}  // namespace

TDescriptorLimitRaise::TDescriptorLimitRaise() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gHolders++ > 0) return;
  struct rlimit rl;
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur >= rl.rlim_max) return;
  const rlim_t before = rl.rlim_cur;
  rl.rlim_cur = rl.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &rl) != 0) return;
  gRaised = true;
  gBefore = before;
  gRaisedTo = rl.rlim_cur;
}

TDescriptorLimitRaise::~TDescriptorLimitRaise() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (--gHolders > 0 || !gRaised) return;
  gRaised = false;
  struct rlimit rl;
  // Someone else who changed the limit meanwhile keeps what they set.
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur != gRaisedTo) return;
  rl.rlim_cur = gBefore;
  setrlimit(RLIMIT_NOFILE, &rl);
}

}  // namespace extscan

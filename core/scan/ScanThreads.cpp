// The threads of the walk: the workers, and the calling thread steering them
// by the worker policy while they run.
#include <algorithm>
#include <chrono>
#include <system_error>

#include "scan/ScanWalk.h"

namespace extscan {

namespace {

// Too few entries in a period to tell what one costs.
constexpr uint64_t kMinEntriesMeasured = 64;

}  // namespace

void TScanWalk::Run() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stack_.push_back(TTask{root_, 0, 0, false});
  }
  std::vector<std::thread> threads;
  threads.reserve(workers_.size());
  const size_t start =
      options_.Threads > 0
          ? workers_.size()
          : static_cast<size_t>(extscan::StartWorkers(rootClass_, cores_, openFilesLimit_));
  StartWorkers(threads, std::min(start, workers_.size()));
  if (threads.empty()) {
    if (options_.Progress) options_.Progress->Workers.store(1, std::memory_order_relaxed);
    Loop(0);  // no thread to be had: the walk runs here, at one worker
    workers_.resize(1);
  } else {
    try {
      Steer(threads);
    } catch (...) {
      // Out of memory while measuring: the walk stops as when a worker
      // meets it, and the scan rethrows it once the entries are filed.
      std::lock_guard<std::mutex> lock(mu_);
      if (!error_) error_ = std::current_exception();
      failed_.store(true, std::memory_order_relaxed);
    }
    for (std::thread& t : threads) t.join();
    workers_.resize(threads.size());  // the ones never started made nothing
  }
  for (TScanWorker& wk : workers_) wk.Listing.Free();  // room for the merge
}

// Starts workers up to Count; false when the system gave no more threads.
bool TScanWalk::StartWorkers(std::vector<std::thread>& Threads, size_t Count) {
  while (Threads.size() < Count) {
    const size_t w = Threads.size();
    try {
      Threads.emplace_back([this, w] {
        meters_[w].Begin();
        Loop(w);
      });
    } catch (const std::system_error&) {
      return false;
    }
    if (options_.Progress)
      options_.Progress->Workers.store(static_cast<int>(Threads.size()), std::memory_order_relaxed);
  }
  return true;
}

// Every period until the walk is over: measures the workers, asks the policy
// and follows it.
void TScanWalk::Steer(std::vector<std::thread>& Threads) {
  TMeterSampler sampler(meters_.get(), workers_.size());
  bool growing = true;
  double rateBeforeStep = 0;
  const auto period = std::chrono::duration<double>(kSamplePeriod);
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    if (finished_.wait_for(lock, period, [this] { return done_; })) return;
    const bool workWaits = !stack_.empty();
    lock.unlock();
    const TMeterPeriod p = sampler.Sample(Threads.size());
    TWorkerSample s;
    s.Class = rootClass_ == TFsClass::Slow || remoteMet_.load(std::memory_order_relaxed)
                  ? TFsClass::Slow
                  : TFsClass::Local;
    s.Workers = static_cast<int>(Threads.size());
    s.Cores = cores_;
    s.OpenFilesLimit = openFilesLimit_;
    s.Fixed = options_.Threads > 0;
    s.StatChunk = statChunk_.load(std::memory_order_relaxed);
    s.Growing = growing;
    s.Rate = p.Seconds > 0 ? static_cast<double>(p.Entries) / p.Seconds : 0;
    s.RateBeforeStep = rateBeforeStep;
    const double workerSeconds = p.Seconds * static_cast<double>(Threads.size());
    s.BusyShare = workerSeconds > 0 ? std::min(1.0, p.BusySeconds / workerSeconds) : 0;
    s.BlockedShare = p.BusySeconds > 0 ? p.BlockedSeconds / p.BusySeconds : 0;
    s.SecondsPerEntry =
        p.Entries >= kMinEntriesMeasured ? p.BusySeconds / static_cast<double>(p.Entries) : 0;
    s.WorkWaits = workWaits;
    const TWorkerStep step = NextWorkerStep(s);
    statChunk_.store(step.StatChunk, std::memory_order_relaxed);
    growing = step.Growing;
    rateBeforeStep = step.Doubled ? s.Rate : 0;
    if (static_cast<size_t>(step.Workers) > Threads.size() &&
        !StartWorkers(Threads, std::min(static_cast<size_t>(step.Workers), workers_.size())))
      growing = false;
    lock.lock();
  }
}

}  // namespace extscan

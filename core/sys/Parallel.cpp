#include "sys/Parallel.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace extscan {

namespace {

// The threads RunShares uses, started once and kept: a scan runs several
// short parallel steps one after another, and starting a thread costs about
// as much as one step of a small catalogue. One job at a time; a RunShares
// that finds the pool busy (another scan, or a share that runs shares itself)
// starts threads of its own instead.
class TPool {
 public:
  // The pool of this process (a child after fork gets a new one: the
  // threads of its parent do not exist there).
  static TPool& Get() {
    static std::mutex mu;
    static TPool* pool = nullptr;
    std::lock_guard<std::mutex> lock(mu);
    if (!pool || pool->pid_ != getpid())
      pool = new TPool();  // the old one stays: its threads are gone
    return *pool;
  }

  // Runs the job on the calling thread and up to Shares - 1 pool threads;
  // false (nothing run) when the pool is busy.
  bool TryRun(size_t Shares, const std::function<void(size_t)>& Body, std::exception_ptr& Error) {
    std::unique_lock<std::mutex> job(jobMu_, std::try_to_lock);
    if (!job.owns_lock()) return false;
    Grow(Shares - 1);
    uint64_t generation;
    {
      std::lock_guard<std::mutex> lock(mu_);
      body_ = &Body;
      shares_ = Shares;
      next_.store(0);
      error_ = nullptr;
      generation = ++generation_;
    }
    cv_.notify_all();
    Work(generation);
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [this] { return running_ == 0; });  // every share taken and ended
    body_ = nullptr;                                     // from now on no thread joins this job
    Error = error_;
    return true;
  }

 private:
  TPool() : pid_(getpid()) {}

  void Grow(size_t Wanted) {
    while (threads_ < Wanted) {
      try {
        std::thread([this] { Serve(); }).detach();
      } catch (const std::system_error&) {
        return;  // no more threads to be had: the shares are run by those there are
      }
      ++threads_;
    }
  }

  // Joins job Generation, unless it is over, and takes its shares until none
  // is left.
  void Work(uint64_t Generation) {
    const std::function<void(size_t)>* body;
    size_t shares;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (generation_ != Generation || !body_) return;
      ++running_;
      body = body_;
      shares = shares_;
    }
    for (size_t s; (s = next_.fetch_add(1)) < shares;) {
      try {
        (*body)(s);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mu_);
        if (!error_) error_ = std::current_exception();
      }
    }
    std::lock_guard<std::mutex> lock(mu_);
    if (--running_ == 0) done_.notify_all();
  }

  void Serve() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mu_);
        cv_.wait(lock, [&] { return generation_ != seen && body_ != nullptr; });
        seen = generation_;
      }
      Work(seen);
    }
  }

  const pid_t pid_;
  std::mutex jobMu_;  // held while a job runs
  std::mutex mu_;
  std::condition_variable cv_;    // a new job
  std::condition_variable done_;  // the job's last share ended
  const std::function<void(size_t)>* body_ = nullptr;
  size_t shares_ = 0;
  std::atomic<size_t> next_{0};
  size_t running_ = 0;
  uint64_t generation_ = 0;
  size_t threads_ = 0;
  std::exception_ptr error_;
};

// Without the pool: a thread per share, as far as threads can be started.
void RunOnNewThreads(size_t Shares, const std::function<void(size_t)>& Body,
                     std::exception_ptr& Error) {
  std::mutex mu;
  auto run = [&](size_t share) {
    try {
      Body(share);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mu);
      if (!Error) Error = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(Shares - 1);
  size_t started = 1;
  for (; started < Shares; ++started) {
    try {
      pool.emplace_back(run, started);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the calling thread does the rest
    }
  }
  run(0);
  for (size_t rest = started; rest < Shares; ++rest) run(rest);
  for (auto& t : pool) t.join();
}

}  // namespace

int AvailableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n ? static_cast<int>(n) : 1;
}

void RunShares(size_t Shares, const std::function<void(size_t)>& Body) {
  if (Shares == 0) return;
  std::exception_ptr error;
  if (Shares == 1) {
    Body(0);
    return;
  }
  if (!TPool::Get().TryRun(Shares, Body, error)) RunOnNewThreads(Shares, Body, error);
  if (error) std::rethrow_exception(error);
}

}  // namespace extscan

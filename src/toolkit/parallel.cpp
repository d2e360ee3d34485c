#include "toolkit/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/files.h"

namespace curvex::toolkit {
namespace {

// One round of work: the tasks, and who takes part.
struct Round {
  std::size_t count = 0;
  unsigned threads = 1;
  const std::function<void(std::size_t, unsigned)>* task = nullptr;
  std::atomic<std::size_t> next{0};
  std::atomic<unsigned> joined{1};  // the caller is worker 0
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex error_mutex;

  void work(unsigned worker) {
    try {
      for (std::size_t i = next++; i < count && !failed; i = next++) (*task)(i, worker);
    } catch (...) {
      std::lock_guard<std::mutex> lock(error_mutex);
      if (!error) error = std::current_exception();
      failed = true;
    }
  }
};

// Threads kept from one round of work to the next: starting and ending a
// thread per processor costs about a millisecond each time, and a check has
// several rounds. The helpers wait between rounds until they are let go.
class Helpers {
 public:
  // Makes sure `wanted` helpers are there or on their way. They are started
  // by a thread of their own, so that the caller need not wait for them: a
  // helper that comes up joins the round under way.
  void start(unsigned wanted) {
    platform::PrepareAllocatorForThreads();
    std::lock_guard<std::mutex> lock(mutex_);
    if (wanted <= requested_) return;
    requested_ = wanted;
    if (starter_running_) return;  // it goes on to the new count
    starter_running_ = true;
    ++launching_;
    try {
      std::thread(&Helpers::launch, this).detach();
    } catch (...) {
      starter_running_ = false;
      --launching_;
      requested_ = launched_;  // no thread to start them: the callers do the work
    }
  }

  // Lets the helpers go: those waiting end now, those at work after their
  // task. The next round starts them again.
  void let_go() {
    std::unique_lock<std::mutex> lock(mutex_);
    requested_ = 0;
    launched_ = 0;
    ++era_;
    wake_.notify_all();
    wait_for_launches(lock);
  }

  bool round_under_way() const { return in_use_; }

  unsigned on_their_way() {
    std::lock_guard<std::mutex> lock(mutex_);
    return launching_;
  }

  // Runs a round on the caller and up to `threads` - 1 helpers.
  void run(Round& round) {
    if (in_use_.exchange(true)) {
      // A round from within a round, or from another thread: the caller alone.
      round.work(0);
      return;
    }
    struct Release {
      std::atomic<bool>& flag;
      ~Release() { flag = false; }
    } release{in_use_};
    start(round.threads - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      round_ = &round;
      ++generation_;
    }
    wake_.notify_all();
    round.work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    round_ = nullptr;  // no helper joins it from now on
    done_.wait(lock, [&] { return working_ == 0; });
    // Helpers not yet started are not started for this round; the next one
    // asks for them again.
    requested_ = launched_;
    wait_for_launches(lock);
  }

 private:
  // Until every thread made has begun to run: a thread made and not yet
  // running holds memory that nothing else points to, so a caller returns
  // only once there is none (the leak checker looks at every return).
  void wait_for_launches(std::unique_lock<std::mutex>& lock) {
    launched_all_.wait(lock, [&] { return launching_ == 0; });
  }

  // One thread made (or not made after all) is no longer on its way.
  void settle_launch(std::unique_lock<std::mutex>&) {
    if (--launching_ == 0) launched_all_.notify_all();
  }

  // The starter: makes helpers one after another until there are as many as
  // are asked for.
  void launch() {
    std::unique_lock<std::mutex> lock(mutex_);
    settle_launch(lock);
    while (launched_ < requested_) {
      ++launched_;
      ++launching_;
      const std::uint64_t era = era_;
      lock.unlock();
      bool made = true;
      try {
        std::thread(&Helpers::serve, this, era).detach();
      } catch (...) {
        made = false;  // no more threads to be had: those there and the callers do the work
      }
      lock.lock();
      if (!made) {
        settle_launch(lock);
        if (era == era_) --launched_;
        requested_ = launched_;
      }
    }
    starter_running_ = false;
  }

  // A helper of the era `era`: it serves rounds until it is let go.
  void serve(std::uint64_t era) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    settle_launch(lock);
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen || era_ != era; });
      if (era_ != era) return;
      seen = generation_;
      Round* round = round_;
      if (round == nullptr) continue;
      const unsigned worker = round->joined++;
      if (worker >= round->threads) continue;
      ++working_;
      lock.unlock();
      round->work(worker);
      lock.lock();
      if (--working_ == 0) done_.notify_all();
    }
  }

  std::atomic<bool> in_use_{false};  // one round at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_, launched_all_;
  Round* round_ = nullptr;
  std::uint64_t generation_ = 0;
  unsigned working_ = 0;
  unsigned requested_ = 0;  // helpers asked for
  unsigned launched_ = 0;   // helpers made in this era
  unsigned launching_ = 0;  // threads made and not yet running
  bool starter_running_ = false;
  std::uint64_t era_ = 0;  // helpers let go belong to an earlier one
};

// Never destroyed: helpers not let go wait for work until the process ends.
Helpers& TheHelpers() {
  static Helpers& helpers = *new Helpers;
  return helpers;
}

}  // namespace

void StartThreads(unsigned threads) {
  if (threads > 1) TheHelpers().start(threads - 1);
}

void EndThreads() { TheHelpers().let_go(); }

unsigned ThreadsOnTheirWay() { return TheHelpers().on_their_way(); }

unsigned CheckThreads() { return platform::ProcessorsAvailable(); }

bool RoundUnderWay() { return TheHelpers().round_under_way(); }

void ParallelFor(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t, unsigned)>& task) {
  if (count == 0) return;
  Round round;
  round.count = count;
  round.threads = static_cast<unsigned>(std::min<std::size_t>(std::max(1u, threads), count));
  round.task = &task;
  if (round.threads == 1) {
    round.work(0);
  } else {
    TheHelpers().run(round);
  }
  if (round.error) std::rethrow_exception(round.error);
}

}  // namespace curvex::toolkit

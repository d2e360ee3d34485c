#include "toolkit/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace curvex::toolkit {
namespace {

// Every task runs once, on a worker below the number asked for, whatever the
// threads kept from the calls before (more, fewer, or still starting).
TEST(ParallelForTest, RunsEveryTaskOnceOnWorkersBelowTheCount) {
  struct Case {
    std::size_t count;
    unsigned threads;
  };
  StartThreads(3);
  for (const Case& c : {Case{1000, 4}, Case{1000, 1}, Case{3, 8}, Case{5000, 15}, Case{1000, 2},
                        Case{1, 15}, Case{64, 0}}) {
    SCOPED_TRACE(testing::Message() << c.count << " tasks on " << c.threads << " threads");
    std::vector<std::atomic<int>> runs(c.count);
    std::atomic<bool> worker_in_range{true};
    ParallelFor(c.count, c.threads, [&](std::size_t i, unsigned worker) {
      if (worker >= std::max(1u, c.threads)) worker_in_range = false;
      ++runs[i];
    });
    EXPECT_TRUE(worker_in_range);
    for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(runs[i], 1) << "task " << i;
  }
}

// The exception of a task reaches the caller, and only once no task is
// running any more; the threads serve the next call as before.
TEST(ParallelForTest, ThrowsOnceEveryWorkerHasEnded) {
  std::atomic<int> running{0};
  try {
    ParallelFor(10000, 8, [&](std::size_t i, unsigned) {
      ++running;
      if (i == 100) {
        --running;
        throw std::runtime_error("task 100");
      }
      std::this_thread::yield();  // a while for the others to run beside it
      --running;
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "task 100");
  }
  EXPECT_EQ(running, 0);
  std::atomic<std::size_t> sum{0};
  ParallelFor(100, 8, [&](std::size_t i, unsigned) { sum += i; });
  EXPECT_EQ(sum, 4950u);
}

// Work started from within a task (the memory of an array made there, say)
// is done on that task's thread.
TEST(ParallelForTest, WorkWithinATaskIsDone) {
  std::vector<std::atomic<int>> inner(8 * 50);
  ParallelFor(8, 4, [&](std::size_t outer, unsigned) {
    ParallelFor(50, 4, [&](std::size_t i, unsigned worker) {
      EXPECT_LT(worker, 4u);
      ++inner[outer * 50 + i];
    });
  });
  for (std::size_t i = 0; i < inner.size(); ++i) ASSERT_EQ(inner[i], 1) << i;
}

}  // namespace
}  // namespace curvex::toolkit

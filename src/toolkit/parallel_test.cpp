#include "toolkit/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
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

// A round is under way for its tasks, on every worker and within a task's
// own round, and over once ParallelFor returns.
TEST(ParallelForTest, ARoundIsUnderWayWhileItsTasksRun) {
  EXPECT_FALSE(RoundUnderWay());
  std::atomic<int> outside{0}, inner_outside{0};
  ParallelFor(64, 4, [&](std::size_t, unsigned) {
    if (!RoundUnderWay()) ++outside;
    ParallelFor(3, 4, [&](std::size_t, unsigned) {
      if (!RoundUnderWay()) ++inner_outside;
    });
    if (!RoundUnderWay()) ++outside;
  });
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(inner_outside, 0);
  EXPECT_FALSE(RoundUnderWay());
}

// Four tasks that each wait for the others to start: done only when four
// threads take part. False when they did not come within ten seconds.
[[maybe_unused]] bool FourThreadsTookPart() {  // used where threads are counted
  std::atomic<int> started{0};
  std::atomic<bool> all_came{true};
  ParallelFor(4, 4, [&](std::size_t, unsigned) {
    ++started;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (started < 4) {
      if (std::chrono::steady_clock::now() > give_up) {
        all_came = false;
        return;
      }
      std::this_thread::yield();
    }
  });
  return all_came;
}

// The threads let go end, and the next call has its helpers again.
TEST(ParallelForTest, ThreadsLetGoEndAndComeBackForTheNextCall) {
#ifndef __linux__
  GTEST_SKIP() << "the threads are counted in /proc";
#else
  auto threads_of_this_process = [] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
      ++n;
    return n;
  };
  auto only_the_caller_left = [&] {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (threads_of_this_process() > 1) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  };
  EndThreads();
  ASSERT_TRUE(only_the_caller_left()) << "threads of earlier tests";
  ASSERT_TRUE(FourThreadsTookPart());
  EXPECT_GE(threads_of_this_process(), 4u);
  EndThreads();
  EXPECT_TRUE(only_the_caller_left()) << threads_of_this_process() << " threads";
  EXPECT_TRUE(FourThreadsTookPart());
  EndThreads();
#endif
}

// No call returns while a thread it made is not yet running (such a thread
// holds memory nothing else points to, which the leak checker reports), even
// when the threads asked for are let go or the work is done before they came.
TEST(ParallelForTest, ReturnsWithNoThreadHalfMade) {
  for (int round = 0; round < 20; ++round) {
    StartThreads(14);
    EndThreads();
    ASSERT_EQ(ThreadsOnTheirWay(), 0u) << "let go, round " << round;
    StartThreads(14);
    ParallelFor(2, 14, [](std::size_t, unsigned) {});
    ASSERT_EQ(ThreadsOnTheirWay(), 0u) << "after the work, round " << round;
  }
  EndThreads();
}

}  // namespace
}  // namespace curvex::toolkit

#include "toolkit/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace curvex::toolkit {

unsigned CheckThreads() { return platform::ProcessorsAvailable(); }

void ParallelFor(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t, unsigned)>& task) {
  if (count == 0) return;
  const unsigned n = static_cast<unsigned>(std::min<std::size_t>(std::max(1u, threads), count));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex error_mutex;
  auto work = [&](unsigned worker) {
    try {
      for (std::size_t i = next++; i < count && !failed; i = next++) task(i, worker);
    } catch (...) {
      std::lock_guard<std::mutex> lock(error_mutex);
      if (!error) error = std::current_exception();
      failed = true;
    }
  };
  platform::ShareAllocatorAmongThreads();
  std::vector<std::thread> pool;
  try {
    pool.reserve(n - 1);
    for (unsigned w = 1; w < n; ++w) pool.emplace_back(work, w);
  } catch (...) {
    // No more threads to be had: those started and this one do the work.
  }
  work(0);
  for (std::thread& t : pool) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace curvex::toolkit

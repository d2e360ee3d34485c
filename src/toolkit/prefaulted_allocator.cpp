#include "toolkit/prefaulted_allocator.h"

#include <algorithm>

#include "toolkit/parallel.h"

namespace curvex::toolkit {

void TouchPages(void* p, std::size_t bytes) {
  constexpr std::size_t kParallelBytes = std::size_t{1} << 20, kSlice = 256 * 1024, kPage = 4096;
  // On one processor (or while a round of work is under way, where the
  // touching would be the caller's alone) touching ahead costs what the first
  // writes would, and an array reserved by an estimate is not written through.
  if (bytes < kParallelBytes || CheckThreads() == 1 || RoundUnderWay()) return;
  auto* at = static_cast<volatile char*>(p);
  ParallelFor((bytes + kSlice - 1) / kSlice, CheckThreads(), [&](std::size_t slice, unsigned) {
    const std::size_t end = std::min(bytes, (slice + 1) * kSlice);
    for (std::size_t k = slice * kSlice; k < end; k += kPage) at[k] = 0;
  });
}

}  // namespace curvex::toolkit

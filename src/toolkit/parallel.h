// Work spread over threads: tasks 0..count-1 taken in turn by `threads`
// workers, threads kept from one call to the next. An exception in a task (an
// allocation that failed) stops the work and is thrown again to the caller
// once every worker has ended.
#pragma once

#include <cstddef>
#include <functional>

namespace curvex::toolkit {

// The threads for a check: one per processor the process may run on.
unsigned CheckThreads();

// Starts the threads that ParallelFor will need for `threads` workers, and
// returns at once: they are ready by the time the work comes.
void StartThreads(unsigned threads);

// Lets the threads that wait for work end, without waiting for them to end
// (only for any still starting): a process whose threads are all waiting at
// its end takes milliseconds longer to end, the threads ending together. The
// next ParallelFor starts them again.
void EndThreads();

// For tests: the threads made and not yet running. ParallelFor and EndThreads
// return only when there are none (StartThreads returns at once).
unsigned ThreadsOnTheirWay();

// Whether a round of ParallelFor is under way, so that one called now runs
// on its caller alone.
bool RoundUnderWay();

// Calls task(index, worker) for every index below `count`, on at most
// `threads` threads (the caller's among them); `worker` is below `threads`.
void ParallelFor(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t index, unsigned worker)>& task);

}  // namespace curvex::toolkit

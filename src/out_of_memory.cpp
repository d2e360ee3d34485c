// What the program does when memory runs out inside a library that asks for
// it without exceptions (`new (std::nothrow)`): the JSON reader's parser does
// so for its string buffer and does not check the answer, so a null pointer
// would be written through later. CURVEX ends instead, with the same line and
// status as when an exception tells it memory ran out. Interface files keep the
// whole curves they were given: each curve is flushed as it is committed.
#include "out_of_memory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

#include "console/console.h"

namespace curvex {

void EndOutOfMemory() {
  static std::atomic_flag told = ATOMIC_FLAG_INIT;
  if (told.test_and_set()) {
    // Another thread is saying it and ending the program.
    for (;;) std::this_thread::yield();
  }
  // Through C's standard error, which needs no buffer that may not be had now.
  std::fflush(stdout);
  std::fputs("curvex: out of memory", stderr);
  std::fputs(SystemLineEnd().data(), stderr);  // a literal: NUL-terminated
  std::_Exit(EXIT_FAILURE);
}

}  // namespace curvex

// The sanitizers bring their own allocator and check that what is freed was
// allocated by it: there the library's own forms stay.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

void* AllocateOrEnd(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  curvex::EndOutOfMemory();
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrEnd(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrEnd(size);
}
#endif

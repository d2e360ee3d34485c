// An allocator for the index's large arrays. Memory new to the process is
// given by the system a page at a time, as each is first written, and for the
// megabytes of a large file's index that cost more than the copy into it (in
// the serial merge of the pieces, some 5 ms of a 500 MB file's). Arrays of a
// megabyte and more have their pages given on every processor at once before
// they are handed over.
#pragma once

#include <cstddef>
#include <memory>

namespace curvex::toolkit {

// Writes to every page of [p, p + bytes) on all processors, when it is a
// megabyte or more and the process has more than one; a smaller block is left
// to be faulted in as it is used.
void TouchPages(void* p, std::size_t bytes);

template <class T>
struct PrefaultedAllocator {
  using value_type = T;

  PrefaultedAllocator() = default;
  template <class U>
  PrefaultedAllocator(const PrefaultedAllocator<U>&) {}  // NOLINT: as std::allocator converts

  T* allocate(std::size_t n) {
    T* p = std::allocator<T>().allocate(n);
    TouchPages(p, n * sizeof(T));
    return p;
  }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }

  template <class U>
  bool operator==(const PrefaultedAllocator<U>&) const {
    return true;
  }
};

}  // namespace curvex::toolkit

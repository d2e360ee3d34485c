/*
 * Places each read by its offset within a page.
 */
#include "toolkit/read_buffer.h"

namespace curvex::toolkit {

char* ReadBuffer::place(std::uint64_t offset, std::size_t size, std::size_t slack) {
  if (capacity_ < size + slack + kPage) {
    storage_ = std::make_unique_for_overwrite<char[]>(size + slack + kPage);
    capacity_ = size + slack + kPage;
  }
  const auto base = reinterpret_cast<std::uintptr_t>(storage_.get());
  // A base ending in 0x010 with offset 0 shifts by 0xFF0; the extra page covers it.
  data_ = storage_.get() + ((offset - base) & (kPage - 1));
  size_ = size;
  return data_;
}

}  // namespace curvex::toolkit

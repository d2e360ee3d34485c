/*
 * Holds a file's bytes and the blanks after them in one owned buffer, mapped when large and from
 * new[] otherwise; the deleter carries the mapped length, so release matches allocation.
 */
#include "toolkit/summary_bytes.h"

#include <cstring>

#include "platform/files.h"

namespace curvex::toolkit {

namespace {
constexpr std::size_t kMappedFrom = std::size_t{4} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void BufferRelease::operator()(char* p) const {
  if (mapped)
    platform::FreeMemory(p, mapped);
  else
    delete[] p;
}

SummaryBytes::Buffer SummaryBytes::make_buffer(std::size_t bytes) {
  if (bytes >= kMappedFrom) {
    // Rounded up to whole huge pages, so 5 MiB takes 6. The deleter keeps this rounded length,
    // which is the one that was allocated.
    std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (void* p = platform::AllocateMemory(length))
      return Buffer(static_cast<char*>(p), BufferRelease{length});
  }
  // Also reached when mapping fails; a zero length selects delete[].
  return Buffer(new char[bytes], BufferRelease{});
}

void SummaryBytes::allocate(std::size_t size) {
  // Not value-initialised: the file's bytes overwrite it, only the padding is set.
  data_ = make_buffer(size + kPadding);
  size_ = size;
  std::memset(data_.get() + size, ' ', kPadding);
}

void SummaryBytes::assign(std::string_view text) {
  allocate(text.size());
  if (!text.empty()) std::memcpy(data_.get(), text.data(), text.size());
}

char* SummaryBytes::reset(std::size_t size) {
  allocate(size);
  return data_.get();
}

void SummaryBytes::clear() {
  data_.reset();
  size_ = 0;
}

}  // namespace curvex::toolkit

#include "toolkit/summary_bytes.h"

#include <cerrno>
#include <cstring>
#include <optional>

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
    std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (void* p = platform::AllocateMemory(length))
      return Buffer(static_cast<char*>(p), BufferRelease{length});
  }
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

int SummaryBytes::read_file(platform::FileHandle file) {
  clear();
  const std::optional<platform::FileIdentity> id = platform::IdentityOf(file);
  if (!id) return EBADF;
  if (id->directory) return EISDIR;
  std::size_t expected = id->size > 0 ? static_cast<std::size_t>(id->size) : 0;
  Buffer buf = make_buffer(expected + kPadding);
  std::size_t room = expected + kPadding, got = 0;
  for (;;) {
    if (got == room) {  // the file grew while it was read (or reports no size): make room
      std::size_t bigger = room * 2 + 65536;
      Buffer grown = make_buffer(bigger);
      std::memcpy(grown.get(), buf.get(), got);
      buf = std::move(grown);
      room = bigger;
    }
    std::size_t n = 0;
    if (int err =
            platform::ReadAt(file, static_cast<std::int64_t>(got), buf.get() + got, room - got, n))
      return err;
    if (n == 0) break;
    got += n;
  }
  if (room - got < kPadding) {
    Buffer grown = make_buffer(got + kPadding);
    std::memcpy(grown.get(), buf.get(), got);
    buf = std::move(grown);
  }
  data_ = std::move(buf);
  size_ = got;
  std::memset(data_.get() + got, ' ', kPadding);
  return 0;
}

}  // namespace curvex::toolkit

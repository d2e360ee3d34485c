// A buffer for reads from the file that puts the bytes at the same place
// within a page of memory as they have within a page of the file.
//
// The system copies a read from its page cache, and where it writes a few
// bytes ahead of where it reads in the addresses' last 12 bits (1 to 31
// bytes), the processor takes its reads for reads of what it has just
// written, and waits: on the development machine (AMD EPYC, family 25) the
// 500 MB file read in parts of 64 KiB took 0.42 s of system time so, 0.09 s
// otherwise. A buffer of 128 KiB or more from malloc lies 16 bytes into a
// page, which is that case for a file read from its start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace curvex::toolkit {

class ReadBuffer {
 public:
  ReadBuffer() = default;
  // A buffer moved from is empty, as a new one is.
  ReadBuffer(ReadBuffer&& other) noexcept { *this = std::move(other); }
  ReadBuffer& operator=(ReadBuffer&& other) noexcept {
    storage_ = std::move(other.storage_);
    capacity_ = std::exchange(other.capacity_, 0);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Room for `size` bytes, the first of them to receive the file's byte at
  // `offset` (or one at the same place within a page), and `slack` bytes
  // after them that may be written. What the buffer held is not kept.
  char* place(std::uint64_t offset, std::size_t size, std::size_t slack = 0);

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t kPage = 4096;
  std::unique_ptr<char[]> storage_;
  std::size_t capacity_ = 0;  // of storage_
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace curvex::toolkit

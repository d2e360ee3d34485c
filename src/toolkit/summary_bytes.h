// The bytes of a whole summary file in memory, for the one case in which the
// reader reads a file whole: a file whose outline cannot be made, which the
// JSON reader then reads as one document to name its fault. The buffer has
// blank padding after the file's end, which the JSON reader needs to read
// safely up to the last byte.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace curvex::toolkit {

// Large buffers are mapped memory that may be backed by huge pages: a summary
// file of many megabytes then costs a few hundred page faults instead of
// thousands, which is most of what reading it into memory costs.
struct BufferRelease {
  std::size_t mapped = 0;  // 0: allocated with new[]
  void operator()(char* p) const;
};

class SummaryBytes {
 public:
  static constexpr std::size_t kPadding = 64;

  SummaryBytes() = default;
  explicit SummaryBytes(std::string_view text) { assign(text); }

  void assign(std::string_view text);
  // Makes room for `size` bytes and the padding; the caller writes the bytes.
  char* reset(std::size_t size);
  void clear();

  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  // Bytes readable from data(): the size and the padding.
  std::size_t capacity() const { return size_ + kPadding; }
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  void allocate(std::size_t size);

  using Buffer = std::unique_ptr<char, BufferRelease>;
  static Buffer make_buffer(std::size_t bytes);

  Buffer data_;
  std::size_t size_ = 0;
};

}  // namespace curvex::toolkit

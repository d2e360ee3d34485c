// The bytes of a summary file, kept in memory for the whole run: the reader
// checks them once and later reads a curve's arrays from them when they are
// asked for. The buffer has blank padding after the file's end, which the JSON
// reader needs to read safely up to the last byte.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/files.h"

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
  // Reads the whole file open as `file` from its start, whatever the file's
  // position. Returns 0, or the system's error number.
  int read_file(platform::FileHandle file);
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

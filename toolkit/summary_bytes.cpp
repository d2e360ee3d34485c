/*
 * Holds a summary's bytes in one owned buffer, followed by kPadding spaces that size_ does not
 * count. The bytes come from memory through assign or from a descriptor through read_file. Both
 * replace the earlier content, so pointers into the old buffer become invalid.
 */
#include "toolkit/summary_bytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace curvex::toolkit {

void SummaryBytes::allocate(std::size_t size) {
  // Not value-initialised: the file's bytes overwrite it, only the padding is set.
  data_.reset(new char[size + kPadding]);
  size_ = size;
  std::memset(data_.get() + size, ' ', kPadding);
}

void SummaryBytes::assign(std::string_view text) {
  allocate(text.size());
  if (!text.empty()) std::memcpy(data_.get(), text.data(), text.size());
}

void SummaryBytes::clear() {
  data_.reset();
  size_ = 0;
}

int SummaryBytes::read_file(int fd) {
  // Emptied first and refilled only after the last read, so every error return leaves the object
  // empty.
  clear();
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::unique_ptr<char[]> buf(new char[expected + kPadding]);
  std::size_t room = expected + kPadding, got = 0;
  for (;;) {
    if (got == room) {  // the file grew while it was read (or reports no size): make room
      // A room of 1000 grows to 67536; the constant keeps small buffers from growing in tiny
      // steps.
      std::size_t bigger = room * 2 + 65536;
      std::unique_ptr<char[]> grown(new char[bigger]);
      std::memcpy(grown.get(), buf.get(), got);
      buf = std::move(grown);
      room = bigger;
    }
    // The explicit offset reads from the file's start and leaves the descriptor's own position
    // alone.
    ssize_t n = pread(fd, buf.get() + got, room - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file that grew may have eaten into the padding's room.
  if (room - got < kPadding) {
    std::unique_ptr<char[]> grown(new char[got + kPadding]);
    std::memcpy(grown.get(), buf.get(), got);
    buf = std::move(grown);
  }
  data_ = std::move(buf);
  size_ = got;
  std::memset(data_.get() + got, ' ', kPadding);
  return 0;
}

}  // namespace curvex::toolkit

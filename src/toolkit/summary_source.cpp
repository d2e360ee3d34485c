/*
 * Serves byte ranges from a text in memory, from a file handle, or from a small window held over
 * another source. Each read gives 0 or an error number and puts the bytes delivered in `got`, so a
 * read cut short by the end is no error. A file source must be opened or attached first, which
 * fixes the identity that unchanged() compares with later.
 */
#include "toolkit/summary_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace curvex::toolkit {

int MemorySource::read_at(std::uint64_t offset, char* buffer, std::size_t size,
                          std::size_t& got) const {
  got = 0;
  if (offset >= text_.size()) return 0;
  // With 10 bytes of text, 8 asked for at offset 6 give 4.
  got = std::min<std::size_t>(size, static_cast<std::size_t>(text_.size() - offset));
  std::memcpy(buffer, text_.data() + offset, got);
  return 0;
}

ReadAhead::ReadAhead(const SummarySource& source, std::uint64_t begin, std::uint64_t end)
    : source_(source), begin_(begin) {
  // held_size_ stays 0 here, so reads of one byte or more go to the source.
  if (end <= begin || end - begin > kMostHeld) return;
  const auto size = static_cast<std::size_t>(end - begin);
  held_ = std::make_unique_for_overwrite<char[]>(size);
  std::size_t got = 0;
  if (source_.read_at(begin, held_.get(), size, got) != 0) got = 0;
  held_size_ = got;
}

int ReadAhead::read_at(std::uint64_t offset, char* buffer, std::size_t size,
                       std::size_t& got) const {
  // The first test keeps the unsigned difference from wrapping. With begin_ 100 and 50 bytes held,
  // 20 at offset 130 fit exactly; 21 go to the source.
  if (offset < begin_ || offset - begin_ + size > held_size_)
    return source_.read_at(offset, buffer, size, got);
  std::memcpy(buffer, held_.get() + (offset - begin_), size);
  got = size;
  return 0;
}

FileSource::~FileSource() {
  if (owned_) platform::CloseFile(handle_);
}

std::string FileSource::open(const std::string& name) {
  platform::FileHandle handle = platform::kNoFile;
  if (int err = platform::OpenForReading(name, handle)) return platform::ErrorText(err);
  std::string why = attach(handle);
  // Set after attach(), which clears it; the handle is then closed by the destructor even when
  // attach() refused the file.
  owned_ = true;
  return why;
}

std::string FileSource::attach(platform::FileHandle handle) {
  if (owned_) platform::CloseFile(handle_);
  owned_ = false;
  handle_ = handle;
  identity_ = platform::IdentityOf(handle);
  if (!identity_) return "its kind and size cannot be told";
  if (identity_->directory) return platform::ErrorText(EISDIR);
  if (!identity_->regular) return "not a regular file";
  return {};
}

int FileSource::read_at(std::uint64_t offset, char* buffer, std::size_t size,
                        std::size_t& got) const {
  return platform::ReadAt(handle_, static_cast<std::int64_t>(offset), buffer, size, got);
}

bool FileSource::unchanged() const {
  std::optional<platform::FileIdentity> now = platform::IdentityOf(handle_);
  return now && identity_ && *now == *identity_;
}

}  // namespace curvex::toolkit

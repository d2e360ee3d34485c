// Where a summary file's bytes come from: a file read by positioned reads, or
// a text in memory (tests, fuzzing). The reader never holds the whole file: it
// reads the pieces it checks, and later the value arrays asked for, from here.
// Reads may come from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace curvex::toolkit {

class SummarySource {
 public:
  virtual ~SummarySource() = default;
  // The size the file had when it was opened (or the text's).
  virtual std::uint64_t size() const = 0;
  // Reads `size` bytes at `offset`, all of them or fewer only where the
  // source ends. Returns 0 or the system's error number.
  virtual int read_at(std::uint64_t offset, char* buffer, std::size_t size,
                      std::size_t& got) const = 0;
  // Whether the source still holds what it held when it was opened.
  virtual bool unchanged() const { return true; }
};

class MemorySource : public SummarySource {
 public:
  explicit MemorySource(std::string_view text) : text_(text) {}
  std::uint64_t size() const override { return text_.size(); }
  int read_at(std::uint64_t offset, char* buffer, std::size_t size,
              std::size_t& got) const override;

 private:
  std::string_view text_;
};

// The bytes [begin, end) of a source, read at once when they are few, so that
// the arrays that lie together there (a curve's point arrays) cost one
// positioned read instead of one each. Reads outside them, or of a range too
// large to hold, go to the source.
class ReadAhead : public SummarySource {
 public:
  static constexpr std::uint64_t kMostHeld = 1 << 20;
  ReadAhead(const SummarySource& source, std::uint64_t begin, std::uint64_t end);

  std::uint64_t size() const override { return source_.size(); }
  int read_at(std::uint64_t offset, char* buffer, std::size_t size,
              std::size_t& got) const override;
  bool unchanged() const override { return source_.unchanged(); }

 private:
  const SummarySource& source_;
  std::uint64_t begin_ = 0;
  std::unique_ptr<char[]> held_;  // what the read at begin_ gave, not cleared first
  std::size_t held_size_ = 0;
};

// A file open for reading. Only a regular file can be a summary file: a
// device or a pipe may never end, or give other bytes each time it is read.
class FileSource : public SummarySource {
 public:
  FileSource() = default;
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Opens the file `name`. Returns an empty text, or why it cannot be read.
  std::string open(const std::string& name);
  // Reads the file open as `handle` (which stays the caller's). Returns an
  // empty text, or why it cannot be read.
  std::string attach(platform::FileHandle handle);

  // Reads on through `handle` (the caller's), open on the same file.
  void use_handle(platform::FileHandle handle) {
    if (owned_) platform::CloseFile(handle_);
    owned_ = false;
    handle_ = handle;
  }

  std::uint64_t size() const override {
    return identity_ && identity_->size > 0 ? static_cast<std::uint64_t>(identity_->size) : 0;
  }
  int read_at(std::uint64_t offset, char* buffer, std::size_t size,
              std::size_t& got) const override;
  // The file's identity, size and time stamps are those it had when opened.
  bool unchanged() const override;
  const platform::FileIdentity& identity() const { return *identity_; }

 private:
  platform::FileHandle handle_ = platform::kNoFile;
  bool owned_ = false;
  std::optional<platform::FileIdentity> identity_;
};

}  // namespace curvex::toolkit

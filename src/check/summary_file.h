// A summary file as curvex-check sees it: the reader's check of the whole
// file (its problems and, for a valid file, its index), the file's bytes read
// back by range, and the line and column of any byte, counted as the reader
// counts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_problem.h"
#include "toolkit/text_position.h"

namespace curvex::check {

// A place in the file: lines and columns from 1, columns in characters.
using Place = toolkit::TextPosition;

class SummaryFile {
 public:
  SummaryFile() = default;
  ~SummaryFile();
  SummaryFile(const SummaryFile&) = delete;
  SummaryFile& operator=(const SummaryFile&) = delete;

  // Reads and checks the file. Returns 0, or not 0 when the file cannot be
  // read (then nothing else is valid and unreadable() tells why).
  int open(const std::string& path);
  const std::string& unreadable() const { return unreadable_; }

  const std::string& path() const { return path_; }
  const toolkit::SummaryCheck& check() const { return check_; }
  bool valid() const;
  const toolkit::SummaryIndex& index() const { return index_; }

  // The file's size in bytes.
  std::uint64_t size() const { return size_; }
  // The bytes [begin, end) of the file (fewer at its end).
  std::string bytes(std::uint64_t begin, std::uint64_t end) const;
  // The places of byte offsets, in the order given; one walk through the file.
  std::vector<Place> places(const std::vector<std::uint64_t>& offsets) const;

 private:
  std::string path_;
  std::string unreadable_;
  platform::FileHandle handle_ = platform::kNoFile;
  std::uint64_t size_ = 0;
  toolkit::SummaryCheck check_;
  toolkit::SummaryIndex index_;
};

}  // namespace curvex::check

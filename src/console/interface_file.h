// The open interface file. The driver opens and closes it; the writers append
// records to it between. Records are held in memory until the driver commits
// them after a whole curve, so a program that ends in the middle of a curve
// (EXIT, end of console input) leaves only whole curves on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/record.h"

namespace curvex {

class InterfaceFile {
 public:
  InterfaceFile() = default;
  InterfaceFile(const InterfaceFile&) = delete;
  InterfaceFile& operator=(const InterfaceFile&) = delete;
  ~InterfaceFile();  // closes the file as it stands; uncommitted records are dropped

  // The line end the file's records get on disk: "\n" (as they are made) until
  // set, SystemLineEnd() for the program's interface files.
  void set_line_end(std::string_view line_end) { line_end_ = line_end; }

  // Opens the file for writing from its start (an existing file is truncated).
  // Returns 0, or the system's error number when it cannot be opened.
  int open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  // Appends the records of a layout to the records not yet committed.
  void write(std::string_view layout, std::initializer_list<Value> values = {});
  // Appends text that already holds whole records (each ending in '\n').
  void write_raw(std::string_view records);

  // Writes the held records to disk and flushes. False when the system refused
  // them (disk full, I/O error); the records are then dropped, and the part of
  // them that did reach the file is cut off again, so the file ends after the
  // last whole commit.
  bool commit();
  // Drops the held records.
  void discard() { pending_.clear(); }
  const std::string& pending() const { return pending_; }

  // Closes the file, keeping it; records not committed are dropped. False when
  // the close failed or any commit since the opening was refused.
  bool close();
  // Closes the file and deletes it.
  void close_and_delete();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string pending_;
  std::string line_end_ = "\n";
  std::int64_t committed_ = 0;  // bytes on disk after the last whole commit
};

}  // namespace curvex

// The text files a session writes (answer files, session logs): their line end,
// and how a file is put in place whole.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace curvex::script {

// The text with each '\n' written as the system's line end (SystemLineEnd of
// the console), the line end of the text files a session writes.
std::string WithFileLineEnds(std::string_view text);

// A text file written whole or not at all: the text goes to a file beside the
// target first (`target` + ".part"), which replaces the target only once all
// of it is written, so a failed or interrupted run never leaves half a file
// under the target's name, nor loses the one that was there.
class PendingTextFile {
 public:
  PendingTextFile() = default;
  PendingTextFile(const PendingTextFile&) = delete;
  PendingTextFile& operator=(const PendingTextFile&) = delete;
  ~PendingTextFile();  // an uncommitted part file is removed

  // Creates the part file. False, with the reason, when it cannot be.
  bool open(const std::string& target, std::string& error);
  bool is_open() const { return part_.is_open(); }
  const std::string& target() const { return target_; }

  // Writes the whole text (line ends as WithFileLineEnds) and puts the file in
  // place. False, with the reason, when any of it failed; the target is then
  // as it was.
  bool commit(std::string_view text, std::string& error);

 private:
  std::string target_;
  std::string part_path_;
  std::ofstream part_;
};

}  // namespace curvex::script

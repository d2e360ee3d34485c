/*
 * Converts line ends and replaces a file by way of a part file beside it. open creates the part
 * file, commit writes, closes and renames it, and the destructor removes one that is still open.
 * An open part_ therefore marks a file not yet committed.
 */
#include "script/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "console/console.h"

namespace curvex::script {

std::string WithFileLineEnds(std::string_view text) {
  const std::string_view line_end = SystemLineEnd();
  if (line_end == "\n") return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n')
      out += line_end;
    else
      out += c;
  }
  return out;
}

PendingTextFile::~PendingTextFile() {
  if (!part_.is_open()) return;
  part_.close();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove(part_path_, ignored);
}

bool PendingTextFile::open(const std::string& target, std::string& error) {
  target_ = target;
  part_path_ = target + ".part";
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) {
    error = "it is a directory";
    return false;
  }
  // Cleared so that an older error is not reported as the reason.
  errno = 0;
  part_.open(part_path_, std::ios::binary | std::ios::trunc);
  if (!part_.is_open()) {
    error = errno != 0 ? std::strerror(errno) : "cannot be created";
    return false;
  }
  return true;
}

bool PendingTextFile::commit(std::string_view text, std::string& error) {
  const std::string bytes = WithFileLineEnds(text);
  errno = 0;
  part_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  part_.flush();
  const bool written = part_.good();
  // Saved before close, which may change errno.
  const int write_errno = errno;
  part_.close();
  std::error_code ec;
  // fail is asked after close, so an error that shows only on closing also counts.
  if (!written || part_.fail()) {
    error = write_errno != 0 ? std::strerror(write_errno) : "write failed";
    std::filesystem::remove(part_path_, ec);
    return false;
  }
  std::filesystem::rename(part_path_, target_, ec);
  if (ec) {
    // The message is read first, since remove reuses ec.
    error = ec.message();
    std::filesystem::remove(part_path_, ec);
    return false;
  }
  return true;
}

}  // namespace curvex::script

#include "console/interface_file.h"

#include <cerrno>
#include <optional>

#include "platform/files.h"

namespace curvex {

InterfaceFile::~InterfaceFile() {
  if (file_ != nullptr) std::fclose(file_);
}

int InterfaceFile::open(const std::string& path) {
  if (file_ != nullptr) close();
  pending_.clear();
  committed_ = 0;
  path_ = path;
  // A name holding a NUL byte (an answer file in UTF-16, a stray byte) names
  // no file: the system would see only the part before the NUL, a file without
  // its extension, and perhaps one that is not to be touched.
  if (path.find('\0') != std::string::npos) return EINVAL;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return errno != 0 ? errno : EIO;
  // Unbuffered: every commit reaches the system at once, and a refused commit
  // leaves nothing behind in a stdio buffer that a later commit would write.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return 0;
}

void InterfaceFile::write(std::string_view layout, std::initializer_list<Value> values) {
  pending_ += render_layout(layout, values);
}

void InterfaceFile::write_raw(std::string_view records) { pending_ += records; }

bool InterfaceFile::commit() {
  if (file_ == nullptr) {
    pending_.clear();
    return false;
  }
  if (pending_.empty()) return std::fflush(file_) == 0;

  // The records are made with '\n'; the file gets its line end here, so that
  // the count of bytes on disk is exact (the stream is binary).
  std::string translated;
  if (line_end_ != "\n") {
    translated.reserve(pending_.size() + pending_.size() / 8);
    for (char c : pending_) {
      if (c == '\n')
        translated += line_end_;
      else
        translated += c;
    }
  }
  const std::string& bytes = line_end_ != "\n" ? translated : pending_;
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
  const bool ok = written == bytes.size() && std::fflush(file_) == 0;
  if (ok) committed_ += static_cast<std::int64_t>(bytes.size());
  pending_.clear();
  if (ok) return true;

  // Take back the part of the records that did reach the file, so that the file
  // still ends after the last whole commit. The stream keeps its error mark, so
  // close() reports the refusal too.
  platform::TruncateStream(file_, committed_);
  return false;
}

bool InterfaceFile::close() {
  pending_.clear();
  if (file_ == nullptr) return true;
  const bool had_error = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed && !had_error;
}

void InterfaceFile::close_and_delete() {
  pending_.clear();
  if (file_ == nullptr) return;
  // Only the regular file that was opened is deleted: the name may lead to a
  // device (a link to /dev/null) or, by now, to another file.
  const std::optional<platform::FileIdentity> opened = platform::IdentityOfStream(file_);
  std::fclose(file_);
  file_ = nullptr;
  const std::optional<platform::FileIdentity> named = platform::IdentityOfName(path_);
  if (opened && opened->regular && named && named->same_file(*opened)) platform::DeleteFile(path_);
}

}  // namespace curvex

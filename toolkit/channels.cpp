/*
 * Keeps one process-wide map from channel number to an open read-only descriptor and its paths.
 * TKOPEN fills an entry, FindChannel lends a pointer to it, and TKCLOS closes the descriptor and
 * drops the entry. A lent pointer dies when its channel is closed or opened again.
 */
#include "toolkit/channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

#include "curves/toolkit.h"

namespace curvex {
namespace {

std::map<std::int64_t, toolkit::OpenChannel>& Channels() {
  static std::map<std::int64_t, toolkit::OpenChannel> channels;
  return channels;
}

}  // namespace

namespace toolkit {

const OpenChannel* FindChannel(std::int64_t channel) {
  auto it = Channels().find(channel);
  return it == Channels().end() ? nullptr : &it->second;
}

}  // namespace toolkit

int TKOPEN(std::int64_t channel, const std::string& path, std::string& full_path) {
  // Comes before every check, so a failed open still leaves the channel closed.
  TKCLOS(channel);
  // A NUL byte would end the name for the system: "case1\0.sum" would open case1.
  if (path.find('\0') != std::string::npos) return EINVAL;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  // Opening a directory read-only can succeed, so it is refused here; errno is saved before close
  // can change it.
  int err = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err != 0) {
    ::close(fd);
    return err;
  }
  toolkit::OpenChannel open;
  open.fd = fd;
  open.path = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    open.full_path = resolved;
    std::free(resolved);
  } else {
    open.full_path = path;
  }
  full_path = open.full_path;
  Channels()[channel] = std::move(open);
  return 0;
}

void TKCLOS(std::int64_t channel) {
  auto it = Channels().find(channel);
  if (it == Channels().end()) return;
  ::close(it->second.fd);
  Channels().erase(it);
}

}  // namespace curvex

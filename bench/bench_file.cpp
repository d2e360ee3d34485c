/*
 * Keeps one process-wide summary path, which the size and touch calls look up afresh each time, so
 * it must be set before either is called.
 */
#include "bench/bench_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace curvex::bench {
namespace {

std::string& Path() {
  static std::string path;
  return path;
}

}  // namespace

const std::string& SummaryPath() { return Path(); }
void SetSummaryPath(std::string path) { Path() = std::move(path); }

std::uint64_t SummarySize() {
  struct stat st;
  if (stat(Path().c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

double PeakResidentMiB() {
  struct rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

// Null times set both file timestamps to now, and that update moves the inode's change time too.
int TouchSummary() { return utimensat(AT_FDCWD, Path().c_str(), nullptr, 0) == 0 ? 0 : errno; }

}  // namespace curvex::bench

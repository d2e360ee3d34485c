/*
 * Opens a summary file, has the toolkit's reader check and index it, and keeps the handle so that
 * later calls can read parts of the file again. A successful open() must come first, since the
 * byte ranges are read through the handle it leaves behind. The search for lines and columns uses
 * the same range reads, one chunk at a time, so a large file is not held in memory whole.
 */
#include "check/summary_file.h"

#include <algorithm>
#include <numeric>

#include "toolkit/summary_reader.h"
#include "toolkit/summary_source.h"

namespace curvex::check {

namespace {

constexpr std::size_t kChunk = 1 << 20;

}  // namespace

SummaryFile::~SummaryFile() { platform::CloseFile(handle_); }

int SummaryFile::open(const std::string& path) {
  // Everything kept from an earlier file is dropped before the new one is opened, so a failed open
  // cannot show old results.
  platform::CloseFile(handle_);
  handle_ = platform::kNoFile;
  path_ = path;
  index_.clear();
  check_ = {};
  size_ = 0;
  unreadable_.clear();
  int error = platform::OpenForReading(path, handle_);
  if (error != 0) {
    unreadable_ = platform::ErrorText(error);
    return error;
  }
  toolkit::FileSource source;
  unreadable_ = source.attach(handle_);
  if (!unreadable_.empty()) return -1;
  size_ = source.size();
  check_ = toolkit::ReadSummary(source, index_);
  // A file that was read but has faults in its content still returns 0; valid() tells the two
  // apart.
  if (check_.status == toolkit::kSummaryUnreadable) {
    unreadable_ = check_.unreadable;
    return -1;
  }
  return 0;
}

bool SummaryFile::valid() const {
  return check_.problems.empty() && check_.status == toolkit::kSummaryReady;
}

std::string SummaryFile::bytes(std::uint64_t begin, std::uint64_t end) const {
  std::string out;
  if (end <= begin) return out;
  out.resize(static_cast<std::size_t>(end - begin));
  std::size_t got = 0;
  // A failed read gives an empty string, which places() takes as the end of the file.
  if (platform::ReadAt(handle_, static_cast<std::int64_t>(begin), out.data(), out.size(), got) != 0)
    got = 0;
  out.resize(got);
  return out;
}

// Offsets are visited in rising order through their indexes, so one forward walk is enough and
// each answer lands in its own slot. For {90, 10} the walk fills out[1] at byte 10, then goes on
// to byte 90 and fills out[0]. A repeated offset needs no more counting, and one past the end gets
// the place of the end.
std::vector<Place> SummaryFile::places(const std::vector<std::uint64_t>& offsets) const {
  std::vector<std::size_t> order(offsets.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
  std::vector<Place> out(offsets.size());
  std::string chunk;
  std::uint64_t chunk_start = 0;
  std::uint64_t at = 0;  // the next byte to count
  toolkit::PositionCounter counter;
  bool at_end = false;
  for (std::size_t k : order) {
    const std::uint64_t target = offsets[k];
    while (at < target && !at_end) {
      if (at >= chunk_start + chunk.size()) {
        chunk_start = at;
        chunk = bytes(at, at + kChunk);
        if (chunk.empty()) {
          at_end = true;
          break;
        }
      }
      const std::uint64_t stop = std::min<std::uint64_t>(target, chunk_start + chunk.size());
      // A byte order mark at the start is not a column.
      if (at < 3 && chunk_start == 0 && chunk.compare(0, 3, "\xEF\xBB\xBF") == 0)
        at = std::min<std::uint64_t>(3, stop);
      counter.count(std::string_view(chunk).substr(static_cast<std::size_t>(at - chunk_start),
                                                   static_cast<std::size_t>(stop - at)));
      at = stop;
    }
    out[k] = counter.position();
  }
  return out;
}

}  // namespace curvex::check

// Value arrays lifted out of a piece before the JSON reader sees it. Nearly
// all of a summary file's bytes are arrays of numbers; the JSON reader would
// index every number and the rule checker visit each one only to learn that
// it is a number. A plain scan checks such an array in one pass, counts its
// values and takes its checksum, and the array is replaced in the piece by
// "[]". The rule checker then finds the array's count and checksum here, and
// places what it reports by the map from the shortened piece to the file.
//
// Only an array whose every element no rule can object to, where the array
// stands, is lifted: numbers of plain form (value_array_scan.h) and null, or,
// for the value of a member named "status" (a curve's point statuses), the
// digits 0 to 3 alone. The value of a member whose elements are each checked
// (blocks, hcurves, properties), or of a member whose name the scan cannot
// tell for sure, is never lifted. Anything else stays where it is and is
// checked as before, so the index and the problems are those of a check that
// lifts nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/summary_source.h"
#include "toolkit/value_array_scan.h"

namespace curvex::toolkit {

// Arrays shorter than this stay in the piece: lifting them saves little.
inline constexpr std::size_t kLiftArrayBytes = 256;
// The bytes after a piece that the scan may read (and ignore).
inline constexpr std::size_t kLiftPadding = kValueScanPadding;

// An array found to hold values alone where the file was read for its cut
// (StreamPieces), with what lifting it needs, so that the piece that holds it
// is not scanned for it again.
struct ScannedArray {
  std::uint64_t begin = 0;  // its "[" in the file
  std::uint64_t end = 0;    // one past its "]"
  std::size_t count = 0;    // its values
  std::uint64_t checksum = 0;
  bool statuses = false;  // every value one of the digits 0 to 3
};

struct LiftedArray {
  std::size_t at = 0;       // its "[]" in the shortened piece
  std::uint64_t begin = 0;  // its "[" in the file
  std::uint64_t end = 0;    // one past its "]" in the file
  std::size_t count = 0;    // its values
  std::uint64_t checksum = 0;
};

// The arrays lifted from one piece, and where the shortened piece's bytes lie
// in the file.
class LiftedPiece {
 public:
  // Where byte `pos` of the shortened piece lies in the file (quickest when
  // asked in the order of the bytes).
  std::uint64_t file_offset(std::size_t pos) const;
  // The array whose "[]" stands at `pos`, or none.
  const LiftedArray* array_at(std::size_t pos) const;
  bool empty() const { return arrays_.empty(); }

  // Lifts the arrays of at least `min_bytes` bytes from bytes[0, size), byte 0
  // being byte `origin` of the file, and moves the rest together. The bytes
  // must be followed by at least kLiftPadding readable bytes. Returns the new
  // size. `min_bytes` 0 lifts nothing.
  std::size_t lift(char* bytes, std::size_t size, std::uint64_t origin, std::size_t min_bytes);

  // The same for the `size` bytes of `source` from `origin` on, read into
  // `bytes` (room for size + kLiftPadding) as the lift reaches them. An array
  // among `scanned` (in the order of the file, each within those bytes) is
  // taken as it was found there: not scanned again, and its elements not read
  // where it is lifted. Returns 0, the system's error number or -1 where the
  // source ends early; `kept` is the new size.
  int read_and_lift(const SummarySource& source, char* bytes, std::size_t size,
                    std::uint64_t origin, std::size_t min_bytes,
                    std::span<const ScannedArray> scanned, std::size_t& kept);

 private:
  struct Segment {
    std::size_t pos;       // from this byte of the shortened piece on
    std::uint64_t offset;  // the file's bytes from here on
  };
  template <class Fill>
  std::size_t lift_as_read(char* s, std::size_t size, std::uint64_t origin, std::size_t min_bytes,
                           std::span<const ScannedArray> scanned, Fill&& fill);

  std::vector<Segment> segments_;
  // Where file_offset found the last byte it was asked for: a piece is read
  // by one thread at a time.
  mutable std::size_t last_segment_ = 0;
  std::vector<LiftedArray> arrays_;
};

}  // namespace curvex::toolkit

// The check of a whole summary file, which builds its index, and the reading
// of one value array when a curve is asked for. Neither keeps the file in
// memory: the check reads it piece by piece on every core, and a value array
// is read again from the file, its checksum telling whether it is still what
// was checked.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/lifted_arrays.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_pieces.h"
#include "toolkit/summary_problem.h"
#include "toolkit/summary_source.h"

namespace curvex::toolkit {

struct CheckOptions {
  unsigned threads = 0;  // 0: one per core
  std::uint64_t piece_bytes = kPieceBytes;
  std::size_t chunk_bytes = kChunkBytes;
  // Value arrays of at least this many bytes are checked before the JSON
  // reader sees their piece (0: none are).
  std::size_t lift_array_bytes = kLiftArrayBytes;
  // On one thread, the most bytes of the file held for pieces not yet checked.
  std::size_t held_bytes = kHeldBytes;
};

// Checks the whole file and, when it is valid, fills the index. The index,
// the problems and their order are the same whatever the threads and sizes.
SummaryCheck ReadSummary(const SummarySource& source, SummaryIndex& index,
                         const CheckOptions& options = {});
// The same for a text in memory.
SummaryCheck ReadSummary(std::string_view text, SummaryIndex& index,
                         const CheckOptions& options = {});

// Opens and checks the file `name` (for curvex-check): `file` stays open for
// reading the arrays of the index. A file that cannot be read has status
// kSummaryUnreadable and the reason in `unreadable`.
SummaryCheck CheckSummaryFile(const std::string& name, FileSource& file, SummaryIndex& index,
                              const CheckOptions& options = {});

// What reading an array again found.
enum class ArrayRead {
  kRead,     // the values are those that were checked
  kChanged,  // the bytes are not those that were checked: nothing is delivered
  kFailed,   // the file could not be read
};

// Reads value arrays of a checked file from it.
class ArrayReader {
 public:
  ArrayReader();
  ~ArrayReader();
  ArrayReader(const ArrayReader&) = delete;
  ArrayReader& operator=(const ArrayReader&) = delete;

  // The first out.size() values of the array (fewer when it is shorter), null
  // as NaN; `count` is the number of values written. Nothing is written
  // unless the array is read.
  ArrayRead numbers(const SummarySource& source, ValueSpan span, std::span<double> out,
                    std::size_t& count);
  // The same for an array of whole numbers (point statuses).
  ArrayRead integers(const SummarySource& source, ValueSpan span, std::span<std::int64_t> out,
                     std::size_t& count);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

}  // namespace curvex::toolkit

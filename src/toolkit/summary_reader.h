// The JSON side of the toolkit: the checking pass that builds the index of a
// summary file, and the reading of one value array when a curve is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "toolkit/summary_bytes.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_problem.h"

namespace curvex::toolkit {

// Checks the whole file and, when it is valid, fills the index.
SummaryCheck ReadSummary(const SummaryBytes& bytes, SummaryIndex& index);

// Reads value arrays of a checked file from its bytes.
class ArrayReader {
 public:
  ArrayReader();
  ~ArrayReader();
  ArrayReader(const ArrayReader&) = delete;
  ArrayReader& operator=(const ArrayReader&) = delete;

  // The first out.size() values of the array (fewer when it is shorter), null
  // as NaN. Returns the number of values written.
  std::size_t numbers(const SummaryBytes& bytes, ValueSpan span, std::span<double> out);
  // The same for an array of whole numbers (point statuses).
  std::size_t integers(const SummaryBytes& bytes, ValueSpan span, std::span<std::int64_t> out);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

}  // namespace curvex::toolkit

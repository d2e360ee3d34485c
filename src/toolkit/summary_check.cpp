/*
 * Runs the reader over the bytes and returns its findings, dropping the index.
 */
#include "toolkit/summary_check.h"

#include "toolkit/summary_index.h"
#include "toolkit/summary_reader.h"

namespace curvex::toolkit {

SummaryCheck CheckSummary(std::string_view bytes) {
  SummaryIndex index;
  return ReadSummary(bytes, index);
}

}  // namespace curvex::toolkit

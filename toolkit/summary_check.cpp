/*
 * Runs the summary reader over bytes in memory, picks the problem that decides the outcome and
 * formats problems as text.
 */
#include "toolkit/summary_check.h"

#include "toolkit/summary_bytes.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_reader.h"

namespace curvex::toolkit {

const SummaryProblem* SummaryCheck::decisive() const {
  if (problems.empty()) return nullptr;
  // The last problem decides when the text is not JSON, otherwise the first; the pointer is into
  // problems.
  if (status == kSummaryNotJson) return &problems.back();
  return &problems.front();
}

SummaryCheck CheckSummary(std::string_view bytes) {
  SummaryBytes copy(bytes);
  SummaryIndex index;
  return ReadSummary(copy, index);
}

std::string DescribeProblem(std::string_view file, const SummaryProblem& problem) {
  return std::string(file) + ":" + std::to_string(problem.line) + ":" +
         std::to_string(problem.column) + ": " + problem.message;
}

}  // namespace curvex::toolkit

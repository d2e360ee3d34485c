/*
 * Picks the problem that decides a check's status and formats problems as text.
 */
#include "toolkit/summary_problem.h"

namespace curvex::toolkit {

const SummaryProblem* SummaryCheck::decisive() const {
  if (problems.empty()) return nullptr;
  // Holds because the reader drops problems at or past the fault.
  if (status == kSummaryNotJson) return &problems.back();
  return &problems.front();
}

std::string DescribeProblem(std::string_view file, const SummaryProblem& problem) {
  return std::string(file) + ":" + std::to_string(problem.line) + ":" +
         std::to_string(problem.column) + ": " + problem.message;
}

}  // namespace curvex::toolkit

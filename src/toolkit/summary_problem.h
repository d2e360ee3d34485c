// What a check of a summary file finds: its status and the problems with
// their places. Both the reader, which finds them, and the checker, which
// reports them, stand on these types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace curvex::toolkit {

// Statuses of a check, as TKINIT returns them.
inline constexpr std::int64_t kSummaryReady = 0;
inline constexpr std::int64_t kSummaryUnreadable = 1;
inline constexpr std::int64_t kSummaryNotJson = 2;
inline constexpr std::int64_t kSummaryBreaksRule = 3;

struct SummaryProblem {
  std::uint64_t offset = 0;  // byte in the file
  std::size_t line = 1;
  std::size_t column = 1;  // in characters
  std::string message;
  bool syntax = false;  // the file is not JSON here
};

struct SummaryCheck {
  std::int64_t status = kSummaryReady;
  // In file order. A syntax fault, when there is one, is the last.
  std::vector<SummaryProblem> problems;
  // For a file that cannot be read: why (no problem has a place then), and
  // whether it is because the file changed while it was read.
  std::string unreadable;
  bool changed = false;

  // The problem that decides the status: the syntax fault, else the first
  // broken rule; nullptr for a valid file.
  const SummaryProblem* decisive() const;
};

// "file:line:column: message".
std::string DescribeProblem(std::string_view file, const SummaryProblem& problem);

}  // namespace curvex::toolkit

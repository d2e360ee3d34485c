// Warnings about a valid summary file: data that the reader accepts but that
// the dialogue can never use, or that no simulator would give. Each warning
// points at the text or value it is about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/summary_file.h"

namespace curvex::check {

// Tolerances: what real simulator output passes.
inline constexpr double kVapourFractionTolerance = 1e-6;  // 0 and 1 within it count as 0 and 1
inline constexpr double kTemperatureTolerance = 0.05;     // K against the curve's side
inline constexpr double kDutyTolerance = 1e-6;            // of the curve's duty range

inline constexpr std::ptrdiff_t kWholeBlock = -1;

struct Warning {
  std::uint64_t offset = 0;  // byte of the text or value in the file
  std::string message;
  std::size_t block = 0;               // index into the index's blocks
  std::ptrdiff_t curve = kWholeBlock;  // index into its curves
};

// Every warning of a valid file, in file order.
std::vector<Warning> FindWarnings(const SummaryFile& file);

// "file:line:column: warning: message" for each warning, in the same order.
std::vector<std::string> DescribeWarnings(const SummaryFile& file,
                                          const std::vector<Warning>& warnings);

// The property names the property table knows, as the warnings list them.
const std::vector<std::string>& KnownPropertyNames();

}  // namespace curvex::check

// The heat curve report: one self-contained HTML page of a run, with its
// texts, a table of its blocks and curves, its warnings, and a temperature
// against duty diagram of every Hcurve (inline SVG), with one more diagram of
// the hot and the cold curve of an exchanger together.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/summary_file.h"
#include "check/warnings.h"

namespace curvex::check {

// A curve of more points is drawn with this many (its special points among
// them); the tables keep every value.
inline constexpr std::size_t kMostDrawnPoints = 160;
// A page of many diagrams draws fewer points in each, so that the whole page
// marks about this many and stays quick to open; never fewer than
// kFewestDrawnPoints a diagram, besides the special points.
inline constexpr std::size_t kPagePointBudget = 30000;
inline constexpr std::size_t kFewestDrawnPoints = 16;

struct ReportResult {
  int error = 0;  // 0, or the system's error number when the page cannot be written
  std::string message;
  std::size_t diagrams = 0;
  std::size_t bytes = 0;
};

// Writes the page to `out_path` (through a temporary file beside it, so that a
// failed write leaves no half page); values in unit set `units` (SI, ENG, MET).
ReportResult WriteReport(const SummaryFile& file, const std::vector<Warning>& warnings,
                         const std::vector<std::string>& warning_lines, const std::string& units,
                         const std::string& out_path);

}  // namespace curvex::check

// Checking a summary file: every rule of the format is checked in one pass and
// every broken rule is reported with its line and column; a syntax fault stops
// the check, since nothing after it can be read. TKINIT reports the first
// problem; a checking tool can report them all.
#pragma once

#include <string_view>

#include "toolkit/summary_problem.h"

namespace curvex::toolkit {

// Checks the bytes of a summary file.
SummaryCheck CheckSummary(std::string_view bytes);

}  // namespace curvex::toolkit

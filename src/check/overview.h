// The overview of a valid summary file: what CURVEX will offer from it.
#pragma once

#include <cstdio>

#include "check/summary_file.h"

namespace curvex::check {

// The run texts, the blocks with their model types, and per Hcurve its kind,
// column, points, side, pressure range and the property profiles it holds.
void WriteOverview(std::FILE* out, const SummaryFile& file);

}  // namespace curvex::check

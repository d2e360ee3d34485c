// What the routines' results do not show about the toolkit's work.
#pragma once

#include <cstdint>

namespace curvex::toolkit {

// How many times TKINIT has read a summary file from its channel in this run
// (an unchanged file is not read again for a later interface file).
std::uint64_t SummaryFileReads();

}  // namespace curvex::toolkit

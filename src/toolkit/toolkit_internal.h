// What the routines' results do not show about the toolkit's work.
#pragma once

#include <cstdint>

namespace curvex::toolkit {

// How many times TKINIT has read a summary file from its channel in this run
// (an unchanged file is not read again for a later interface file).
std::uint64_t SummaryFileReads();

// A number that changes whenever the index the routines answer from is made
// or let go, and only then: what TKBIDS and TKNHCR give is the same for as
// long as it is.
std::uint64_t IndexGeneration();

}  // namespace curvex::toolkit

// What every benchmark of this folder shares: the summary file it reads, given
// on the command line as --summary=PATH, and the process's peak resident memory.
#pragma once

#include <cstdint>
#include <string>

namespace curvex::bench {

// The summary file named by --summary=PATH (empty when none was given).
const std::string& SummaryPath();
void SetSummaryPath(std::string path);

// The size of the summary file in bytes; 0 when it cannot be looked at.
std::uint64_t SummarySize();

// The peak resident set size of this process so far, in MiB. The driver runs
// every benchmark in a process of its own, so this is that benchmark's peak.
double PeakResidentMiB();

// Marks the summary file as changed, without changing its bytes (its inode's
// change time moves on), so that the toolkit reads it again at its next TKINIT.
// Returns 0, or the system's error number.
int TouchSummary();

}  // namespace curvex::bench

// One run of curvex-check over its files, as its command line asks.
#pragma once

#include <string>
#include <vector>

namespace curvex::check {

inline constexpr int kValid = 0;
inline constexpr int kInvalid = 1;     // a file breaks the format; or --strict and warnings
inline constexpr int kUnreadable = 2;  // a file or the report cannot be read or written

struct RunOptions {
  std::vector<std::string> files;
  bool strict = false;
  std::string interface_name;  // --for: D-RAX, QERN, QELS or M-QELS
  std::string report_path;     // --report
  std::string units = "SI";    // of the report
};

// Checks every file; returns the exit status, the highest of the files'.
int Run(const RunOptions& options);

}  // namespace curvex::check

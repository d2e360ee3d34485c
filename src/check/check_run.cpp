#include "check/check_run.h"

#include <algorithm>
#include <cstdio>

#include "check/overview.h"
#include "check/summary_file.h"
#include "check/warnings.h"
#include "platform/files.h"

namespace curvex::check {

namespace {

int CheckFile(const RunOptions& options, const std::string& path) {
  SummaryFile file;
  if (const int error = file.open(path); error != 0) {
    std::fflush(stdout);
    std::fprintf(stderr, "curvex-check: %s: cannot be read: %s\n", path.c_str(),
                 platform::ErrorText(error).c_str());
    return kUnreadable;
  }
  if (!file.valid()) {
    for (const auto& problem : file.check().problems)
      std::printf("%s\n", toolkit::DescribeProblem(path, problem).c_str());
    return kInvalid;
  }
  const std::vector<Warning> warnings = FindWarnings(file);
  for (const std::string& line : DescribeWarnings(file, warnings))
    std::printf("%s\n", line.c_str());
  WriteOverview(stdout, file);
  return options.strict && !warnings.empty() ? kInvalid : kValid;
}

}  // namespace

int Run(const RunOptions& options) {
  int status = kValid;
  for (const std::string& path : options.files) status = std::max(status, CheckFile(options, path));
  std::fflush(stdout);
  return status;
}

}  // namespace curvex::check

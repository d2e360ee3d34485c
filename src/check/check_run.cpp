/*
 * Checks the files of a run one after another and turns what it finds into an exit status. Each
 * file is opened, tested against the format and searched for warnings. It then gets one kind of
 * output: the HTML report if a path is given, else the needs of a named interface, else the
 * overview. Findings go to standard output, failures to read or write to standard error.
 */
#include "check/check_run.h"

#include <algorithm>
#include <cstdio>

#include "check/interface_needs.h"
#include "check/overview.h"
#include "check/report.h"
#include "check/summary_file.h"
#include "check/warnings.h"

namespace curvex::check {

namespace {

int CheckFile(const RunOptions& options, const std::string& path) {
  SummaryFile file;
  if (const int error = file.open(path); error != 0) {
    // Standard output is buffered, so it is flushed first to keep the lines of earlier files ahead
    // of this message.
    std::fflush(stdout);
    std::fprintf(stderr, "curvex-check: %s: cannot be read: %s\n", path.c_str(),
                 file.unreadable().c_str());
    return kUnreadable;
  }
  if (!file.valid()) {
    for (const auto& problem : file.check().problems)
      std::printf("%s\n", toolkit::DescribeProblem(path, problem).c_str());
    return kInvalid;
  }
  const std::vector<Warning> warnings = FindWarnings(file);
  const std::vector<std::string> lines = DescribeWarnings(file, warnings);
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  if (!options.report_path.empty()) {
    // Compared before WriteReport runs, because its final rename would put the report in the place
    // of the input.
    const auto input = platform::IdentityOfName(path);
    const auto output = platform::IdentityOfName(options.report_path);
    if (input && output && input->same_file(*output)) {
      std::fflush(stdout);
      std::fprintf(stderr, "curvex-check: %s: the report would replace the summary file\n",
                   options.report_path.c_str());
      return kUnreadable;
    }
    const ReportResult report =
        WriteReport(file, warnings, lines, options.units, options.report_path);
    if (report.error != 0) {
      std::fflush(stdout);
      std::fprintf(stderr, "curvex-check: %s\n", report.message.c_str());
      return kUnreadable;
    }
    std::printf("%s: report written to %s (%zu diagram%s)\n", path.c_str(),
                options.report_path.c_str(), report.diagrams, report.diagrams == 1 ? "" : "s");
  } else if (!options.interface_name.empty()) {
    WriteInterfaceNeeds(stdout, file, options.interface_name);
  } else {
    WriteOverview(stdout, file);
  }
  // Under strict, warnings alone raise the status, but not before the output is complete.
  return options.strict && !warnings.empty() ? kInvalid : kValid;
}

}  // namespace

int Run(const RunOptions& options) {
  int status = kValid;
  // A later valid file cannot hide an earlier failure: statuses 0, 2, 1 give 2.
  for (const std::string& path : options.files) status = std::max(status, CheckFile(options, path));
  std::fflush(stdout);
  return status;
}

}  // namespace curvex::check

// curvex-check: checks summary files with the reader CURVEX itself uses, warns
// of data the dialogue can never use, tells what an interface will miss, and
// draws a run's heat curves as an HTML report. The work is done in src/check/;
// this is its command line.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "curvex/version.h"

namespace {

// Matches the footer's status 2; returned for each command line error in place of the CLI11
// library's own codes.
constexpr int kUsageError = 2;

constexpr const char* kDescription =
    "Checks summary files with the reader CURVEX uses. For a file that breaks the\n"
    "format it prints every problem as FILE:LINE:COLUMN: MESSAGE; for a valid file\n"
    "warnings (FILE:LINE:COLUMN: warning: MESSAGE) of data the dialogue can never use,\n"
    "then an overview of what CURVEX will offer from it.";

constexpr const char* kFooter =
    "Exit status: 0 every file is valid (warnings allowed, unless --strict);\n"
    "1 a file breaks the format, or --strict and a file has warnings;\n"
    "2 a file or the report cannot be read or written, or the command line is wrong.";

}  // namespace

// Declares the options, parses the command line, checks the one rule that depends on a count of
// files, and hands the filled options to Run, whose result becomes the exit status.
int main(int argc, char** argv) {
  CLI::App app(kDescription, "curvex-check");
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("curvex-check ") + curvex::kVersion);

  // CLI11 keeps references to these variables and writes to them during parse, so they must live
  // until parsing ends.
  curvex::check::RunOptions options;
  std::string units = "SI";
  app.add_option("FILE", options.files, "summary files to check")->required();
  app.add_flag("--strict", options.strict, "exit status 1 when a file has warnings");
  // Names must match exactly: "--for qern" is a usage error.
  auto* for_option =
      app.add_option("--for", options.interface_name,
                     "list, for every curve the interface would offer, the property profiles its "
                     "writer asks for that the file lacks")
          ->check(CLI::IsMember({"D-RAX", "QERN", "QELS", "M-QELS"}))
          ->option_text("D-RAX|QERN|QELS|M-QELS");
  auto* report_option =
      app.add_option("--report", options.report_path,
                     "write a heat curve report of the (one) FILE as an HTML page")
          ->option_text("OUT.html");
  // Without --report this option is refused, even when it repeats the default.
  auto* units_option = app.add_option("--units", units, "units of the report (default SI)")
                           ->check(CLI::IsMember({"SI", "ENG", "MET"}))
                           ->option_text("SI|ENG|MET")
                           ->needs(report_option);
  // The two modes cannot be combined; giving both fails in parse and ends with status 2.
  for_option->excludes(report_option);
  (void)units_option;

  auto usage_error = [](const std::string& message) {
    std::cerr << "curvex-check: " << message << "\n"
              << "Run with --help for more information.\n";
    return kUsageError;
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports help and version requests by exception too, with exit code 0; app.exit prints
    // their text and returns 0.
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    return usage_error(e.what());
  }
  // Checked after parsing, once the number of files is known: "--report OUT.html a.sum b.sum"
  // stops here with status 2, before any file is checked.
  if (!options.report_path.empty() && options.files.size() != 1)
    return usage_error("--report takes exactly one FILE");
  // Copied only now, so it carries either the parsed choice or the default SI.
  options.units = units;
  return curvex::check::Run(options);
}

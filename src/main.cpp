#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

#include "console/console.h"
#include "curvex/version.h"
#include "out_of_memory.h"
#include "run/curvex.h"
#include "script/session.h"

namespace {

constexpr const char* kDescription =
    "CURVEX writes the heat curves of a process simulator run into interface files\n"
    "for heat exchanger design programs (D-RAX, QERN, QELS, M-QELS), in a dialogue\n"
    "on the console. Without options the answers are read from standard input.";

constexpr const char* kFooter =
    "Answer files (docs/answer-files.md) hold one question and its answer a line:\n"
    "  Please select a block id from the list. = HX-1\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ended normally (no further interface file, or EXIT or QUIT)\n"
    "  1  the run could not be used (toolkit not initialised, no blocks, no usable\n"
    "     Hcurves), or memory ran out\n"
    "  2  command-line error, or an answer file that cannot be read\n"
    "  3  the answers ran out or disagreed with the dialogue (--answers), or console\n"
    "     input ended before the dialogue did\n"
    "  4  a curve could not be written to its interface file (the dialogue went on),\n"
    "     or the answer file or session log could not be written";

// The dialogue, plain or scripted; the program's exit status.
int RunSession(const curvex::script::SessionOptions& options, bool scripted) {
  curvex::script::Session session(options);
  std::string error;
  if (scripted && !session.start(error)) {
    std::cerr << "curvex: " << error << "\n";
    return curvex::kExitUsage;
  }

  // Binary streams from here on: CURVEX writes the system's line end itself,
  // and reads answers ending in CR LF or LF alike.
  curvex::UseBinaryStandardStreams();
  std::ios::sync_with_stdio(false);
  curvex::Console console(std::cin, std::cout, curvex::SystemLineEnd());
  // Standard error gets the system's line end too (the toolkit's diagnostics),
  // and its own buffer back however this ends (out of memory too).
  std::streambuf* const err_buffer = std::cerr.rdbuf();
  curvex::LineEndBuffer err_line_ends(err_buffer, curvex::SystemLineEnd());
  struct RestoreErr {
    std::streambuf* buffer;
    ~RestoreErr() { std::cerr.rdbuf(buffer); }
  };
  if (!scripted) {
    std::cerr.rdbuf(&err_line_ends);
    const RestoreErr restore_err{err_buffer};
    return curvex::RunCurvex(console);
  }
  // Standard error passes through the session too, for the log: the console's
  // own error lines are told to the session by the console, so it writes them
  // past the tee.
  curvex::LineEndBuffer console_err_buffer(err_buffer, curvex::SystemLineEnd());
  std::ostream console_err(&console_err_buffer);
  console.set_error_stream(console_err);
  curvex::script::TeeBuffer err_tee(
      &err_line_ends, [&session](std::string_view text) { session.error_text(text); });
  std::cerr.rdbuf(&err_tee);
  const RestoreErr restore_err{err_buffer};

  console.set_hook(&session);
  return session.finish(console, curvex::RunCurvex(console));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(kDescription, "curvex");
  // Options are --name on every system: a name typed as /x is a file name, also on Windows.
  app.allow_windows_style_options(false);
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("curvex ") + curvex::kVersion);

  curvex::script::SessionOptions options;
  app.add_option("--answers", options.answers_path,
                 "answer from the answer file FILE, not the console")
      ->type_name("FILE");
  app.add_option("--record", options.record_path, "write the questions and answers to FILE")
      ->type_name("FILE");
  app.add_option("--log", options.log_path, "write the session as shown, answers too, to FILE")
      ->type_name("FILE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version: on standard output
    std::cerr << "curvex: " << e.what() << "\n"
              << "Run 'curvex --help' for usage.\n";
    return curvex::kExitUsage;
  }

  const bool scripted =
      !options.answers_path.empty() || !options.record_path.empty() || !options.log_path.empty();
  options.version = curvex::kVersion;
  options.started = curvex::script::ProvenanceTime(std::getenv("SOURCE_DATE_EPOCH"));
  try {
    return RunSession(options, scripted);
  } catch (const std::bad_alloc&) {
    // Memory ran out (under a limit, or for a file far beyond what the
    // machine holds): say so rather than abort without a word.
    curvex::EndOutOfMemory();
  }
}

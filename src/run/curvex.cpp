#include "run/curvex.h"

#include <ostream>

#include "run/curve_loop.h"
#include "run/run_record.h"
#include "run/startup.h"
#include "toolkit/toolkit.h"

namespace curvex {

namespace {

void RunDialogue(Console& console, RunRecord& run) {
  if (RunStartup(console, run) == StartupOutcome::kEndProgram) return;
  // The summary file is open: interface file set-up and the curve loop.
  RunInterfaceDialogue(console, run);
}

}  // namespace

int RunCurvex(Console& console) {
  RunRecord run;
  try {
    RunDialogue(console, run);
  } catch (const EndOfConsoleInput&) {
    // The input ended, most likely after a prompt: end that line and say why
    // the program stops.
    console.out() << '\n';
    console.message({"End of console input."});
  }
  console.out().flush();
  TKCLOS(kSummaryChannel);  // files still open are closed as they stand
  return 0;
}

}  // namespace curvex

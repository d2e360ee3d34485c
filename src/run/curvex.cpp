#include "run/curvex.h"

#include <ostream>
#include <string>

#include "curves/shared_records.h"
#include "run/curve_loop.h"
#include "run/run_record.h"
#include "run/startup.h"
#include "toolkit/toolkit.h"

namespace curvex {

namespace {

void RunDialogue(Console& console, RunRecord& run) {
  if (RunStartup(console, run) == StartupOutcome::kEndProgram) return;
  console.note_summary_file(SFT_HIINFO.summary_file_name.cut());
  // The summary file is open: interface file set-up and the curve loop.
  RunInterfaceDialogue(console, run);
}

// After answers that stopped the dialogue: the interface file still open keeps
// the whole curves written to it, and the user is told it is incomplete.
void TellIncompleteFile(Console& console, const RunRecord& run) {
  if (!run.interface_file.is_open()) return;
  const std::int64_t curves = SFT_HIHEAT.NHOT + SFT_HIHEAT.NCOLD;
  std::string held = curves <= 0 ? std::string("no curve")
                     : curves == 1
                         ? std::string("the 1 curve written before the stop")
                         : "the " + std::to_string(curves) + " curves written before the stop";
  console.error("curvex: interface file " + run.interface_file.path() +
                " is incomplete; it holds " + held + ".");
}

}  // namespace

int RunCurvex(Console& console) {
  RunRecord run;
  int status = kExitNormal;
  try {
    RunDialogue(console, run);
    if (run.unusable_run) status = kExitUnusableRun;
  } catch (const EndOfConsoleInput&) {
    // The input ended, most likely after a prompt: end that line and say why
    // the program stops.
    console.out() << '\n';
    console.message({"End of console input."});
    status = kExitInputEnded;
  } catch (const AnswersStopped& stop) {
    // Nothing more is shown on the console: the prompt's line is ended and the
    // reason goes to the error stream.
    console.out() << '\n';
    console.error(stop.message);
    TellIncompleteFile(console, run);
    status = kExitInputEnded;
  }
  console.out().flush();
  TKCLOS(kSummaryChannel);  // files still open are closed as they stand
  if (status == kExitNormal && run.curve_not_written) status = kExitCurveNotWritten;
  return status;
}

}  // namespace curvex

// The main driver: start-up, interface file set-up and the curve loop.
#pragma once

#include "console/console.h"

namespace curvex {

// The program's exit statuses.
inline constexpr int kExitNormal = 0;           // declined another interface file, EXIT or QUIT
inline constexpr int kExitUnusableRun = 1;      // no toolkit, no blocks, no usable Hcurves
inline constexpr int kExitUsage = 2;            // the command line (main)
inline constexpr int kExitInputEnded = 3;       // console input or the answers ended or disagreed
inline constexpr int kExitCurveNotWritten = 4;  // a curve did not reach its interface file

// Runs the whole dialogue on the console and returns the program's exit status:
// how the dialogue ended (kExitNormal, kExitUnusableRun, kExitInputEnded), and
// kExitCurveNotWritten in place of kExitNormal when a curve could not be
// written during the session.
int RunCurvex(Console& console);

}  // namespace curvex

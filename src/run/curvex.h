// The main driver: start-up, interface file set-up and the curve loop.
#pragma once

#include "console/console.h"

namespace curvex {

// Runs the whole dialogue on the console and returns the program's exit status.
// End of console input ends it with status 0.
int RunCurvex(Console& console);

}  // namespace curvex

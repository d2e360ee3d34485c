// The curve loop: one cycle per heat curve (block, column, Hcurve, writer) into
// the open interface file, closing the file, and further interface files.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "run/run_record.h"

namespace curvex {

// Before each block list: the toolkit is put back to the plain display units
// when it holds another unit set or the reset flag asks for it.
void UseDisplayUnits(RunRecord& run);

// Before each writer: the output units with the interface's unit table; for
// M-QELS plain SI.
void UseOutputUnits(RunRecord& run);

// The dialogue after start-up, with the summary file open: the interface and
// units once, then interface files one after another until the user declines
// another one or the program is to end. A file still open at the end is closed
// as it stands.
void RunInterfaceDialogue(Console& console, RunRecord& run);

}  // namespace curvex

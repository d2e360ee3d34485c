// The D-RAX keyword file writer: appends one Hcurve per call.
#pragma once

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"

namespace curvex {

void WriteDraxCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen);

}  // namespace curvex

// The M-QELS SI card file writer: appends one Hcurve per call, always in SI.
#pragma once

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"

namespace curvex {

void WriteMqelsCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen);

}  // namespace curvex

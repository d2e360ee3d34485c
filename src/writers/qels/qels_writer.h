// The QELS numbered card file writer: appends one Hcurve per call.
#pragma once

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"

namespace curvex {

void WriteQelsCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen);

}  // namespace curvex

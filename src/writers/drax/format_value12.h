// The one rule by which every value of a D-RAX file becomes its 12-character text.
#pragma once

#include "text/text.h"

namespace curvex {

// Values below 1e-9 in magnitude read as zero; values of 1e10 and more (the
// missing value included) as "TOO LARGE"; everything else in F12.d with as many
// decimals as the field keeps after the integer digits (9 below 10, none from
// 1e9 on). A value whose rounding adds a digit to a full field gives asterisks.
Text<12> FormatValue12(double value);

}  // namespace curvex

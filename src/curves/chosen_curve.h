// The curve the catalogue hands to a writer: where the toolkit finds it, how
// many points it reported, and the unit set the file is written in.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace curvex {

struct ChosenCurve {
  Text<128> block_id;
  Text<8> column_id;  // blank outside a DISTRAVEX column
  Text<16> curve_kind;
  std::int64_t curve_id = 0;
  std::int64_t raw_point_count = 0;  // as the toolkit reported it for the curve
  std::int64_t output_unit_set = 0;  // 1 SI, 2 ENG, 3 MET
};

}  // namespace curvex

// The bubble point check that starts every writer's work on a curve: reloads
// the curve, drops suppressed error points and fills SFT_HIPHSE.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "text/text.h"

namespace curvex {

void CheckBubblePoints(Console& console, const Text<128>& block_id, const Text<8>& column_id,
                       const Text<16>& curve_kind, std::int64_t curve_id,
                       std::int64_t& raw_point_count, std::int64_t& usable_point_count,
                       std::int64_t& two_phase_marker);

}  // namespace curvex

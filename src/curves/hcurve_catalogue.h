// The Hcurve catalogue of a block: lists its Hcurves, hides those the interface
// cannot take, checks the per-side limit, shows points on request and hands the
// chosen curve back to the driver.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "text/text.h"

namespace curvex {

// Selection status: 0 a curve was chosen (kind, id and raw point count set, its
// profiles in SFT_HIPROP); 1 back to the block list; -1 EXIT or QUIT typed.
std::int64_t SelectHcurve(Console& console, const Text<128>& block_id, const Text<8>& column_id,
                          std::int64_t display_unit_set, std::int64_t interface_kind,
                          Text<16>& curve_kind, std::int64_t& curve_id,
                          std::int64_t& raw_point_count);

}  // namespace curvex

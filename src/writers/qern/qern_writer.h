// The QERN card file writer: appends one Hcurve per call.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/interface_file.h"
#include "text/text.h"

namespace curvex {

void WriteQernCurve(Console& console, InterfaceFile& file, const Text<128>& block_id,
                    const Text<8>& column_id, const Text<16>& curve_kind, std::int64_t curve_id,
                    std::int64_t& raw_point_count, std::int64_t output_unit_set);

}  // namespace curvex

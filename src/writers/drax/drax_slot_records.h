// One property of a complex application, written at the points of the slot list.
#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"
#include "text/text.h"
#include "writers/drax/drax_slot_list.h"

namespace curvex {

// Writes code + side + "S01=" ... "S13=" with the value of each slot's point,
// for the slots that hold a point with a present value. values holds the
// property for the raw point count n (at least n entries); m is the usable
// point count, in whose numbering the slots count. The liquid phases are
// requested for the curve's raw point count.
//
// A liquid property without any total liquid value at the slots falls back to
// its first or second liquid phase, asking the user when both have values.
// With drop_error_points the values are compacted in place first, dropping
// the error points the user chose to suppress.
void WriteDraxSlotRecords(Console& console, InterfaceFile& file, const DraxSlotList& slots,
                          std::span<double> values, std::int64_t m, std::int64_t n,
                          const Text<1>& side, const Text<4>& code, const Text<12>& name,
                          const Text<8>& phase, const Text<4>& basis, bool drop_error_points,
                          const ChosenCurve& curve);

}  // namespace curvex

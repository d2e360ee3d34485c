// One property profile of a QERN curve: the values at the listed points as
// continuation cards of five G12.5 fields, with the handling of absent data
// (a property not found, missing liquid values, two separate liquid phases,
// points with calculation errors).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"
#include "text/text.h"

namespace curvex {

// Asks the toolkit for a profile of the curve (points 1 to the raw point count)
// and returns the request status, 0 when found; label receives its unit label.
std::int64_t RequestQernProperty(const ChosenCurve& curve, const Text<12>& name,
                                 const Text<8>& phase, const Text<4>& basis,
                                 std::span<double> values, Text<16>& label);

// The card lines of the values at the points: lines of five ",G12.5" fields
// after four blanks, a blank field for a missing value (above 1e30), and on the
// last line a repeat count ",I2*" for the point_limit - m points the curve does
// not have. Every line ends in '\n'.
std::string QernCardLines(std::span<const double> values, std::span<const std::int64_t> points,
                          std::int64_t point_limit);

// The card of m empty fields that stands for a property not found.
std::string QernEmptyCard(std::int64_t m, std::int64_t point_limit);

// Writes the profile's card (the caller has written its comment record). The
// values (point 1 at index 0, as the request delivered them) may be replaced by
// another liquid phase's values and compacted. points are the m = min(N, MAXPTS)
// points to write. phase is set to LIQUID1 and LIQUID2 while those are fetched
// and back afterwards. A property not found sets missing_property_flag to -1.
void WriteQernProfile(Console& console, InterfaceFile& file, const ChosenCurve& curve,
                      std::int64_t usable_point_count, std::span<const std::int64_t> points,
                      std::span<double> values, std::int64_t request_status, const Text<12>& name,
                      Text<8>& phase, const Text<4>& basis, const Text<16>& label,
                      std::int64_t& missing_property_flag);

}  // namespace curvex

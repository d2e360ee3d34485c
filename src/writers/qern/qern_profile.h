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

// The card lines of the values at the points: lines of five ",G12.5" fields
// after four blanks, a blank field for a missing value (above 1e30), and on the
// last line a repeat count ",I2*" for the point_limit - m points the curve does
// not have. Every line ends in '\n'.
std::string QernCardLines(std::span<const double> values, std::span<const std::int64_t> points,
                          std::int64_t point_limit);

// The card of m empty fields that stands for a property not found.
std::string QernEmptyCard(std::int64_t m, std::int64_t point_limit);

// Writes the profile's card (the caller has written its comment record). The
// values (point 1 at index 0, as the request delivered them; `found` whether
// it did) may be replaced by another liquid phase's values and, with
// drop_error_points, lose the error points the user chose to suppress. points
// are the m = min(N, MAXPTS) points to write. A property not found sets
// missing_property_flag to -1.
void WriteQernProfile(Console& console, InterfaceFile& file, const ChosenCurve& curve,
                      std::int64_t usable_point_count, std::span<const std::int64_t> points,
                      std::span<double> values, bool found, const Text<12>& name,
                      const Text<8>& phase, const Text<4>& basis, const Text<16>& label,
                      bool drop_error_points, std::int64_t& missing_property_flag);

}  // namespace curvex

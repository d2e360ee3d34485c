// The values of one array of a checked summary file, read from its bytes with
// the place of every element, so that a warning can point at the value it is
// about. The file has passed the reader's check: elements are numbers or null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace curvex::check {

// Values above this mark a point without a result, as null does.
inline constexpr double kMissingAbove = 1e30;

bool IsMissing(double v);

// The shortest digits that give the value back, in plain form for the
// magnitudes of temperatures and pressures (101325, 450000.5), in exponent
// form beyond.
std::string Number(double v);

struct ValueArray {
  std::vector<double> values;          // null and values above 1e30 as NaN
  std::vector<std::uint64_t> offsets;  // byte of each element in the file
};

// Reads the array whose text (from its "[", or its first value, to its "]")
// starts at byte `origin`.
ValueArray ReadValueArray(std::string_view text, std::uint64_t origin);

}  // namespace curvex::check

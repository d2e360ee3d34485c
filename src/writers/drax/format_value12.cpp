#include "writers/drax/format_value12.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/record.h"

namespace curvex {

namespace {

// 1e-9 as the single-precision constant the design programs were built around.
constexpr double kZeroBelow = 9.999999717180685e-10;

}  // namespace

Text<12> FormatValue12(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude < kZeroBelow) return Text<12>(" 0.000000000");
  // A value that is not a number has no digits to show; it is as unusable to a
  // design program as one that is too large.
  if (!std::isfinite(magnitude)) return Text<12>("TOO LARGE");
  const double exponent = std::trunc(std::log10(magnitude));
  if (exponent >= 10.0) return Text<12>("TOO LARGE");
  const int decimals = 9 - std::max(static_cast<int>(exponent), 0);
  return Text<12>(format_field("F12." + std::to_string(decimals), value));
}

}  // namespace curvex

// The rules by which the Hcurve catalogue describes a curve and reads the
// number the user types.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/text.h"

namespace curvex {

// The temperature difference below which the ends of a curve count as equal;
// the single-precision value of 0.1, in the toolkit's current temperature unit.
inline constexpr double kSideTemperatureThreshold = static_cast<double>(0.1f);

// "HOT " when the curve cools (the temperature falls by at least the threshold,
// or, with ends equal within it, the last duty is negative); otherwise "COLD".
Text<4> CurveSide(double first_temperature, double last_temperature, double last_duty);

// "REB " for REBOILER and STRIPPERREBOILER, "----" for HCURVE, otherwise the
// first four characters of the kind.
Text<4> CurveTypeText(const Text<16>& curve_kind);

// The number typed at the catalogue: leading blanks skipped, digits read up to
// the first blank after them. nullopt when another character comes first (a
// sign included) or the value does not fit. An all-blank answer reads as 0.
std::optional<std::int64_t> ReadCurveNumber(std::string_view answer);

}  // namespace curvex

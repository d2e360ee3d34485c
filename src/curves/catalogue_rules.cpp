/*
 * Turns the ends and the kind of a curve into four-character catalogue texts, and a typed answer
 * into a curve number. The functions are independent of each other and keep no state.
 */
#include "curves/catalogue_rules.h"

#include <cmath>
#include <limits>

namespace curvex {

Text<4> CurveSide(double first_temperature, double last_temperature, double last_duty) {
  const double difference = std::fabs(first_temperature - last_temperature);
  const bool hot = difference >= kSideTemperatureThreshold ? first_temperature > last_temperature
                                                           : last_duty < 0.0;
  return Text<4>(hot ? "HOT " : "COLD");
}

Text<4> CurveTypeText(const Text<16>& curve_kind) {
  if (curve_kind == "REBOILER" || curve_kind == "STRIPPERREBOILER") return Text<4>("REB");
  if (curve_kind == "HCURVE") return Text<4>("----");
  return Text<4>(curve_kind);
}

std::optional<std::int64_t> ReadCurveNumber(std::string_view answer) {
  std::int64_t number = 0;
  bool digits = false;
  for (char ch : answer) {
    if (ch == ' ') {
      if (digits) break;
      continue;
    }
    if (ch < '0' || ch > '9') return std::nullopt;
    const int digit = ch - '0';
    // Tested before multiplying, so the signed arithmetic cannot overflow: after
    // 922337203685477580 a digit 7 still passes, while 8 is refused.
    if (number > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
    digits = true;
  }
  return number;
}

}  // namespace curvex

// Whole-stream figures of the process data that both QELS-family files carry:
// the total mass flow and the inlet and outlet mass quality of a curve.
#pragma once

#include <cstdint>
#include <string_view>

#include "curves/chosen_curve.h"

namespace curvex {

// The whole-stream profiles the two figures come from (phase TOTAL, no basis).
inline constexpr std::string_view kTotalFlowProperty = "MASSFLMX";
inline constexpr std::string_view kQualityProperty = "MASSVFRA";
inline constexpr std::string_view kWholeStreamPhase = "TOTAL";

// Over the curve's raw points. MASSFLMX of the whole stream at point 1; when that is missing (above
// 1e33), the last point's value below 1e33. 1e35 when the flow has no such value or the toolkit has
// no flow profile.
double FetchTotalMassFlow(const ChosenCurve& curve);

struct InletOutletQuality {
  bool found = false;  // the profile exists and holds a present value
  double inlet = 0.0;
  double outlet = 0.0;
};

// MASSVFRA of the whole stream: its first and last present values.
InletOutletQuality FetchInletOutletQuality(const ChosenCurve& curve);

}  // namespace curvex

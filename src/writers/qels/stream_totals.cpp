#include "writers/qels/stream_totals.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/common/property_request.h"

namespace curvex {

namespace {

// A flow value above this is no flow.
constexpr double kNoFlowAbove = 1e33;

// The whole-stream profile of a property over the raw points; the status of
// the fetch in `found`. Points the toolkit does not fill stay missing.
std::vector<double> fetch_total(const ChosenCurve& curve, std::string_view property, bool& found) {
  const std::int64_t raw_count = curve.raw_point_count;
  const auto points = static_cast<std::size_t>(
      std::clamp<std::int64_t>(raw_count, 1, static_cast<std::int64_t>(kMaxCurvePoints)));
  std::vector<double> values(points, kMissingValue);
  found = RequestProfile(curve, property, kWholeStreamPhase, Text<4>(), values);
  if (raw_count < 1) values.assign(1, kMissingValue);
  return values;
}

}  // namespace

double FetchTotalMassFlow(const ChosenCurve& curve) {
  bool found = false;  // not looked at: a failed fetch leaves the values missing
  const std::vector<double> flow = fetch_total(curve, kTotalFlowProperty, found);
  double total = flow[0];
  if (total > kNoFlowAbove)
    for (double v : flow)
      if (v < kNoFlowAbove) total = v;
  return total;
}

InletOutletQuality FetchInletOutletQuality(const ChosenCurve& curve) {
  bool found = false;
  const std::vector<double> quality = fetch_total(curve, kQualityProperty, found);
  InletOutletQuality q;
  // A profile without any present value has no quality to give: it counts as
  // not found rather than lending the qualities of another curve.
  const bool present =
      std::any_of(quality.begin(), quality.end(), [](double v) { return v < kPresentBelow; });
  if (!found || !present) return q;
  q.found = true;
  FindFirstLastValid(quality, q.inlet, q.outlet);
  return q;
}

}  // namespace curvex

#include "writers/qels/stream_totals.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"

namespace curvex {

namespace {

// A flow value above this is no flow.
constexpr double kNoFlowAbove = 1e33;

// The whole-stream profile of a property over the raw points; the status of
// the fetch with it. Points the toolkit does not fill stay missing.
std::vector<double> fetch_total(const ChosenCurve& curve, const char* property,
                                std::int64_t& status) {
  const std::int64_t raw_count = curve.raw_point_count;
  const auto points = static_cast<std::size_t>(
      std::clamp<std::int64_t>(raw_count, 1, static_cast<std::int64_t>(kMaxCurvePoints)));
  std::vector<double> values(points, kMissingValue);
  Text<12> unused;
  Text<16> label;
  status = -1;
  TKHCPR(curve.block_id, curve.column_id, curve.curve_kind, curve.curve_id, raw_count, property,
         Text<8>(), "TOTAL", Text<8>(), Text<4>(), Text<4>(), values, unused, label, status);
  if (raw_count < 1) values.assign(1, kMissingValue);
  return values;
}

}  // namespace

double FetchTotalMassFlow(const ChosenCurve& curve) {
  std::int64_t status = 0;  // not looked at: a failed fetch leaves the values missing
  const std::vector<double> flow = fetch_total(curve, "MASSFLMX", status);
  double total = flow[0];
  if (total > kNoFlowAbove)
    for (double v : flow)
      if (v < kNoFlowAbove) total = v;
  return total;
}

InletOutletQuality FetchInletOutletQuality(const ChosenCurve& curve) {
  std::int64_t status = -1;
  const std::vector<double> quality = fetch_total(curve, "MASSVFRA", status);
  InletOutletQuality q;
  // A profile without any present value has no quality to give: it counts as
  // not found rather than lending the qualities of another curve.
  const bool present =
      std::any_of(quality.begin(), quality.end(), [](double v) { return v < kPresentBelow; });
  if (status != 0 || !present) return q;
  q.found = true;
  FindFirstLastValid(quality, q.inlet, q.outlet);
  return q;
}

}  // namespace curvex

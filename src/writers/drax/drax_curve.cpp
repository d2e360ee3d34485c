#include "writers/drax/drax_curve.h"

#include <algorithm>

#include "curves/shared_records.h"
#include "toolkit/toolkit.h"

namespace curvex {

std::int64_t RequestDraxProperty(const ChosenCurve& curve, const Text<12>& name,
                                 const Text<8>& phase, const Text<4>& basis,
                                 std::span<double> values) {
  const Text<8> qualifier8;
  const Text<4> qualifier4;
  Text<12> unused;
  Text<16> unit_label;
  std::int64_t status = 0;
  TKHCPR(curve.block_id, curve.column_id, curve.curve_kind, curve.curve_id, curve.raw_point_count,
         name, qualifier8, phase, qualifier8, qualifier4, basis, values, unused, unit_label,
         status);
  return status;
}

void ReportUnfoundProperty(Console& console, const Text<12>& name, const Text<8>& phase,
                           const Text<4>& basis) {
  if (basis.blank()) {
    console.message({"Unable to find property", " name=", name.cut(), " phase=", phase.cut()});
  } else {
    console.message({"Unable to find property", " name=", name.cut(), " phase=", phase.cut(),
                     " basis=", basis.cut()});
  }
}

DraxCurve::DraxCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen)
    : console(console), file(file), chosen(chosen), request(kMaxCurvePoints, kMissingValue) {}

std::int64_t DraxCurve::point_span() const {
  return std::clamp<std::int64_t>(chosen.raw_point_count, 0,
                                  static_cast<std::int64_t>(request.size()));
}

bool DraxCurve::request_property(const Text<12>& name, const Text<8>& phase, const Text<4>& basis) {
  std::fill(request.begin(), request.end(), kMissingValue);
  if (RequestDraxProperty(chosen, name, phase, basis, request) == 0) return true;
  report_unfound(name, phase, basis);
  return false;
}

void DraxCurve::report_unfound(const Text<12>& name, const Text<8>& phase, const Text<4>& basis) {
  ReportUnfoundProperty(console, name, phase, basis);
  missing_property = true;
}

}  // namespace curvex

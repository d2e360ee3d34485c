/*
 * Keeps one request array that the steps of the writer reuse, so a profile must be used before the
 * next request overwrites it. Failed requests set missing_property, which nothing here clears
 * again.
 */
#include "writers/drax/drax_curve.h"

#include <algorithm>

#include "curves/shared_records.h"
#include "writers/common/property_request.h"

namespace curvex {

DraxCurve::DraxCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen)
    : console(console), file(file), chosen(chosen), request(kMaxCurvePoints, kMissingValue) {}

std::int64_t DraxCurve::point_span() const {
  // A negative count gives 0 and one beyond the array gives its size, keeping loops over request
  // within bounds.
  return std::clamp<std::int64_t>(chosen.raw_point_count, 0,
                                  static_cast<std::int64_t>(request.size()));
}

bool DraxCurve::request_property(const Text<12>& name, const Text<8>& phase, const Text<4>& basis) {
  std::fill(request.begin(), request.end(), kMissingValue);
  if (RequestProfile(chosen, name, phase, basis, request)) return true;
  report_unfound(name, phase, basis);
  return false;
}

void DraxCurve::report_unfound(const Text<12>& name, const Text<8>& phase, const Text<4>& basis) {
  ReportUnfoundProperty(console, name, phase, basis);
  missing_property = true;
}

}  // namespace curvex

/*
 * Derives from a curve's stored arrays the facts that decide how the catalogue shows it and
 * whether it is offered. FactsOf reads the spans of the summary file into arrays in which a
 * missing value is NaN; Offered then works from that result and the curve's entry alone.
 */
#include "check/curve_facts.h"

#include <algorithm>
#include <cmath>

#include "check/value_array.h"
#include "curves/catalogue_rules.h"

namespace curvex::check {

namespace {

// What the dialogue receives for a missing value.
constexpr double kMissingValue = 1e35;

ValueArray Read(const SummaryFile& file, toolkit::ValueSpan span) {
  return ReadValueArray(file.bytes(span.begin, span.end), span.begin);
}

}  // namespace

CurveFacts FactsOf(const SummaryFile& file, const toolkit::CurveEntry& c) {
  const ValueArray t = Read(file, c.temperature), p = Read(file, c.pressure),
                   d = Read(file, c.duty);
  CurveFacts f;
  const std::size_t n = t.values.size();
  // The side needs both ends of the temperature and the last duty, so the two arrays must have the
  // same length and not be empty.
  if (n > 0 && d.values.size() == n) {
    // The catalogue sees a missing value as the missing value itself.
    auto seen = [](double v) { return std::isnan(v) ? kMissingValue : v; };
    f.side = std::string(
        cut(CurveSide(seen(t.values[0]), seen(t.values[n - 1]), seen(d.values[n - 1])).view()));
  } else {
    f.side = "?";
  }
  for (double v : p.values) {
    if (std::isnan(v)) continue;
    // The first present value sets both limits; otherwise the initial 0 would stay as the low one.
    f.pressure_low = f.any_pressure ? std::min(f.pressure_low, v) : v;
    f.pressure_high = f.any_pressure ? std::max(f.pressure_high, v) : v;
    f.any_pressure = true;
  }
  // Isobaric for the catalogue means the first and the last point agree exactly.
  if (!p.values.empty()) {
    const double a = p.values.front(), b = p.values.back();
    // NaN is unequal to itself, so two missing ends need their own test. Pressures 1E5, 2E5, 1E5
    // still count as isobaric.
    f.isobaric = a == b || (std::isnan(a) && std::isnan(b));
  }
  if (c.has_status) {
    const ValueArray s = Read(file, c.status);
    f.error_points = std::count(s.values.begin(), s.values.end(), 1.0);
  }
  return f;
}

bool Offered(const toolkit::CurveEntry& curve, const CurveFacts& facts, bool drax) {
  return curve.points >= 1 && curve.points <= kCatalogueMaxPoints && curve.profile_count > 0 &&
         (drax || facts.isobaric);
}

std::string ProfileText(const toolkit::ProfileEntry& p) {
  std::string s = Plain(p.name) + " " + Plain(p.phase);
  if (!p.basis.blank()) s += " " + Plain(p.basis);
  return s;
}

}  // namespace curvex::check

/*
 * Puts temperature and duty lists on a common heat axis, then scans two such curves for their
 * smallest temperature difference and the ranges where it is negative. FindApproach relies on the
 * ascending heats that FromColdEnd produces: it reads the shared range off the end points, and At
 * finds its segment by binary search. No state is kept between calls.
 */
#include "check/approach.h"

#include <algorithm>
#include <cmath>

namespace curvex::check {

namespace {

// The curve's temperature at heat q (inside its range).
double At(const std::vector<CurvePoint>& c, double q) {
  // The curve must not be empty, since the first branch dereferences begin().
  auto it = std::lower_bound(c.begin(), c.end(), q,
                             [](const CurvePoint& p, double v) { return p.q < v; });
  if (it == c.begin()) return it->t;
  if (it == c.end()) return c.back().t;
  const CurvePoint& b = *it;
  const CurvePoint& a = *(it - 1);
  if (b.q == a.q) return b.t;
  return a.t + (b.t - a.t) * (q - a.q) / (b.q - a.q);
}

}  // namespace

std::vector<CurvePoint> FromColdEnd(const std::vector<double>& temperature,
                                    const std::vector<double>& duty, bool hot) {
  std::vector<CurvePoint> out;
  double first = NAN;
  for (double d : duty)
    if (!std::isnan(d)) {
      first = d;
      break;
    }
  // The span also counts duties whose temperature is NaN. Hot duties 0, -20, -40 give a total of
  // 40 and heats 40, 20, 0.
  double total = 0;
  for (double d : duty)
    if (!std::isnan(d)) total = std::max(total, std::fabs(d - first));
  const std::size_t n = std::min(temperature.size(), duty.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(temperature[i]) || std::isnan(duty[i])) continue;
    const double from_start = std::fabs(duty[i] - first);
    out.push_back({hot ? total - from_start : from_start, temperature[i]});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const CurvePoint& a, const CurvePoint& b) { return a.q < b.q; });
  return out;
}

Approach FindApproach(const std::vector<CurvePoint>& hot, const std::vector<CurvePoint>& cold) {
  Approach a;
  if (hot.empty() || cold.empty()) return a;
  const double lo = std::max(hot.front().q, cold.front().q);
  const double hi = std::min(hot.back().q, cold.back().q);
  if (lo > hi) return a;
  // The difference is linear between neighbouring points of either curve, so its minimum lies at
  // one of these heats.
  std::vector<double> qs = {lo, hi};
  for (const auto* c : {&hot, &cold})
    for (const CurvePoint& p : *c)
      if (p.q > lo && p.q < hi) qs.push_back(p.q);
  std::sort(qs.begin(), qs.end());
  qs.erase(std::unique(qs.begin(), qs.end()), qs.end());

  a.overlap = true;
  bool first = true;
  double prev_q = 0, prev_dt = 0;
  double cross_from = 0;
  bool in_cross = false;
  for (double q : qs) {
    const double th = At(hot, q), tc = At(cold, q), dt = th - tc;
    if (first || dt < a.minimum) {
      a.minimum = dt;
      a.q = q;
      a.hot_t = th;
      a.cold_t = tc;
    }
    if (!first) {
      // Where the difference, linear between the two heats, passes zero.
      if ((prev_dt >= 0) != (dt >= 0) && dt != prev_dt) {
        // From 30 at heat 0 to -10 at heat 40, this gives 0 + 40 * 30 / 40 = 30.
        const double q0 = prev_q + (q - prev_q) * prev_dt / (prev_dt - dt);
        if (dt < 0) {
          cross_from = q0;
          in_cross = true;
        } else if (in_cross) {
          a.crosses.push_back({cross_from, q0});
          in_cross = false;
        }
      }
    } else if (dt < 0) {
      cross_from = q;
      in_cross = true;
    }
    first = false;
    prev_q = q;
    prev_dt = dt;
  }
  // A cross still open here ends at the last shared heat.
  if (in_cross) a.crosses.push_back({cross_from, prev_q});
  return a;
}

}  // namespace curvex::check

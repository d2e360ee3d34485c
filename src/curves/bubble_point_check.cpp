#include "curves/bubble_point_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"

namespace curvex {

namespace {

// Inlet and outlet temperatures closer than the single-precision 1.0E-5 make
// the curve isothermal; its heat duty then tells the side.
constexpr double kIsothermal = 9.999999747378752e-6;

// The last present duty taken by an isothermal check, kept for the next one
// whose duties are all missing.
double kept_duty = 0.0;

void warn_two_bubble_points(Console& console) {
  console.blank_line();
  console.message({" WARNING. TWO BUBBLE POINTS ", "HAVE BEEN FOUND IN THIS CURVE."});
  console.message({" THE FIRST ONE WILL BE IGNORED."});
  console.blank_line();
}

// Bubble and dew points from the vapour fractions of points 1..m. A bubble
// point found later replaces an earlier one (with the warning when it is
// found rising); the first dew point found is kept. A phase change at the
// first point is reported as point 2, one at the last point as point m - 1.
void scan_phase_changes(Console& console, std::span<const double> v, std::int64_t& bubble,
                        std::int64_t& dew) {
  const auto m = static_cast<std::int64_t>(v.size());
  auto at = [&](std::int64_t i) { return v[static_cast<std::size_t>(i - 1)]; };
  for (std::int64_t i = 1; i <= m; ++i) {
    if (at(i) == 0.0) {
      if (i < m && at(i + 1) > 0.0) {
        if (bubble != 0) warn_two_bubble_points(console);
        bubble = i == 1 ? 2 : i;
      }
      if (i > 1 && at(i - 1) > 0.0) bubble = i == m ? m - 1 : i;
    } else if (at(i) == 1.0 && dew == 0) {
      if (i < m && at(i + 1) < 1.0) dew = i == 1 ? 2 : i;
      if (i > 1 && at(i - 1) < 1.0) dew = i == m ? m - 1 : i;
    }
  }
}

// The duty of an isothermal curve: the last present one of points 1..m, else
// the one kept from the previous check.
double isothermal_duty(std::span<const double> duty) {
  auto last = std::find_if(duty.rbegin(), duty.rend(), [](double d) { return d < kPresentBelow; });
  if (last != duty.rend()) kept_duty = *last;
  return kept_duty;
}

}  // namespace

void CheckBubblePoints(Console& console, const Text<128>& block_id, const Text<8>& column_id,
                       const Text<16>& curve_kind, std::int64_t curve_id,
                       std::int64_t& raw_point_count, std::int64_t& usable_point_count,
                       std::int64_t& two_phase_marker) {
  SftHiphse& phase = SFT_HIPHSE;
  SftHiprop& prop = SFT_HIPROP;
  two_phase_marker = 0;
  phase.IBUBBLE = 0;
  phase.IDEW = 0;

  std::int64_t n = 0, status = 0;
  TKHCUR(block_id, column_id, curve_kind, curve_id, n, prop.PTSTAT, prop.TEMP, prop.PRES,
         prop.VFRAC, prop.DUTY, status);
  // A failed request delivers no point. The records hold no more than their
  // capacity, so neither count may promise more (the catalogue never offers
  // such a curve).
  if (status != 0) n = 0;
  n = std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(kMaxCurvePoints));

  std::int64_t m = n;
  if (prop.SUPPRESS == 1) {
    DropErrorPoints(n, n, prop.TEMP, prop.PTSTAT, prop.ERRMARK);
    DropErrorPoints(n, n, prop.VFRAC, prop.PTSTAT, prop.ERRMARK);
    m = std::clamp<std::int64_t>(n - prop.NERRPT, 0, n);
  }
  raw_point_count = n;
  usable_point_count = m;

  // A curve without a usable point tells nothing about its phases or its
  // side: the summary of the previous curve stays, but no point of it can be
  // a phase change of this one.
  if (m == 0) return;

  const auto points = static_cast<std::size_t>(m);
  const std::span<const double> vfrac(prop.VFRAC, points);
  const std::span<const double> temp(prop.TEMP, points);
  const std::span<const double> duty(prop.DUTY, points);

  scan_phase_changes(console, vfrac, phase.IBUBBLE, phase.IDEW);
  FindFirstLastValid(vfrac, phase.VFIN, phase.VFOUT);
  FindFirstLastValid(temp, phase.TIN, phase.TOUT);
  const bool phase_change = phase.IBUBBLE != 0 || phase.IDEW != 0;
  if (phase_change) two_phase_marker = -1;

  if (std::fabs(phase.TIN - phase.TOUT) < kIsothermal)
    phase.IHOT = isothermal_duty(duty) < 0.0 ? 1 : 0;
  else
    phase.IHOT = phase.TIN > phase.TOUT ? 1 : 0;

  if (phase_change)
    phase.IPHASE = 2;
  else if (phase.VFOUT - phase.VFIN == 0.0)
    phase.IPHASE = phase.VFIN == 1.0 ? 1 : 0;
  else
    phase.IPHASE = 2;
}

}  // namespace curvex

/*
 * Reads curves through the toolkit routines, so that the points come in the unit set asked for. A
 * successful open has to come before read: it opens the summary channel, sets the units and the
 * missing value, and keeps the labels. The destructor gives the channel back.
 */
#include "check/curve_values.h"

#include <array>
#include <cmath>
#include <limits>

#include "check/value_array.h"
#include "text/text.h"
#include "toolkit/toolkit.h"

namespace curvex::check {

namespace {

constexpr double kMissingValue = 1e35;

void Missing(std::vector<double>& values) {
  for (double& v : values)
    if (IsMissing(v)) v = std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

ToolkitValues::~ToolkitValues() {
  if (open_) TKCLOS(kSummaryChannel);
}

bool ToolkitValues::open(const std::string& path, const std::string& units) {
  std::string full_path;
  if (TKOPEN(kSummaryChannel, path, full_path) != 0) return false;
  // Set before TKINIT, so that the destructor closes the channel even when the unit set is
  // refused.
  open_ = true;
  Text<4> set(units);
  std::int64_t status = 0;
  TKINIT(set, 1, kSummaryChannel, 3, Text<255>(), 4, Text<255>(), kMissingValue, status);
  if (status != 0) return false;
  const std::array<Text<12>, 3> names = {"TEMPERATURE", "PRESSURE", "ENTHALPY-FLO"};
  std::array<Text<16>, 3> labels;
  TKLABL(3, names, labels);
  temperature_label_ = std::string(labels[0].cut());
  pressure_label_ = std::string(labels[1].cut());
  duty_label_ = std::string(labels[2].cut());
  return true;
}

CurveValues ToolkitValues::read(const toolkit::BlockEntry& block,
                                const toolkit::CurveEntry& curve) const {
  CurveValues v;
  // A negative count would turn into a huge size, so it becomes 0 and gives empty arrays.
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(curve.points, 0));
  v.status.assign(n, 0);
  // Filled beforehand, so that a point the routine leaves untouched ends as NaN like any other
  // missing value.
  v.temperature.assign(n, kMissingValue);
  v.pressure.assign(n, kMissingValue);
  v.vfrac.assign(n, kMissingValue);
  v.duty.assign(n, kMissingValue);
  std::int64_t points = 0, status = 0;
  TKHCUR(block.id, curve.column, curve.kind, curve.id, points, v.status, v.temperature, v.pressure,
         v.vfrac, v.duty, status);
  Missing(v.temperature);
  Missing(v.pressure);
  Missing(v.vfrac);
  Missing(v.duty);
  return v;
}

}  // namespace curvex::check

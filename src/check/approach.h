// The temperature approach of an exchanger's hot and cold curves: both as
// temperature against the heat exchanged, measured from the exchanger's cold
// end (where the hot stream leaves and the cold stream enters), so that they
// stand as in a counter-current exchanger. The approach is the hot
// temperature less the cold one at equal heat; where it is below zero the
// curves cross, which no exchanger can do.
#pragma once

#include <vector>

namespace curvex::check {

struct CurvePoint {
  double q;  // heat exchanged from the cold end
  double t;  // temperature
};

// A curve's points with their heat from the cold end: duty is taken from the
// curve's first point on, as the stream goes, and turned round for a hot
// curve, whose first point is at the hot end. Points without a temperature or
// a duty (NaN) are left out; the result is sorted by heat.
std::vector<CurvePoint> FromColdEnd(const std::vector<double>& temperature,
                                    const std::vector<double>& duty, bool hot);

struct CrossRange {
  double q_from;
  double q_to;
};

struct Approach {
  bool overlap = false;  // the curves share a range of heat
  double minimum = 0;    // the smallest hot less cold temperature
  double q = 0;          // where it is
  double hot_t = 0, cold_t = 0;
  std::vector<CrossRange> crosses;  // where the cold curve is above the hot one
};

// Both curves piecewise linear between their points, over the heat both span.
Approach FindApproach(const std::vector<CurvePoint>& hot, const std::vector<CurvePoint>& cold);

}  // namespace curvex::check

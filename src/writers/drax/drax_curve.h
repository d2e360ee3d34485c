// What the steps of the D-RAX writer share while one curve is written: the
// curve's address and counts, its side, the work array for property requests
// and whether any property could not be obtained.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"
#include "text/text.h"

namespace curvex {

struct DraxCurve {
  // The request array has room for every point a curve may have.
  DraxCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen);

  Console& console;
  InterfaceFile& file;
  ChosenCurve chosen;              // its raw point count as the bubble point check left it
  std::int64_t usable_points = 0;  // after suppressed error points were dropped
  Text<1> side = "H";              // "H" or "C"
  std::int64_t application_type = 0;
  bool drop_error_points = false;  // the user chose to suppress the points with calculation errors
  bool missing_property = false;
  std::vector<double> request;  // one value per point

  // The raw point count as far as the point arrays reach.
  std::int64_t point_span() const;

  // Requests a property into `request` (first filled with missing values, so
  // nothing of an earlier property can show through). A failed request is
  // reported and marks the curve; returns true when the property was found.
  bool request_property(const Text<12>& name, const Text<8>& phase, const Text<4>& basis);
  // Reports a property as unobtainable and marks the curve.
  void report_unfound(const Text<12>& name, const Text<8>& phase, const Text<4>& basis);
};

// Application types of a curve.
inline constexpr std::int64_t kLiquidOnly = 1;
inline constexpr std::int64_t kVapourOnly = 2;
inline constexpr std::int64_t kTwoPhaseSimple = 3;
inline constexpr std::int64_t kTwoPhaseComplex = 4;

// The process records and, for the simple types, the property table.
void WriteDraxProcessRecords(DraxCurve& curve);
void WriteDraxPropertyTable(DraxCurve& curve);
// The thirteen properties of a complex application over its slot list.
void WriteDraxComplexRecords(DraxCurve& curve);

}  // namespace curvex

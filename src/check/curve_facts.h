// What the catalogue will make of a curve, read from the summary file's own
// values (SI): its side, pressure range, error points and whether an
// interface is offered it.
#pragma once

#include <cstdint>
#include <string>

#include "check/summary_file.h"
#include "text/text.h"
#include "toolkit/summary_index.h"

namespace curvex::check {

// The catalogue does not offer a curve of more points.
inline constexpr std::int64_t kCatalogueMaxPoints = 1000;

struct CurveFacts {
  std::string side;  // HOT or COLD, as the catalogue would show it; "?" without values
  bool any_pressure = false;
  double pressure_low = 0, pressure_high = 0;  // N/SQM, of the present values
  bool isobaric = true;  // first and last pressure alike, as the catalogue compares them
  std::int64_t error_points = 0;
};

CurveFacts FactsOf(const SummaryFile& file, const toolkit::CurveEntry& curve);

// Whether the catalogue offers the curve: points 1 to 1000, property profiles,
// and, except for D-RAX, isobaric.
bool Offered(const toolkit::CurveEntry& curve, const CurveFacts& facts, bool drax);

// A text field without its trailing blanks; nothing for a blank one.
template <std::size_t N>
std::string Plain(const Text<N>& t) {
  return t.blank() ? std::string() : std::string(t.cut());
}

// "RHOMX LIQUID MASS", "KMX VAPOR".
std::string ProfileText(const toolkit::ProfileEntry& profile);

}  // namespace curvex::check

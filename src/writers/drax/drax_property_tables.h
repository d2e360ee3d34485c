// The property profiles a D-RAX curve asks the toolkit for: its flows, the
// property table of the simple application types (a liquid-only or a
// vapour-only curve, or a two-phase one the user keeps simple) and the
// thirteen properties of a complex application.
#pragma once

#include <cstdint>
#include <string_view>

namespace curvex {

// Flows are MASSFLMX profiles without basis: a two-phase curve's vapour and
// liquid flows at both ends, else the total flow at the first point.
inline constexpr std::string_view kDraxFlowProperty = "MASSFLMX";
struct DraxFlow {
  const char* code;
  const char* phase;
};
inline constexpr DraxFlow kDraxTwoPhaseFlows[] = {{"FRVA", "VAPOR"}, {"FRLI", "LIQUID"}};
inline constexpr DraxFlow kDraxTotalFlow = {"FRFL", "TOTAL"};

struct DraxTableRow {
  const char* code;
  const char* name;
  const char* phase;  // nullptr: LIQUID for a liquid-only curve, VAPOR for a vapour-only one
  bool mass_basis;
};

inline constexpr DraxTableRow kDraxSinglePhaseTable[] = {
    {"DEFL", "RHOMX", "TOTAL", true},
    {"VIFL", "MUMX", nullptr, false},
    {"SHFL", "CPMX", "TOTAL", true},
    {"TCFL", "KMX", nullptr, false},
};

inline constexpr DraxTableRow kDraxTwoPhaseTable[] = {
    {"DEVA", "RHOMX", "VAPOR", true},     {"VIVA", "MUMX", "VAPOR", false},
    {"SHVA", "CPMX", "VAPOR", true},      {"TCVA", "KMX", "VAPOR", false},
    {"DELI", "RHOMX", "LIQUID", true},    {"VILI", "MUMX", "LIQUID", false},
    {"SHLI", "CPMX", "LIQUID", true},     {"TCLI", "KMX", "LIQUID", false},
    {"STLI", "SIGMAMX", "LIQUID", false},
};

enum class DraxSource { Temperature, Duty, Request };

struct DraxComplexProperty {
  const char* code;  // nullptr: FRVA on a hot curve, FRLI on a cold one
  DraxSource source;
  const char* name;
  const char* phase;  // nullptr: VAPOR on a hot curve, LIQUID on a cold one
  const char* basis;
};

inline constexpr DraxComplexProperty kDraxComplexProperties[] = {
    {"TEFL", DraxSource::Temperature, "", "", ""},
    {nullptr, DraxSource::Request, "MASSFLMX", nullptr, ""},
    {"WMVA", DraxSource::Request, "MWMX", "VAPOR", ""},
    {"HECU", DraxSource::Duty, "", "", ""},
    {"SHVA", DraxSource::Request, "CPMX", "VAPOR", "MASS"},
    {"SHLI", DraxSource::Request, "CPMX", "LIQUID", "MASS"},
    {"DEVA", DraxSource::Request, "RHOMX", "VAPOR", "MASS"},
    {"DELI", DraxSource::Request, "RHOMX", "LIQUID", "MASS"},
    {"TCVA", DraxSource::Request, "KMX", "VAPOR", ""},
    {"TCLI", DraxSource::Request, "KMX", "LIQUID", ""},
    {"VIVA", DraxSource::Request, "MUMX", "VAPOR", ""},
    {"VILI", DraxSource::Request, "MUMX", "LIQUID", ""},
    {"STLI", DraxSource::Request, "SIGMAMX", "LIQUID", ""},
};

// A two-phase curve whose temperature changes by more than this (degrees F in
// an ENG file, K otherwise) is a complex application; below it the user decides.
inline double DraxComplexLimit(std::int64_t output_unit_set) {
  return output_unit_set == 2 ? 10.0 : 6.0;
}

}  // namespace curvex

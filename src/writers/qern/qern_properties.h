// The property profiles a QERN curve asks the toolkit for, in the order of
// its cards: the whole stream's enthalpy and quality, the vapour profile of a
// curve with vapour, the liquid profile of one with liquid, and the liquid's
// critical pressure of a two-phase one; the first curve of a side also takes
// the total flow for its process card.
#pragma once

#include <array>
#include <string_view>

namespace curvex {

// Which points a profile is written at.
enum class QernPoints { Kept, Vapour, Liquid };

// A property profile fetched from the toolkit, with the comment record that
// names it and its unit before the card.
struct QernProperty {
  std::string_view comment;
  std::string_view name;
  std::string_view phase;
  std::string_view basis;
  std::string_view label;  // the property's name on the console
  QernPoints points;
};

inline constexpr QernProperty kEnthalpy = {"*   ENTHALPY ", "HMX",      "TOTAL",
                                           "MASS",          "ENTHALPY", QernPoints::Kept};

inline constexpr std::array<QernProperty, 5> kVapourProperties = {{
    {"*   DENSITY ", "RHOMX", "VAPOR", "MASS", "DENSITY", QernPoints::Vapour},
    {"*   VISCOSITY ", "MUMX", "VAPOR", "MASS", "VISCOSITY", QernPoints::Vapour},
    {"*   CONDUCTIVITY ", "KMX", "VAPOR", "", "TH. CONDUCTIVITY", QernPoints::Vapour},
    {"*   HEAT CAPACITY ", "CPMX", "VAPOR", "MASS", "HEAT CAPACITY", QernPoints::Vapour},
    {"*   ENTHALPY ", "HMX", "VAPOR", "MASS", "ENTHALPY", QernPoints::Vapour},
}};

inline constexpr std::array<QernProperty, 6> kLiquidProperties = {{
    {"*   DENSITY ", "RHOMX", "LIQUID", "MASS", "DENSITY", QernPoints::Liquid},
    {"*   VISCOSITY ", "MUMX", "LIQUID", "MASS", "VISCOSITY", QernPoints::Liquid},
    {"*   CONDUCTIVITY ", "KMX", "LIQUID", "", "TH. CONDUCTIVITY", QernPoints::Liquid},
    {"*   HEAT CAPACITY ", "CPMX", "LIQUID", "MASS", "HEAT CAPACITY", QernPoints::Liquid},
    {"*   ENTHALPY ", "HMX", "LIQUID", "MASS", "ENTHALPY", QernPoints::Liquid},
    {"*   SURFACE TENSION ", "SIGMAMX", "LIQUID", "", "SURFACE TENSION", QernPoints::Liquid},
}};

// Only a two-phase stream has it.
inline constexpr QernProperty kCriticalPressure = {
    "*   LIQUID CRITICAL PRESSURE ", "PCMX", "LIQUID", "", "CRIT. PRESSURE", QernPoints::Liquid};

// A request that has no card of its own.
struct QernRequest {
  std::string_view name;
  std::string_view phase;
  std::string_view basis;
};

// The process card's flow (first curve of a side) and the quality card's
// profile, whose first and last values the process card also takes.
inline constexpr QernRequest kQernFlow = {"MASSFLMX", "TOTAL", ""};
inline constexpr QernRequest kQernQuality = {"MASSVFRA", "TOTAL", ""};

}  // namespace curvex

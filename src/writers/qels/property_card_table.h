// The property cards of the QELS and M-QELS files: each card's code, its group
// (liquid, whole stream, vapour), the profile it asks the toolkit for and how
// the two files write it. A curve gets the groups of the phases it has.
#pragma once

#include <array>
#include <cstdint>

#include "writers/qels/property_cards.h"

namespace curvex {

enum class Group { kLiquid, kWholeStream, kVapour };

enum class CommentLabel {
  kTemperature,  // the first character of the temperature label
  kUnits,        // the 16 characters of the label the fetch returned
  kNone,
};

struct CardRow {
  const char* code;
  Group group;
  const char* property;  // nullptr: the curve's own temperatures
  const char* phase;
  const char* basis;
  const char* comment;  // QELS comment record, before its label
  CommentLabel label;
  char mqels_form;
  double mqels_divisor;  // 0: none
};

inline constexpr std::array<CardRow, 14> kCards = {{
    {"311 ", Group::kLiquid, nullptr, "", "", "* LIQUID PHASE TEMPERATURE ",
     CommentLabel::kTemperature, kFixedForm, 0},
    {"312 ", Group::kLiquid, "RHOMX", "LIQUID", "MASS", "* LIQUID PHASE DENSITY ",
     CommentLabel::kUnits, kExponentialForm, 0},
    {"313 ", Group::kLiquid, "CPMX", "LIQUID", "MASS", "* LIQUID PHASE HEAT CAPACITY ",
     CommentLabel::kUnits, kExponentialForm, 1000},
    {"314 ", Group::kLiquid, "MUMX", "LIQUID", "", "* LIQUID PHASE VISCOSITY ",
     CommentLabel::kUnits, kExponentialForm, 0},
    {"315 ", Group::kLiquid, "KMX", "LIQUID", "", "* LIQUID PHASE THERMAL CONDUCTIVITY ",
     CommentLabel::kUnits, kExponentialForm, 1000},
    {"316 ", Group::kLiquid, "SIGMAMX", "LIQUID", "", "* LIQUID PHASE SURFACE TENSION ",
     CommentLabel::kUnits, kExponentialForm, 0},
    {"321 ", Group::kWholeStream, nullptr, "", "", "* TEMPERATURE ", CommentLabel::kTemperature,
     kFixedForm, 0},
    {"322 ", Group::kWholeStream, "HMX", "TOTAL", "MASS", "* ENTHALPY ", CommentLabel::kUnits,
     kExponentialForm, 1000},
    {"323 ", Group::kWholeStream, "MASSVFRA", "TOTAL", "MASS", "* QUALITY", CommentLabel::kNone,
     kExponentialForm, 0},
    {"331 ", Group::kVapour, nullptr, "", "", "* VAPOUR PHASE TEMPERATURE ",
     CommentLabel::kTemperature, kFixedForm, 0},
    {"332 ", Group::kVapour, "RHOMX", "VAPOR", "MASS", "* VAPOUR PHASE DENSITY ",
     CommentLabel::kUnits, kExponentialForm, 0},
    {"333 ", Group::kVapour, "CPMX", "VAPOR", "MASS", "* VAPOUR PHASE HEAT CAPACITY ",
     CommentLabel::kUnits, kExponentialForm, 1000},
    {"334 ", Group::kVapour, "MUMX", "VAPOR", "", "* VAPOUR PHASE VISCOSITY ", CommentLabel::kUnits,
     kExponentialForm, 0},
    {"335 ", Group::kVapour, "KMX", "VAPOR", "", "* VAPOUR PHASE THERMAL CONDUCTIVITY ",
     CommentLabel::kUnits, kExponentialForm, 1000},
}};

// Whether a curve of a phase state (0 liquid only, 1 vapour only, 2 two-phase)
// gets the cards of a group.
inline bool CardGroupWritten(Group group, std::int64_t phase_state) {
  if (group == Group::kLiquid) return phase_state != 1;  // not vapour only
  if (group == Group::kVapour) return phase_state != 0;  // not liquid only
  return true;
}

}  // namespace curvex

// The property request every writer makes of the toolkit: a profile of the
// chosen curve, the console line for a property it cannot find, and the choice
// between the two liquid phases where the simulator found two.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "console/console.h"
#include "curves/chosen_curve.h"
#include "text/text.h"

namespace curvex {

// Requests the profile of a property of the curve at its points 1 to the raw
// point count into values (the qualifiers blank); label receives the unit
// label of the values. True when the toolkit found the property.
bool RequestProfile(const ChosenCurve& curve, const Text<12>& name, const Text<8>& phase,
                    const Text<4>& basis, std::span<double> values, Text<16>& label);
bool RequestProfile(const ChosenCurve& curve, const Text<12>& name, const Text<8>& phase,
                    const Text<4>& basis, std::span<double> values);

// "Unable to find property name=... phase=..." and, for a request with a
// basis, " basis=...".
void ReportUnfoundProperty(Console& console, const Text<12>& name, const Text<8>& phase,
                           const Text<4>& basis);

enum class LiquidPhase {
  kNeither,  // neither phase has anything to write; `first` holds the LIQUID1 request
  kFirst,    // `first` holds the LIQUID1 profile
  kSecond,   // `second` holds the LIQUID2 profile
};

// Whether a phase's profile holds anything the writer would write.
using HasValuesToWrite = std::function<bool(std::span<const double> values)>;

// For a liquid property without any total liquid value: requests LIQUID1 into
// `first` and LIQUID2 into `second`. A phase is available when found and
// has_values says so; with both available the user is asked which to write,
// the question led by `lead` and the property name (the writers differ in the
// blank between them), until the answer starts with 1 or 2.
LiquidPhase ChooseLiquidPhase(Console& console, const ChosenCurve& curve, const Text<12>& name,
                              const Text<4>& basis, std::span<double> first,
                              std::span<double> second, const HasValuesToWrite& has_values,
                              std::string_view lead);

// The question's lead of the QELS-family and QERN files, and of D-RAX files.
inline constexpr std::string_view kLiquidPhaseLead =
    " Two liquid phases are available for property ";
inline constexpr std::string_view kDraxLiquidPhaseLead =
    " Two liquid phases are available for property";

}  // namespace curvex

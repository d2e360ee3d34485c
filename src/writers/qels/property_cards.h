// The property card writer shared by the QELS and M-QELS files: one property
// profile as a numbered card of up to six values and, from the seventh kept
// point on, a continuation card.
#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"
#include "text/text.h"

namespace curvex {

// Number forms of the card values: 'F' F10.5, 'E' E12.5, any other letter G10.4.
inline constexpr char kFixedForm = 'F';
inline constexpr char kExponentialForm = 'E';
inline constexpr char kGeneralForm = 'G';

// Writes the cards of one profile. `values` holds the property at the raw
// points 1..the curve's raw point count as requested (`found` whether the
// toolkit delivered it); `kept` holds the usable point numbers to write (at
// most 12). A profile the toolkit did not deliver gets its bare card codes, a
// console line naming it and the missing property flag set to -1. An
// all-missing LIQUID profile is taken from the LIQUID1 or LIQUID2 phase (asking
// the user when both exist). With drop_error_points the values of the
// suppressed error points are dropped from `values` before the kept points are
// read; values are divided by `divisor` when it exceeds 1e-4.
void WritePropertyCards(Console& console, InterfaceFile& file, std::int64_t usable_count,
                        std::span<const std::int64_t> kept, std::span<double> values, bool found,
                        const Text<12>& property_name, const Text<8>& phase, const Text<4>& basis,
                        bool drop_error_points, std::int64_t& missing_property_flag,
                        const ChosenCurve& curve, const Text<4>& card_code, double divisor,
                        char number_form);

}  // namespace curvex

/*
 * Turns each property request into one TKHCPR call whose status says found or not found, and
 * builds the choice between two liquid phases on top of it. ChooseLiquidPhase fills both caller
 * buffers before it decides, so the returned phase tells the caller which buffer to read. The user
 * is asked only when both phases have values.
 */
#include "writers/common/property_request.h"

#include "console/ask.h"
#include "toolkit/toolkit.h"

namespace curvex {

bool RequestProfile(const ChosenCurve& curve, const Text<12>& name, const Text<8>& phase,
                    const Text<4>& basis, std::span<double> values, Text<16>& label) {
  Text<12> unused;
  // Starts at a failure value, so a call that left the status untouched would count as not found.
  std::int64_t status = -1;
  TKHCPR(curve.block_id, curve.column_id, curve.curve_kind, curve.curve_id, curve.raw_point_count,
         name, Text<8>(), phase, Text<8>(), Text<4>(), basis, values, unused, label, status);
  return status == 0;
}

bool RequestProfile(const ChosenCurve& curve, const Text<12>& name, const Text<8>& phase,
                    const Text<4>& basis, std::span<double> values) {
  Text<16> label;
  return RequestProfile(curve, name, phase, basis, values, label);
}

void ReportUnfoundProperty(Console& console, const Text<12>& name, const Text<8>& phase,
                           const Text<4>& basis) {
  if (basis.blank())
    console.message({"Unable to find property", " name=", name.cut(), " phase=", phase.cut()});
  else
    console.message({"Unable to find property", " name=", name.cut(), " phase=", phase.cut(),
                     " basis=", basis.cut()});
}

LiquidPhase ChooseLiquidPhase(Console& console, const ChosenCurve& curve, const Text<12>& name,
                              const Text<4>& basis, std::span<double> first,
                              std::span<double> second, const HasValuesToWrite& has_values,
                              std::string_view lead) {
  // The request must come first: has_values judges the buffer only once the toolkit has found the
  // property, so contents from before the call are not taken for a profile.
  const bool first_available =
      RequestProfile(curve, name, Text<8>("LIQUID1"), basis, first) && has_values(first);
  const bool second_available =
      RequestProfile(curve, name, Text<8>("LIQUID2"), basis, second) && has_values(second);
  if (!first_available) return second_available ? LiquidPhase::kSecond : LiquidPhase::kNeither;
  if (!second_available) return LiquidPhase::kFirst;
  Text<4> answer;
  // Only the first character counts. An answer of 3 writes the blank line, the lead and the prompt
  // again, without a limit on tries.
  for (;;) {
    console.blank_line();
    console.message({lead, name});
    // EXIT, QUIT and the help page ask again.
    ask(console, " Do you wish to write LIQUID phase 1 or 2 ? (1/2)", 3, answer);
    if (answer[0] == '1') return LiquidPhase::kFirst;
    if (answer[0] == '2') return LiquidPhase::kSecond;
  }
}

}  // namespace curvex

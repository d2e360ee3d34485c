#include "writers/drax/drax_slot_records.h"

#include <algorithm>
#include <vector>

#include "console/ask.h"
#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/drax/drax_curve.h"
#include "writers/drax/format_value12.h"

namespace curvex {

namespace {

constexpr int kAllMissing = 1;

// Whether a liquid phase has anything to write at the slots.
bool PhaseAvailable(std::int64_t status, std::span<const double> values,
                    const DraxSlotList& slots) {
  return status == 0 && ClassifyMissingSkipEmpty(values, slots) != kAllMissing;
}

// Where the simulator found two liquid phases, the total liquid profile holds
// no values; the property is then taken from one of the two phases.
void ChooseLiquidPhase(Console& console, const DraxSlotList& slots, std::span<double> values,
                       std::int64_t n, const Text<12>& name, const Text<4>& basis,
                       const ChosenCurve& curve) {
  std::vector<double> second(values.size(), kMissingValue);
  const std::int64_t first_status =
      RequestDraxProperty(curve, name, Text<8>("LIQUID1"), basis, values);
  const std::int64_t second_status =
      RequestDraxProperty(curve, name, Text<8>("LIQUID2"), basis, second);
  const bool first_available = PhaseAvailable(first_status, values, slots);
  const bool second_available = PhaseAvailable(second_status, second, slots);

  bool use_second = second_available && !first_available;
  if (first_available && second_available) {
    Text<4> answer;
    for (;;) {
      console.blank_line();
      console.message({" Two liquid phases are available for property", name});
      ask(console, " Do you wish to write LIQUID phase 1 or 2 ? (1/2)", 3, answer);
      if (answer[0] == '1') break;
      if (answer[0] == '2') {
        use_second = true;
        break;
      }
    }
  }
  if (use_second) {
    const std::size_t count =
        std::min(values.size(), static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    std::copy_n(second.begin(), count, values.begin());
  }
}

}  // namespace

void WriteDraxSlotRecords(Console& console, InterfaceFile& file, const DraxSlotList& slots,
                          std::span<double> values, std::int64_t m, std::int64_t n,
                          const Text<1>& side, const Text<4>& code, const Text<12>& name,
                          const Text<8>& phase, const Text<4>& basis, const ChosenCurve& curve) {
  // Only the values at the slots count, and an empty slot counts as holding
  // one: the liquid phases are looked for only when every slot holds a point
  // whose total liquid value is missing.
  if (phase == "LIQUID" && ClassifyMissingSkipEmpty(values, slots) == kAllMissing) {
    ChooseLiquidPhase(console, slots, values, n, name, basis, curve);
  }

  if (SFT_HIPROP.SUPPRESS == 1 && m >= 1) {
    const std::int64_t capacity = static_cast<std::int64_t>(values.size());
    DropErrorPoints(std::min(n, capacity), std::min(m, capacity), values, SFT_HIPROP.PTSTAT,
                    SFT_HIPROP.ERRMARK);
  }

  for (int k = 1; k <= kDraxSlotCount; ++k) {
    const std::int64_t point = slots[k - 1];
    if (point < 1 || point > static_cast<std::int64_t>(values.size())) continue;
    const double value = values[point - 1];
    if (!(value < kPresentBelow)) continue;
    if (k <= 9)
      file.write(R"(A4, A1, "S0", I1, "=", A12)", {code, side, k, FormatValue12(value)});
    else
      file.write(R"(A4, A1, "S", I2, "=", A12)", {code, side, k, FormatValue12(value)});
  }
}

}  // namespace curvex

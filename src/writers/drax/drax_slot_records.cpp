#include "writers/drax/drax_slot_records.h"

#include <algorithm>
#include <vector>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/common/property_request.h"
#include "writers/drax/format_value12.h"

namespace curvex {

namespace {

constexpr MissingValues kAllMissing = MissingValues::kAll;

// Where the simulator found two liquid phases, the total liquid profile holds
// no values; the property is then taken from one of the two phases.
void TakeLiquidPhase(Console& console, const DraxSlotList& slots, std::span<double> values,
                     const Text<12>& name, const Text<4>& basis, const ChosenCurve& curve) {
  std::vector<double> second(values.size(), kMissingValue);
  const LiquidPhase choice = ChooseLiquidPhase(
      console, curve, name, basis, values, second,
      [&](std::span<const double> v) { return ClassifyMissingSkipEmpty(v, slots) != kAllMissing; },
      kDraxLiquidPhaseLead);
  if (choice == LiquidPhase::kSecond) {
    const std::size_t count = std::min(
        values.size(), static_cast<std::size_t>(std::max<std::int64_t>(curve.raw_point_count, 0)));
    std::copy_n(second.begin(), count, values.begin());
  }
}

}  // namespace

void WriteDraxSlotRecords(Console& console, InterfaceFile& file, const DraxSlotList& slots,
                          std::span<double> values, std::int64_t m, std::int64_t n,
                          const Text<1>& side, const Text<4>& code, const Text<12>& name,
                          const Text<8>& phase, const Text<4>& basis, bool drop_error_points,
                          const ChosenCurve& curve) {
  // Only the values at the slots count, and an empty slot counts as holding
  // one: the liquid phases are looked for only when every slot holds a point
  // whose total liquid value is missing.
  if (phase == "LIQUID" && ClassifyMissingSkipEmpty(values, slots) == kAllMissing) {
    TakeLiquidPhase(console, slots, values, name, basis, curve);
  }

  if (drop_error_points && m >= 1) {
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

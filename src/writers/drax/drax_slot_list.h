// The points of a complex application: at most 13 points of a two-phase curve
// (inlet, first phase change, up to nine two-phase points, second phase change,
// outlet) at which every property is written.
#pragma once

#include <array>
#include <cstdint>

namespace curvex {

inline constexpr int kDraxSlotCount = 13;  // the point limit of a D-RAX file
inline constexpr std::int64_t kEmptySlot = -1;

// Slot k (index k - 1) holds a point number in the usable numbering, or kEmptySlot.
using DraxSlotList = std::array<std::int64_t, kDraxSlotCount>;

// Slot 1 is the inlet and slot 13 the outlet (point m). Along a hot curve the
// dew point comes first and the bubble point second; along a cold curve the
// other way round. They take slots 2 and 12 when the curve has them; slots 3 to
// 11 take the points between, spread evenly when there are more than nine.
DraxSlotList MakeDraxSlotList(std::int64_t usable_points, std::int64_t bubble_point,
                              std::int64_t dew_point, std::int64_t hot_side);

}  // namespace curvex

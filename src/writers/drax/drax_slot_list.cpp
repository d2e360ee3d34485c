/*
 * Places the inlet, the outlet and the phase changes first, then fills the middle slots from the
 * points left between them.
 */
#include "writers/drax/drax_slot_list.h"

#include <span>

#include "curves/curve_values.h"

namespace curvex {

DraxSlotList MakeDraxSlotList(std::int64_t usable_points, std::int64_t bubble_point,
                              std::int64_t dew_point, std::int64_t hot_side) {
  DraxSlotList slots;
  slots.fill(kEmptySlot);
  slots[0] = 1;
  slots[kDraxSlotCount - 1] = usable_points;

  const bool hot = hot_side == 1;
  const std::int64_t first_change = hot ? dew_point : bubble_point;
  const std::int64_t second_change = hot ? bubble_point : dew_point;

  std::int64_t start = 2;
  if (first_change >= 1) {
    slots[1] = first_change;
    start = first_change + 1;
  }
  std::int64_t stop = usable_points - 1;
  if (second_change >= 1) {
    slots[kDraxSlotCount - 2] = second_change;
    stop = second_change - 1;
  }

  // Slots 3 to 11: nine places for the two-phase region.
  std::span<std::int64_t> between(slots.data() + 2, 9);
  // A difference of 9 means ten points, one too many for the nine places. Points 3 to 11 are
  // copied one by one; with changes at 4 and 5, start is 5 and stop is 4, so nothing is copied.
  if (stop - start >= 9) {
    SpreadEvenly(between, start, stop);
  } else {
    std::size_t slot = 0;
    for (std::int64_t point = start; point <= stop && slot < between.size(); ++point)
      between[slot++] = point;
  }
  return slots;
}

}  // namespace curvex

/*
 * Thins a curve to its kept points, then derives parallel vapour and liquid lists by clamping each
 * kept point to the range where that phase exists. Entry i of all three lists belongs to the same
 * kept point, so clamping may repeat a point but never drops one.
 */
#include "writers/qern/qern_point_lists.h"

#include <algorithm>

#include "curves/point_thinning.h"

namespace curvex {

void MoveIntoPhaseRanges(std::span<const std::int64_t> kept, bool hot, std::int64_t bubble,
                         std::int64_t dew, std::span<std::int64_t> vapour,
                         std::span<std::int64_t> liquid) {
  // The shortest span sets the length; later entries stay untouched.
  const std::size_t n = std::min({kept.size(), vapour.size(), liquid.size()});
  for (std::size_t i = 0; i < n; ++i) {
    std::int64_t p = kept[i];
    std::int64_t v = p;
    std::int64_t l = p;
    if (hot) {
      // With bubble point 25, kept point 40 reads vapour at 25.
      if (bubble != 0 && p > bubble) v = bubble;
      if (dew != 0 && p < dew) l = dew;
    } else {
      if (bubble != 0 && p < bubble) v = bubble;
      if (dew != 0 && p > dew) l = dew;
    }
    vapour[i] = v;
    liquid[i] = l;
  }
}

QernPointLists BuildQernPointLists(std::int64_t n, std::int64_t point_limit, bool hot,
                                   std::int64_t bubble, std::int64_t dew) {
  QernPointLists lists;
  // Along a hot curve the dew point comes first, along a cold one the bubble point.
  const std::int64_t first_special = hot ? dew : bubble;
  const std::int64_t second_special = hot ? bubble : dew;
  lists.count = ThinPoints(first_special, second_special, n, point_limit,
                           ThinningMode::kTwoPhaseRegion, lists.kept);
  MoveIntoPhaseRanges(lists.kept_points(), hot, bubble, dew, lists.vapour, lists.liquid);
  return lists;
}

}  // namespace curvex

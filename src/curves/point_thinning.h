// Which points of a curve a writer keeps under its point limit: the ends, the
// phase-change points and points spread evenly between.
#pragma once

#include <cstdint>
#include <span>

namespace curvex {

// Which part of the curve the kept points cover.
enum class ThinningMode {
  kWholeCurve = 0,        // the whole curve with the special points forced in
  kFromFirstSpecial = 1,  // from the first special point to the end
  kToSecondSpecial = 2,   // from the start to the second special point
  kTwoPhaseRegion = 3,    // the whole curve, the two-phase region kept whole when it fits
};

// Fills kept (1-based point numbers, ascending) and returns the count. kept
// must hold at least `limit` entries; a smaller list, limit < 3, n < 1 or a
// mode outside the four returns 0.
std::int64_t ThinPoints(std::int64_t first_special, std::int64_t second_special, std::int64_t n,
                        std::int64_t limit, ThinningMode mode, std::span<std::int64_t> kept);

}  // namespace curvex

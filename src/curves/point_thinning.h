// Which points of a curve a writer keeps under its point limit: the ends, the
// phase-change points and points spread evenly between.
#pragma once

#include <cstdint>
#include <span>

namespace curvex {

// Fills kept (1-based point numbers, ascending) and returns the count. Modes:
// 0 whole curve with the special points forced in, 1 from the first special
// point to the end, 2 from the start to the second special point, 3 the
// two-phase region kept whole when it fits. kept must hold at least `limit`
// entries; a smaller list, limit < 3, n < 1 or an unknown mode returns 0.
std::int64_t ThinPoints(std::int64_t first_special, std::int64_t second_special, std::int64_t n,
                        std::int64_t limit, int mode, std::span<std::int64_t> kept);

}  // namespace curvex

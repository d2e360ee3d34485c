#include "curves/point_thinning.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "curves/curve_values.h"

namespace curvex {

namespace {

// The kept list being built: 1-based positions 1..limit of the caller's array.
// Every write is checked against the limit, so no rule can write past it.
class KeptList {
 public:
  KeptList(std::span<std::int64_t> list, std::int64_t limit)
      : list_(list.first(static_cast<std::size_t>(limit))) {}

  // Positions from..from+k-1 receive the spread of k points over lo..hi.
  void spread(std::int64_t from, std::int64_t k, std::int64_t lo, std::int64_t hi) {
    if (k <= 0 || from < 1 || from + k - 1 > size()) return;
    SpreadEvenly(list_.subspan(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(k)), lo,
                 hi);
  }

  // Appends lo, lo+1, ..., hi after position `after`; returns the last position written.
  std::int64_t every_point(std::int64_t after, std::int64_t lo, std::int64_t hi) {
    for (std::int64_t p = lo; p <= hi && after < size(); ++p)
      list_[static_cast<std::size_t>(after++)] = p;
    return after;
  }

  std::int64_t size() const { return static_cast<std::int64_t>(list_.size()); }

 private:
  std::span<std::int64_t> list_;
};

// The keep-all rule: every point of lo..hi when they fit under the limit.
bool fits(std::int64_t lo, std::int64_t hi, std::int64_t limit) { return hi - lo + 1 <= limit; }

std::int64_t keep_all(KeptList& kept, std::int64_t lo, std::int64_t hi) {
  return kept.every_point(0, lo, hi);
}

std::int64_t spread_all(KeptList& kept, std::int64_t lo, std::int64_t hi, std::int64_t limit) {
  if (fits(lo, hi, limit)) return keep_all(kept, lo, hi);
  kept.spread(1, limit, lo, hi);
  return limit;
}

// Range lo..hi split at s: the first segment ends at s and the second starts
// there, so the position between them holds s once.
std::int64_t two_segments(KeptList& kept, std::int64_t lo, std::int64_t s, std::int64_t hi,
                          std::int64_t limit) {
  if (fits(lo, hi, limit)) return keep_all(kept, lo, hi);
  const std::int64_t m = hi - lo + 1;
  std::int64_t c1 = ((s - lo + 1) * limit) / m;
  if (c1 < 2) c1 = 2;
  if (c1 >= m) c1 = m - 1;
  std::int64_t c2 = limit - c1 + 1;
  if (c2 > hi - s + 1) {
    ++c1;
    --c2;
  }
  kept.spread(1, c1, lo, s);
  kept.spread(c1, c2, s, hi);
  return limit;
}

// The whole curve 1..n split at a and then at b (a < b).
std::int64_t three_segments(KeptList& kept, std::int64_t a, std::int64_t b, std::int64_t n,
                            std::int64_t limit) {
  if (fits(1, n, limit)) return keep_all(kept, 1, n);
  std::int64_t c1 = (a * limit) / n;
  if (c1 < 2) c1 = 2;
  if (c1 >= n) c1 = n - 1;
  std::int64_t r = limit - c1;
  std::int64_t c2 = ((b - a + 1) * limit) / n;
  if (c2 < 2) c2 = 2;
  if (c2 >= r) c2 = r;
  // When both special points lie near the end, the first segment's share can
  // leave fewer than two positions for the middle one, and the last segment
  // would then write b over a: give the middle segment its two positions.
  // (A limit of 3 cannot hold the ends and both points; the ends win.)
  if (c2 < 2 && limit >= 4) {
    c1 = limit - 2;
    r = 2;
    c2 = 2;
  }
  if (r > n - a) {
    ++c1;
    r = limit - c1;
    --c2;
  }
  std::int64_t c3 = r - c2;
  if (c3 >= n - b) {
    ++c2;
    c3 = r - c2;
  }
  kept.spread(1, c1, 1, a);
  kept.spread(c1, c2, a, b);
  kept.spread(c1 + c2 - 1, c3 + 2, b, n);
  return limit;
}

// Mode 3: the two-phase region a..b kept whole when it fits, the points
// before and after it shared out in proportion to their numbers.
std::int64_t two_phase_region_whole(KeptList& kept, std::int64_t a, std::int64_t b, std::int64_t n,
                                    std::int64_t limit) {
  if (fits(1, n, limit)) return keep_all(kept, 1, n);

  std::int64_t lo = 2, before = 0;
  if (a > 1) {
    lo = a;
    before = a - 2;
  }
  // Point n is kept as the end in any case: a region reaching it stops at n - 1.
  std::int64_t hi = n - 1, after = 0;
  if (b > 0 && b < n) {
    hi = b;
    after = n - b - 1;
  }
  const std::int64_t rest = n - before - after;

  kept.spread(1, 1, 1, 1);
  kept.spread(limit, 1, n, n);
  if (rest > limit) {
    kept.spread(2, limit - 2, lo, hi);
    return limit;
  }

  const std::int64_t extra = limit - rest;
  const std::int64_t total = before + after;  // > 0 here, since n > limit >= rest
  std::int64_t na = (before * extra) / total;
  std::int64_t nb = (after * extra) / total;
  if (na + nb == extra - 1) {
    // The leftover point goes to the larger remainder, to the region after on a tie.
    if ((before * extra) % total > (after * extra) % total)
      ++na;
    else
      ++nb;
  }
  kept.spread(2, na, 2, a - 1);
  const std::int64_t last = kept.every_point(1 + na, lo, hi);
  kept.spread(last + 1, nb, b + 1, n - 1);
  return limit;
}

}  // namespace

std::int64_t ThinPoints(std::int64_t first_special, std::int64_t second_special, std::int64_t n,
                        std::int64_t limit, ThinningMode mode, std::span<std::int64_t> kept_list) {
  if (n < 1 || limit < 3 || static_cast<std::int64_t>(kept_list.size()) < limit) return 0;
  if (mode != ThinningMode::kWholeCurve && mode != ThinningMode::kFromFirstSpecial &&
      mode != ThinningMode::kToSecondSpecial && mode != ThinningMode::kTwoPhaseRegion)
    return 0;
  if (first_special < 0 || first_special > n || second_special < 0 || second_special > n) return 0;

  std::int64_t a = first_special, b = second_special;
  KeptList kept(kept_list, limit);

  // Special points in the wrong order (a curve whose phase changes come the
  // other way round): the modes that keep both take them in curve order; the
  // modes that keep one side ignore the point that lies outside their range.
  const bool reversed = a != 0 && b != 0 && b < a;

  switch (mode) {
    case ThinningMode::kWholeCurve:
      if (reversed) std::swap(a, b);
      if (a == 0)
        return b == 0 ? spread_all(kept, 1, n, limit) : two_segments(kept, 1, b, n, limit);
      if (b == 0 || b == a) return two_segments(kept, 1, a, n, limit);
      return three_segments(kept, a, b, n, limit);
    case ThinningMode::kFromFirstSpecial:
      if (a == 0)
        return b == 0 ? spread_all(kept, 1, n, limit) : two_segments(kept, 1, b, n, limit);
      if (b == 0 || reversed) return spread_all(kept, a, n, limit);
      return two_segments(kept, a, b, n, limit);
    case ThinningMode::kToSecondSpecial:
      if (a == 0) return spread_all(kept, 1, b == 0 ? n : b, limit);
      if (b == 0) return two_segments(kept, 1, a, n, limit);
      if (reversed) return spread_all(kept, 1, b, limit);
      return two_segments(kept, 1, a, b, limit);
    case ThinningMode::kTwoPhaseRegion:
      break;
  }
  if (reversed) std::swap(a, b);
  return two_phase_region_whole(kept, a, b, n, limit);
}

}  // namespace curvex

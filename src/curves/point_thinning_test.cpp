/*
 * Tests ThinPoints in two ways: exact kept lists for chosen curves, and general rules checked over
 * generated ones. The fixed cases go through thin, which folds the list and the returned count
 * into one vector to compare. The generated curves go through broken_promise, which derives the
 * range, the count and the protected region from the inputs and names the first rule that fails.
 * Two more tests cover refused input and special points on the ends of the curve. Points are
 * numbered from 1, and a special point of 0 means there is none.
 */
#include "curves/point_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace curvex {
namespace {

using Points = std::vector<std::int64_t>;

Points range(std::int64_t lo, std::int64_t hi) {
  Points p;
  for (std::int64_t i = lo; i <= hi; ++i) p.push_back(i);
  return p;
}

Points concat(std::initializer_list<Points> parts) {
  Points p;
  for (const auto& part : parts) p.insert(p.end(), part.begin(), part.end());
  return p;
}

// The list starts as limit entries of -1, which is no point number, and is cut to the returned
// count, so one vector comparison checks count and points together. A refusal gives an empty
// vector.
Points thin(std::int64_t a, std::int64_t b, std::int64_t n, std::int64_t limit, int mode) {
  Points kept(static_cast<std::size_t>(limit), -1);
  const std::int64_t count = ThinPoints(a, b, n, limit, static_cast<ThinningMode>(mode), kept);
  kept.resize(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  return kept;
}

struct Case {
  const char* what;
  int mode;
  std::int64_t a, b, n, limit;
  Points kept;
};

// Neighbouring segments share their joint: in mode 0, points 12 and 25 of 40 at limit 12 give
// segments of 3, 4 and 7 places, and 14 less the two shared joints is 12.
TEST(ThinPoints, KeepsThePointsOfTheWorkedCases) {
  // Mode 3 traced for points 12 and 25 of 40 at limit 30: the region and both ends take 16 places,
  // leaving 14 for the 10 points before the region and the 14 after it. The shares are 10 * 14 /
  // 24 = 5 remainder 20 and 14 * 14 / 24 = 8 remainder 4, one short of 14. The larger remainder
  // wins, so the first share becomes 6: points 2, 3, 5, 7, 9, 11.
  const Case cases[] = {
      {"protected region too large for the limit",
       3,
       12,
       25,
       40,
       10,
       {1, 12, 13, 15, 17, 19, 21, 23, 25, 40}},
      {"protected region whole, leftover to the first region", 3, 12, 25, 40, 30,
       concat({{1, 2, 3, 5, 7, 9, 11}, range(12, 25), {26, 27, 29, 31, 33, 35, 37, 39, 40}})},
      {"narrow protected region", 3, 20, 22, 40, 10, {1, 2, 10, 19, 20, 21, 22, 23, 39, 40}},
      {"equal remainders: leftover to the second region", 3, 11, 31, 41, 30,
       concat({{1, 2, 6, 10}, range(11, 31), {32, 34, 37, 40, 41}})},
      {"mode 3 without special points", 3, 0, 0, 40, 10, {1, 2, 7, 12, 17, 23, 28, 33, 39, 40}},
      {"mode 3 with only a second special point",
       3,
       0,
       38,
       40,
       10,
       {1, 2, 7, 12, 17, 22, 27, 32, 38, 40}},
      {"mode 3 with limit 3", 3, 12, 25, 40, 3, {1, 12, 40}},
      {"mode 3 with limit 4", 3, 12, 25, 40, 4, {1, 12, 25, 40}},
      {"mode 0, three segments", 0, 12, 25, 40, 12, {1, 6, 12, 16, 20, 25, 27, 30, 32, 35, 37, 40}},
      {"mode 0, two segments at the first special point",
       0,
       12,
       0,
       40,
       12,
       {1, 6, 12, 15, 18, 21, 24, 27, 30, 33, 36, 40}},
      {"mode 1 starts at the first special point",
       1,
       12,
       25,
       40,
       12,
       {12, 15, 18, 21, 25, 27, 29, 31, 33, 35, 37, 40}},
      {"mode 2 ends at the second special point",
       2,
       12,
       25,
       40,
       12,
       {1, 3, 6, 9, 12, 13, 15, 17, 19, 21, 23, 25}},
      {"mode 2 with only a second special point",
       2,
       0,
       25,
       40,
       12,
       {1, 3, 5, 7, 9, 11, 14, 16, 18, 20, 22, 25}},
      {"mode 1 range fits: kept whole", 1, 35, 0, 40, 10, range(35, 40)},
      {"mode 1 range fits with a second special point", 1, 35, 38, 40, 10, range(35, 40)},
      {"mode 2 range fits", 2, 0, 8, 40, 10, range(1, 8)},
      {"mode 0 curve fits", 0, 3, 7, 10, 12, range(1, 10)},
      {"mode 3 curve fits exactly", 3, 3, 7, 12, 12, range(1, 12)},
      {"a single point", 0, 0, 0, 1, 12, {1}},
      // Mode 1 does not treat equal special points apart: the first segment
      // holds the point twice.
      {"mode 1 with equal special points",
       1,
       12,
       12,
       40,
       12,
       {12, 12, 14, 17, 20, 23, 26, 28, 31, 34, 37, 40}},
      {"mode 0 with equal special points: two segments",
       0,
       12,
       12,
       40,
       12,
       {1, 6, 12, 15, 18, 21, 24, 27, 30, 33, 36, 40}},
      {"mode 0 without special points",
       0,
       0,
       0,
       40,
       12,
       {1, 4, 8, 11, 15, 18, 22, 25, 29, 32, 36, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(thin(c.a, c.b, c.n, c.limit, c.mode), c.kept);
  }
}

// For points 37 and 38 of 40 at limit 12, the first share is 37 * 12 / 40 = 11, which leaves one
// place for the rest. The correction cuts it to 10, so place 10 holds 37, place 11 holds 38 and
// place 12 holds 40.
TEST(ThinPoints, KeepsBothSpecialPointsWhenTheyLieCloseToTheEnd) {
  // Shares taken from the first segment alone would leave the middle segment
  // a single position, and the last segment would write 38 over 37.
  const Case cases[] = {
      {"special points 37 and 38 of 40",
       0,
       37,
       38,
       40,
       12,
       {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 38, 40}},
      {"special points 18 and 19 of 20", 0, 18, 19, 20, 10, {1, 3, 5, 8, 10, 13, 15, 18, 19, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(thin(c.a, c.b, c.n, c.limit, c.mode), c.kept);
  }
}

// Modes 0 and 3 must give the same lists here as for 12 and 25 in curve order. Modes 1 and 2 do
// not swap: they keep 25..40 and 1..12, and the other point falls outside.
TEST(ThinPoints, TakesSpecialPointsInTheWrongOrderInCurveOrder) {
  const Case cases[] = {
      {"mode 0 keeps both", 0, 25, 12, 40, 12, {1, 6, 12, 16, 20, 25, 27, 30, 32, 35, 37, 40}},
      {"mode 3 protects the region between them",
       3,
       25,
       12,
       40,
       10,
       {1, 12, 13, 15, 17, 19, 21, 23, 25, 40}},
      {"mode 1 ignores a second point before its start",
       1,
       25,
       12,
       40,
       12,
       {25, 26, 27, 29, 30, 31, 33, 34, 35, 37, 38, 40}},
      {"mode 2 ignores a first point after its end",
       2,
       25,
       12,
       40,
       10,
       {1, 2, 3, 4, 5, 7, 8, 9, 10, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(thin(c.a, c.b, c.n, c.limit, c.mode), c.kept);
  }
}

TEST(ThinPoints, RefusesInputsItCannotServe) {
  struct Refusal {
    const char* what;
    std::int64_t a, b, n, limit;
    // A plain int, so that values outside the enumeration, 4 and -1, can be cast and passed in.
    int mode;
    std::size_t list_size;
  };
  const Refusal cases[] = {
      {"no points", 0, 0, 0, 12, 0, 12},
      {"limit below 3", 0, 0, 40, 2, 0, 12},
      {"list smaller than the limit", 0, 0, 40, 12, 0, 11},
      {"unknown mode", 0, 0, 40, 12, 4, 12},
      {"negative mode", 0, 0, 40, 12, -1, 12},
      {"first special point past the curve", 41, 0, 40, 12, 0, 12},
      {"negative second special point", 0, -3, 40, 12, 2, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Points kept(c.list_size, -1);
    EXPECT_EQ(ThinPoints(c.a, c.b, c.n, c.limit, static_cast<ThinningMode>(c.mode), kept), 0);
    // A refusal must come before the first write: the whole list still holds its fill value.
    EXPECT_EQ(kept, Points(c.list_size, -1));
  }
}

// What every kept list promises, whatever the arithmetic inside the modes:
// the count, the ends of the mode's range, ascending points inside it, every
// special point that lies in the range, and for mode 3 the protected region
// whole when it fits. Returns the first broken promise, or "".
std::string broken_promise(std::int64_t a, std::int64_t b, std::int64_t n, std::int64_t limit,
                           int mode) {
  // Guard entries past the limit catch a write beyond it.
  constexpr std::int64_t kGuard = -12345;
  Points list(static_cast<std::size_t>(limit + 4), kGuard);
  const std::int64_t count = ThinPoints(a, b, n, limit, static_cast<ThinningMode>(mode),
                                        std::span(list).first(static_cast<std::size_t>(limit)));
  for (std::size_t i = static_cast<std::size_t>(limit); i < list.size(); ++i)
    if (list[i] != kGuard) return "wrote past the limit";

  // The range the mode covers: mode 1 starts at a and mode 2 ends at b, but a 0 leaves that side
  // at the end of the curve.
  std::int64_t lo = 1, hi = n;
  if (mode == 1 && a != 0) lo = a;
  if (mode == 2 && b != 0) hi = b;
  // A range that fits is kept whole, so the count can be below the limit: mode 1 from 35 to 40 at
  // limit 10 gives 6. The result is at least 1, so front and back below have an element to read.
  if (count != std::min(limit, hi - lo + 1)) return "count " + std::to_string(count);
  const Points kept(list.begin(), list.begin() + count);
  if (kept.front() != lo || kept.back() != hi) return "ends";
  const bool repeat_allowed = mode == 1 && a != 0 && a == b;  // the first segment holds a twice
  for (std::size_t i = 1; i < kept.size(); ++i) {
    if (kept[i] < kept[i - 1]) return "descending";
    if (kept[i] == kept[i - 1] && !(repeat_allowed && kept[i] == a)) return "repeated point";
  }
  auto has = [&](std::int64_t p) { return std::find(kept.begin(), kept.end(), p) != kept.end(); };
  // A special point of 0 lies below lo and is skipped here, as is one outside the mode's range.
  for (std::int64_t special : {a, b})
    if (special >= lo && special <= hi && !has(special)) return "special point lost";
  // When n fits under the limit, the count, the ends and the order already prove that every point
  // is there.
  if (mode == 3 && n > limit) {
    const std::int64_t first = a != 0 && b != 0 ? std::min(a, b) : a;
    const std::int64_t second = a != 0 && b != 0 ? std::max(a, b) : b;
    const std::int64_t region_lo = first > 1 ? first : 2;
    const std::int64_t region_hi = second > 0 ? second : n - 1;
    // The region's own points number region_hi - region_lo + 1, and the two ends need 2 more
    // places. At limit 10, a region 20..22 needs 5 and must be whole, while 12..25 needs 16 and
    // may be thinned.
    if (region_hi - region_lo + 3 <= limit)
      for (std::int64_t p = region_lo; p <= region_hi; ++p)
        if (!has(p)) return "protected region broken";
  }
  return "";
}

// Special points as the bubble point check reports them: 0, or a point
// between the first and the last (never the ends themselves); both orders
// and equal points occur on odd curves.
Points special_points(std::int64_t n) {
  Points s = {0};
  for (std::int64_t p = 2; p <= n - 1; ++p) s.push_back(p);
  return s;
}

TEST(ThinPoints, KeepsItsPromisesOverManyGeneratedCurves) {
  int failures = 0;
  auto check = [&](std::int64_t a, std::int64_t b, std::int64_t n, std::int64_t limit, int mode) {
    const std::string broken = broken_promise(a, b, n, limit, mode);
    if (broken.empty()) return;
    // All failures are counted, but only the first ten are printed; the final check on the count
    // still fails the test.
    if (++failures <= 10)
      ADD_FAILURE() << broken << ": mode " << mode << ", A = " << a << ", B = " << b
                    << ", N = " << n << ", L = " << limit;
  };
  // Every special point pair of the short curves, at the limits the writers use.
  for (std::int64_t limit : {10, 12, 13, 30})
    for (std::int64_t n = 1; n <= 48; ++n)
      for (std::int64_t a : special_points(n))
        for (std::int64_t b : special_points(n))
          for (int mode = 0; mode <= 3; ++mode) check(a, b, n, limit, mode);
  // Long curves, sampled.
  std::mt19937_64 random(20261222);
  // The seed is fixed and the generator's sequence is set by the C++ standard. Taking remainders
  // directly, not through a library distribution, keeps the sampled curves the same on every
  // platform, so a failure can be repeated.
  for (int i = 0; i < 20000; ++i) {
    // Limit 3 is absent: three places cannot hold both ends and two different special points, so
    // mode 0 could not keep the promise.
    const std::int64_t limits[] = {4, 10, 12, 13, 30};
    const std::int64_t limit = limits[random() % 5];
    const auto n = static_cast<std::int64_t>(1 + random() % 1000);
    // Gives 0 about one time in four, otherwise a point in 2..n-1. The test for n < 3 comes first
    // because n - 2 would make the remainder a division by zero at n = 2.
    auto pick = [&] {
      return random() % 4 == 0 || n < 3 ? 0 : static_cast<std::int64_t>(2 + random() % (n - 2));
    };
    const std::int64_t a = pick(), b = pick();
    check(a, b, n, limit, static_cast<int>(random() % 4));
  }
  EXPECT_EQ(failures, 0);
}

TEST(ThinPoints, StaysInsideTheCurveForSpecialPointsAtItsEnds) {
  // The check never reports point 1 or point N, but a kept list must still
  // name points of the curve and fit the caller's list if one is passed.
  for (std::int64_t limit : {3, 10, 12})
    for (std::int64_t n = 1; n <= 30; ++n)
      for (std::int64_t a = 0; a <= n; ++a)
        for (std::int64_t b = 0; b <= n; ++b)
          for (int mode = 0; mode <= 3; ++mode) {
            Points list(static_cast<std::size_t>(limit + 2), -1);
            const std::int64_t count =
                ThinPoints(a, b, n, limit, static_cast<ThinningMode>(mode),
                           std::span(list).first(static_cast<std::size_t>(limit)));
            ASSERT_GE(count, 1);
            ASSERT_LE(count, limit);
            ASSERT_EQ(list[static_cast<std::size_t>(limit)], -1);
            // Only the counted entries are read: when the range fits under the limit, the places
            // after it keep their -1.
            for (std::int64_t i = 0; i < count; ++i) {
              ASSERT_GE(list[static_cast<std::size_t>(i)], 1)
                  << "mode " << mode << " A " << a << " B " << b << " N " << n << " L " << limit;
              ASSERT_LE(list[static_cast<std::size_t>(i)], n);
            }
          }
}

}  // namespace
}  // namespace curvex

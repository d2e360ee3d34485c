/*
 * Checks the kept, vapour and liquid lists of BuildQernPointLists against a table of hot and cold
 * curves. Small helpers assemble the longer expected lists, and one test runs through the table
 * and compares the three lists of each case.
 */
#include "writers/qern/qern_point_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace curvex {
namespace {

// Both ends are included; a start beyond the end gives an empty list.
std::vector<std::int64_t> Range(std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> r;
  for (std::int64_t p = from; p <= to; ++p) r.push_back(p);
  return r;
}

// Keeps order and duplicates, which the clamped lists rely on: joining {2} with 2 to 9 starts 2,
// 2, 3.
std::vector<std::int64_t> Join(std::initializer_list<std::vector<std::int64_t>> parts) {
  std::vector<std::int64_t> r;
  for (const auto& part : parts) r.insert(r.end(), part.begin(), part.end());
  return r;
}

std::vector<std::int64_t> Repeat(std::int64_t p, std::size_t times) {
  return std::vector<std::int64_t>(times, p);
}

// Bubble comes before dew in the field order, and 0 means the curve has no such point.
struct ListCase {
  std::string name;
  std::int64_t n;
  std::int64_t limit;
  bool hot;
  std::int64_t bubble;
  std::int64_t dew;
  std::vector<std::int64_t> kept;
  std::vector<std::int64_t> vapour;
  std::vector<std::int64_t> liquid;
};

// The region from 12 to 25 has 14 points, too many for a limit of 10, so it is thinned as well: 8
// points from it plus the curve ends 1 and 40.
const std::vector<std::int64_t> kKept40 = {1, 12, 13, 15, 17, 19, 21, 23, 25, 40};
// A limit of 30 keeps all 14 region points and leaves 16 for the rest: 7 before point 12 and 9
// after point 25.
const std::vector<std::int64_t> kKept40To30 =
    Join({{1, 2, 3, 5, 7, 9, 11}, Range(12, 25), {26, 27, 29, 31, 33, 35, 37, 39, 40}});
// The 30 kept points with those below 12 moved to 12, and those above 25 moved to 25.
const std::vector<std::int64_t> kFrom12 =
    Join({Repeat(12, 7), Range(12, 25), {26, 27, 29, 31, 33, 35, 37, 39, 40}});
const std::vector<std::int64_t> kUpTo25 =
    Join({{1, 2, 3, 5, 7, 9, 11}, Range(12, 25), Repeat(25, 9)});

// Hot and cold cases of 40 points swap the bubble and dew numbers, so the kept list is the same
// while the vapour and liquid lists change places.
const ListCase kListCases[] = {
    {"hot 40 points to 10: vapour up to the bubble point, liquid from the dew point",
     40,
     10,
     true,
     25,
     12,
     kKept40,
     {1, 12, 13, 15, 17, 19, 21, 23, 25, 25},
     {12, 12, 13, 15, 17, 19, 21, 23, 25, 40}},
    {"cold 40 points to 10: liquid up to the dew point, vapour from the bubble point",
     40,
     10,
     false,
     12,
     25,
     kKept40,
     {12, 12, 13, 15, 17, 19, 21, 23, 25, 40},
     {1, 12, 13, 15, 17, 19, 21, 23, 25, 25}},
    {"hot 40 points to 30", 40, 30, true, 25, 12, kKept40To30, kUpTo25, kFrom12},
    {"cold 40 points to 30", 40, 30, false, 12, 25, kKept40To30, kFrom12, kUpTo25},
    {"no special points: both lists are the kept list",
     40,
     10,
     true,
     0,
     0,
     {1, 2, 7, 12, 17, 23, 28, 33, 39, 40},
     {1, 2, 7, 12, 17, 23, 28, 33, 39, 40},
     {1, 2, 7, 12, 17, 23, 28, 33, 39, 40}},
    {"hot with a dew point only: the vapour list is the kept list",
     12,
     10,
     true,
     0,
     2,
     {1, 2, 3, 4, 5, 7, 8, 9, 11, 12},
     {1, 2, 3, 4, 5, 7, 8, 9, 11, 12},
     {2, 2, 3, 4, 5, 7, 8, 9, 11, 12}},
    {"hot 12 points to 10, dew point 2, bubble point 9", 12, 10, true, 9, 2,
     Join({Range(1, 9), {12}}), Join({Range(1, 9), {9}}), Join({{2}, Range(2, 9), {12}})},
    {"cold curve that fits whole",
     5,
     10,
     false,
     2,
     4,
     {1, 2, 3, 4, 5},
     {2, 2, 3, 4, 5},
     {1, 2, 3, 4, 4}},
};

TEST(QernPointLists, VapourAndLiquidListsFollowTheKeptPoints) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.name);
    const QernPointLists lists = BuildQernPointLists(c.n, c.limit, c.hot, c.bubble, c.dew);
    // Spans have no equality operator, so they are copied into vectors for the comparison.
    auto as_vector = [](std::span<const std::int64_t> s) {
      return std::vector<std::int64_t>(s.begin(), s.end());
    };
    EXPECT_EQ(as_vector(lists.kept_points()), c.kept);
    EXPECT_EQ(as_vector(lists.vapour_points()), c.vapour);
    EXPECT_EQ(as_vector(lists.liquid_points()), c.liquid);
  }
}

}  // namespace
}  // namespace curvex

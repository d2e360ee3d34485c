/*
 * Compares whole slot lists for hot and cold curves with both, one or no phase changes, including
 * the boundary between copying nine points and spreading ten.
 */
#include "writers/drax/drax_slot_list.h"

#include <gtest/gtest.h>

namespace curvex {
namespace {

// The cases are filled by position, with the bubble point before the dew point as in the call.
struct Case {
  const char* what;
  std::int64_t usable_points, bubble_point, dew_point, hot;
  DraxSlotList slots;
};

constexpr std::int64_t E = kEmptySlot;

const Case kCases[] = {
    {"hot, dew at 5, bubble at 50: nine points spread from 6 to 49",
     60,
     50,
     5,
     1,
     {1, 5, 6, 11, 16, 22, 27, 32, 38, 43, 49, 50, 60}},
    {"cold, bubble at 3, no dew point: the eight points between, then empty slots",
     12,
     3,
     0,
     0,
     {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, E, E, 12}},
    {"dew and bubble point next to each other: no two-phase points",
     20,
     5,
     4,
     1,
     {1, 4, E, E, E, E, E, E, E, E, E, 5, 20}},
    {"cold, bubble at 3, dew at 25: spread from 4 to 24",
     30,
     3,
     25,
     0,
     {1, 3, 4, 6, 9, 11, 14, 16, 19, 21, 24, 25, 30}},
    {"ten points between: spread", 14, 13, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14}},
    {"nine points between: all taken", 13, 12, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    {"no phase change point: the points between inlet and outlet",
     5,
     0,
     0,
     1,
     {1, E, 2, 3, 4, E, E, E, E, E, E, E, 5}},
    {"hot, bubble point only: it is the second change along the curve",
     8,
     6,
     0,
     1,
     {1, E, 2, 3, 4, 5, E, E, E, E, E, 6, 8}},
    {"cold, bubble point only: it is the first change along the curve",
     8,
     6,
     0,
     0,
     {1, 6, 7, E, E, E, E, E, E, E, E, E, 8}},
    {"cold, dew point only: the second change",
     8,
     0,
     3,
     0,
     {1, E, 2, E, E, E, E, E, E, E, E, 3, 8}},
};

TEST(DraxSlotList, TakesInletPhaseChangesTwoPhasePointsAndOutlet) {
  for (const Case& c : kCases) {
    EXPECT_EQ(MakeDraxSlotList(c.usable_points, c.bubble_point, c.dew_point, c.hot), c.slots)
        << c.what;
  }
}

}  // namespace
}  // namespace curvex

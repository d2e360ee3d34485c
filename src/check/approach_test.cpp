#include "check/approach.h"

#include <gtest/gtest.h>

#include <cmath>

namespace curvex::check {
namespace {

// A hot stream cooled from 400 to 360 K by 40 kW, duties falling from 0 as the
// summary file gives them; from the cold end it is 360 K at 0 and 400 K at
// 40 kW, 380 K at 20 kW.
const std::vector<double> kHotT = {400, 380, 360};
const std::vector<double> kHotDuty = {0, -2e4, -4e4};

TEST(Approach, CurvesStandFromTheColdEnd) {
  const auto hot = FromColdEnd(kHotT, kHotDuty, true);
  ASSERT_EQ(hot.size(), 3u);
  EXPECT_EQ(hot[0].q, 0);
  EXPECT_EQ(hot[0].t, 360);
  EXPECT_EQ(hot[2].q, 4e4);
  EXPECT_EQ(hot[2].t, 400);
  // A cold curve keeps its order; points without values are left out.
  const auto cold = FromColdEnd({300, NAN, 350}, {1e3, 2e4, 4.1e4}, false);
  ASSERT_EQ(cold.size(), 2u);
  EXPECT_EQ(cold[0].q, 0);
  EXPECT_EQ(cold[1].q, 4e4);
}

TEST(Approach, SmallestDifferenceAtAPointOfEitherCurve) {
  // Cold 300 K at 0, 345 K at 20 kW, 350 K at 40 kW: the differences are 60,
  // 380 - 345 = 35 and 50 K; the approach is 35 K at 20 kW.
  const auto hot = FromColdEnd(kHotT, kHotDuty, true);
  const auto cold = FromColdEnd({300, 345, 350}, {0, 2e4, 4e4}, false);
  const Approach a = FindApproach(hot, cold);
  ASSERT_TRUE(a.overlap);
  EXPECT_DOUBLE_EQ(a.minimum, 35);
  EXPECT_DOUBLE_EQ(a.q, 2e4);
  EXPECT_DOUBLE_EQ(a.hot_t, 380);
  EXPECT_DOUBLE_EQ(a.cold_t, 345);
  EXPECT_TRUE(a.crosses.empty());
}

TEST(Approach, BetweenPointsOfTheOtherCurve) {
  // Cold 300 K at 0 and 330 K at 10 kW, then 350 K at 40 kW: at 10 kW the hot
  // curve is at 370 K, a difference of 40; at 0 it is 60, at 40 kW 50.
  const auto hot = FromColdEnd(kHotT, kHotDuty, true);
  const auto cold = FromColdEnd({300, 330, 350}, {0, 1e4, 4e4}, false);
  const Approach a = FindApproach(hot, cold);
  EXPECT_DOUBLE_EQ(a.minimum, 40);
  EXPECT_DOUBLE_EQ(a.q, 1e4);
}

TEST(Approach, CrossWhereTheColdCurveRisesAboveTheHotOne) {
  // Cold 300 K at 0, 390 K at 20 kW, 395 K at 40 kW: differences 60, -10, 5.
  // The difference passes zero at 20000 * 60 / 70 and at 20000 + 20000 * 10 / 15.
  const auto hot = FromColdEnd(kHotT, kHotDuty, true);
  const auto cold = FromColdEnd({300, 390, 395}, {0, 2e4, 4e4}, false);
  const Approach a = FindApproach(hot, cold);
  EXPECT_DOUBLE_EQ(a.minimum, -10);
  EXPECT_DOUBLE_EQ(a.q, 2e4);
  ASSERT_EQ(a.crosses.size(), 1u);
  EXPECT_NEAR(a.crosses[0].q_from, 17142.857142857, 1e-6);
  EXPECT_NEAR(a.crosses[0].q_to, 33333.333333333, 1e-6);
}

TEST(Approach, CrossToTheEndOfTheSharedHeat) {
  // The cold curve (30 kW in all) ends above the hot one: the cross runs to 30 kW.
  const auto hot = FromColdEnd(kHotT, kHotDuty, true);
  const auto cold = FromColdEnd({300, 395}, {0, 3e4}, false);
  const Approach a = FindApproach(hot, cold);
  ASSERT_EQ(a.crosses.size(), 1u);
  EXPECT_DOUBLE_EQ(a.crosses[0].q_to, 3e4);
  EXPECT_DOUBLE_EQ(a.q, 3e4);
  EXPECT_DOUBLE_EQ(a.minimum, 390 - 395);
}

TEST(Approach, NoSharedHeat) { EXPECT_FALSE(FindApproach({}, {{0, 300}}).overlap); }

}  // namespace
}  // namespace curvex::check

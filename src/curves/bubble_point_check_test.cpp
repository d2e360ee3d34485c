/*
 * Runs CheckBubblePoints on curves of one summary file, which stays open for the whole suite, and
 * checks its counts, marker and console text together with the shared records it fills. SFT_HIPROP
 * carries the suppression settings into a check and the loaded curve out of it; SFT_HIPHSE carries
 * the phase summary. A test therefore sets the first record before check() and reads both after
 * it. The records and the duty kept for isothermal curves outlive a call, so the order of checks
 * matters in some tests.
 */
#include "curves/bubble_point_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

// Curves of one block whose vapour fraction profiles show the cases below;
// temperatures in K, the summary file's own units.
const char* const kFixture = CURVEX_TEST_DIR "/testdata/vapour_profiles.sum";

// The whole transcript is compared, so blanks count: a blank line appears as two spaces, and a
// message line has one space more in front than the text the check passes.
const std::string kTwoBubblePointsWarning =
    "  \n"
    "  WARNING. TWO BUBBLE POINTS HAVE BEEN FOUND IN THIS CURVE.\n"
    "  THE FIRST ONE WILL BE IGNORED.\n"
    "  \n";

class BubblePointCheck : public testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::OpenSummary(kFixture); }
  static void TearDownTestSuite() { TKCLOS(kSummaryChannel); }

  // Clears the suppression inputs only. A mark left from another test would move the point where
  // DropErrorPoints starts to compact. The phase summary is not reset, so a test sees whatever the
  // last check left there.
  void SetUp() override {
    SFT_HIPROP.SUPPRESS = 0;
    SFT_HIPROP.NERRPT = 0;
    for (auto& mark : SFT_HIPROP.ERRMARK) mark = 0;
  }
  // The shared record outlives the fixture, so the settings are cleared again for code that runs
  // after the last test.
  void TearDown() override { SetUp(); }

  struct Result {
    // A check cannot produce these starting values: its counts are clamped to 0 or more and its
    // marker is 0 or -1. An output left unwritten therefore fails the comparison.
    std::int64_t raw = -1, usable = -1, marker = 1;
    std::string console;
  };

  // The console is new for each call, so the transcript holds the messages of this check alone,
  // while the shared records and the kept duty carry over from the call before.
  static Result check(std::int64_t curve_id) {
    test_support::ScriptedConsole session;
    Result r;
    CheckBubblePoints(session.console, "PROFILES", "", "HCURVE", curve_id, r.raw, r.usable,
                      r.marker);
    r.console = session.transcript();
    return r;
  }
};

TEST_F(BubblePointCheck, FindsBubbleAndDewPointsSideAndPhaseFromTheVapourFractions) {
  struct Case {
    const char* what;
    std::int64_t curve_id, points;
    std::int64_t bubble, dew, phase, marker, hot;
    double vfin, vfout, tin, tout;
    bool warns;
  };
  // In the first row point 3 is the last 0 before a rise, giving bubble point 3, and point 6 is
  // the first 1 after a lower value, giving dew point 6. Without a phase change the ends decide:
  // equal ends give phase 1 only at exactly 1, so a constant 0.5 gives 0, while 0.2 to 0.8 gives 2
  // with the marker still 0.
  const Case cases[] = {
      {"cold 0 0 0 .1 .5 1 1", 1, 7, 3, 6, 2, -1, 0, 0, 1, 300, 360, false},
      {"hot 1 1 .5 .1 0 0", 2, 6, 5, 2, 2, -1, 1, 1, 0, 400, 350, false},
      {"hot 1 .8 .5: change at point 1 reported as 2", 3, 3, 0, 2, 2, -1, 1, 1, 0.5, 400, 380,
       false},
      {"0 .3 0 .5: a second rising bubble point", 4, 4, 3, 0, 2, -1, 0, 0, 0.5, 300, 330, true},
      {".5 0 0 .3: falling then rising", 5, 4, 3, 0, 2, -1, 0, 0.5, 0.3, 300, 330, true},
      {"all liquid", 6, 3, 0, 0, 0, 0, 0, 0, 0, 300, 320, false},
      {"all vapour", 7, 3, 0, 0, 1, 0, 1, 1, 1, 400, 380, false},
      {"constant 0.5", 8, 3, 0, 0, 0, 0, 0, 0.5, 0.5, 300, 320, false},
      {"0.2 to 0.8 without 0 or 1", 9, 4, 0, 0, 2, 0, 0, 0.2, 0.8, 300, 330, false},
      {"missing ends", 10, 4, 0, 0, 2, 0, 0, 0.2, 0.4, 310, 320, false},
      {"isothermal, last duty negative", 11, 3, 0, 0, 0, 0, 1, 0, 0, 100, 100, false},
      {"isothermal, last duty positive", 12, 3, 0, 0, 0, 0, 0, 0, 0, 100, 100, false},
      {"1e-6 K apart counts as isothermal", 13, 3, 0, 0, 0, 0, 1, 0, 0, 100, 100.000001, false},
      {"2e-5 K apart is not isothermal", 14, 2, 0, 0, 0, 0, 0, 0, 0, 100, 100.00002, false},
      {"isothermal, last duty missing", 15, 3, 0, 0, 0, 0, 1, 0, 0, 100, 100, false},
      {"dew point at the last point reported as m - 1", 19, 3, 0, 2, 2, -1, 0, 0.2, 1, 300, 320,
       false},
      {"bubble point at the last point reported as m - 1", 20, 3, 2, 2, 2, -1, 1, 1, 0, 400, 380,
       false},
      {"the first dew point is kept", 21, 4, 0, 2, 2, -1, 0, 1, 0.5, 300, 330, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = check(c.curve_id);
    EXPECT_EQ(r.raw, c.points);
    EXPECT_EQ(r.usable, c.points);
    EXPECT_EQ(r.marker, c.marker);
    EXPECT_EQ(SFT_HIPHSE.IBUBBLE, c.bubble);
    EXPECT_EQ(SFT_HIPHSE.IDEW, c.dew);
    EXPECT_EQ(SFT_HIPHSE.IPHASE, c.phase);
    EXPECT_EQ(SFT_HIPHSE.IHOT, c.hot);
    // The check copies the end values out of the curve arrays without arithmetic, so exact
    // comparison is right here.
    EXPECT_EQ(SFT_HIPHSE.VFIN, c.vfin);
    EXPECT_EQ(SFT_HIPHSE.VFOUT, c.vfout);
    EXPECT_EQ(SFT_HIPHSE.TIN, c.tin);
    EXPECT_EQ(SFT_HIPHSE.TOUT, c.tout);
    EXPECT_EQ(r.console, c.warns ? kTwoBubblePointsWarning : "");
  }
}

// Curve 11 leaves a negative duty that makes curve 16 hot, and curve 12 replaces it with a
// positive one that makes it cold. Curve 1 is decided by its temperatures and does not touch the
// kept duty, so the last step still sees the one from curve 11. Starting with curve 11 makes the
// result independent of earlier tests.
TEST_F(BubblePointCheck, AnIsothermalCurveWithoutDutyTakesTheDutyOfTheLastIsothermalCheck) {
  struct Step {
    std::int64_t curve_id;
    std::int64_t hot;
  };
  // Curve 16 is isothermal with every duty missing; curve 1 is not isothermal.
  const Step steps[] = {{11, 1}, {16, 1}, {12, 0}, {16, 0}, {11, 1}, {1, 0}, {16, 1}};
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++step << ", curve " << s.curve_id);
    check(s.curve_id);
    EXPECT_EQ(SFT_HIPHSE.IHOT, s.hot);
  }
}

TEST_F(BubblePointCheck, SuppressedErrorPointsAreDroppedFromTemperaturesAndVapourFractions) {
  // Curve 17: statuses 0 0 1 0 0 1 0 0, points 3 and 6 marked by the point view.
  SFT_HIPROP.SUPPRESS = 1;
  // The usable count comes from this number, not from counting statuses: 8 - 2 = 6. It has to
  // agree with the number of status-1 points.
  SFT_HIPROP.NERRPT = 2;
  SFT_HIPROP.ERRMARK[2] = -1;
  SFT_HIPROP.ERRMARK[5] = -1;
  const Result r = check(17);
  EXPECT_EQ(r.raw, 8);
  EXPECT_EQ(r.usable, 6);
  EXPECT_EQ(r.marker, -1);
  EXPECT_EQ(r.console, "");  // the missing values of the error points are gone
  EXPECT_EQ(std::vector<double>(SFT_HIPROP.VFRAC, SFT_HIPROP.VFRAC + 6),
            (std::vector<double>{0, 0, 0, 0.4, 1, 1}));
  EXPECT_EQ(std::vector<double>(SFT_HIPROP.TEMP, SFT_HIPROP.TEMP + 6),
            (std::vector<double>{300, 310, 330, 340, 360, 370}));
  // Duties are not compacted, so all eight stay at their original indexes.
  EXPECT_EQ(std::vector<double>(SFT_HIPROP.DUTY, SFT_HIPROP.DUTY + 8),
            (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(SFT_HIPROP.PRES[5], 2.0e5);
  EXPECT_EQ(SFT_HIPHSE.IBUBBLE, 3);  // compacted: 0 0 0 .4 1 1
  // The fifth compacted value is the first 1 and follows 0.4, which makes it the dew point.
  EXPECT_EQ(SFT_HIPHSE.IDEW, 5);
  EXPECT_EQ(SFT_HIPHSE.TIN, 300);
  EXPECT_EQ(SFT_HIPHSE.TOUT, 370);
  EXPECT_EQ(SFT_HIPHSE.VFIN, 0);
  EXPECT_EQ(SFT_HIPHSE.VFOUT, 1);
  EXPECT_EQ(SFT_HIPHSE.IHOT, 0);
  EXPECT_EQ(SFT_HIPHSE.IPHASE, 2);
}

TEST_F(BubblePointCheck, WithoutSuppressionTheErrorPointsTakePartInTheScan) {
  // The same curve 17 with its missing vapour fractions left in: point 2 is
  // followed by a missing value (above 0), so point 4 is a second bubble point.
  SFT_HIPROP.NERRPT = 2;
  // Count and marks match the suppressed test; only SUPPRESS, left at 0 by SetUp, differs, and
  // that alone turns the compaction off.
  SFT_HIPROP.ERRMARK[2] = -1;
  SFT_HIPROP.ERRMARK[5] = -1;
  const Result r = check(17);
  EXPECT_EQ(r.raw, 8);
  EXPECT_EQ(r.usable, 8);
  EXPECT_EQ(r.console, kTwoBubblePointsWarning);
  EXPECT_EQ(SFT_HIPHSE.IBUBBLE, 4);
  // Point 7 is the first at 1, but the missing value of point 6 before it is not below 1, so no
  // dew point is seen.
  EXPECT_EQ(SFT_HIPHSE.IDEW, 0);
  EXPECT_EQ(SFT_HIPROP.TEMP[2], kMissingValue);
}

TEST_F(BubblePointCheck, TheDutySearchOfASuppressedCurveLooksAtTheUsablePointsOnly) {
  // Curve 18 is isothermal; its duties are not compacted: 0 -1 . -3 -4 . 7 8.
  // Over the 6 usable points the last present duty is -4 (point 5): hot. Over
  // all 8 points it would be 8: cold.
  SFT_HIPROP.SUPPRESS = 1;
  SFT_HIPROP.NERRPT = 2;
  SFT_HIPROP.ERRMARK[2] = -1;
  SFT_HIPROP.ERRMARK[5] = -1;
  Result r = check(18);
  EXPECT_EQ(r.usable, 6);
  EXPECT_EQ(SFT_HIPHSE.IHOT, 1);

  // The marks and NERRPT stay set but are ignored once SUPPRESS is 0, and the check loads the
  // curve again before it looks at the duties.
  SFT_HIPROP.SUPPRESS = 0;
  r = check(18);
  EXPECT_EQ(r.usable, 8);
  EXPECT_EQ(SFT_HIPHSE.IHOT, 0);
}

TEST_F(BubblePointCheck, ACurveWithoutUsablePointsKeepsTheSummaryOfThePreviousCurve) {
  struct Case {
    const char* what;
    std::int64_t curve_id;
    bool suppress_both_points;
    std::int64_t raw;
  };
  const Case cases[] = {
      {"every point suppressed", 22, true, 2},
      {"a curve the toolkit does not know", 99, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed on each pass: the suppression set by the first case would otherwise also apply to
    // curve 23 in the second.
    SetUp();
    // Curve 23, 0 .5 0: two-phase by its bubble point alone, inlet and outlet liquid.
    check(23);
    // Both ends of curve 23 are 0, so a phase worked out again from the ends alone would be 0.
    // Starting from 2 makes such a recalculation visible.
    ASSERT_EQ(SFT_HIPHSE.IPHASE, 2);
    // This must be a copy, because the next check works on the same global record.
    const SftHiphse before = SFT_HIPHSE;
    if (c.suppress_both_points) {
      SFT_HIPROP.SUPPRESS = 1;
      SFT_HIPROP.NERRPT = 2;
      SFT_HIPROP.ERRMARK[0] = -1;
      SFT_HIPROP.ERRMARK[1] = -1;
    }
    const Result r = check(c.curve_id);
    EXPECT_EQ(r.raw, c.raw);
    EXPECT_EQ(r.usable, 0);
    EXPECT_EQ(r.marker, 0);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(SFT_HIPHSE.VFIN, before.VFIN);
    EXPECT_EQ(SFT_HIPHSE.VFOUT, before.VFOUT);
    EXPECT_EQ(SFT_HIPHSE.TIN, before.TIN);
    EXPECT_EQ(SFT_HIPHSE.TOUT, before.TOUT);
    EXPECT_EQ(SFT_HIPHSE.IHOT, before.IHOT);
    EXPECT_EQ(SFT_HIPHSE.IPHASE, before.IPHASE);
    // Point numbers of the previous curve mean nothing for this one.
    EXPECT_EQ(SFT_HIPHSE.IBUBBLE, 0);
    EXPECT_EQ(SFT_HIPHSE.IDEW, 0);
  }
}

}  // namespace
}  // namespace curvex

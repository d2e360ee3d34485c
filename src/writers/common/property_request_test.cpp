/*
 * Checks the requests and the liquid phase choice against a real summary file, opened once for the
 * suite. Scripted answers drive ChooseLiquidPhase, and each case compares the phase returned, the
 * first value of its buffer and the exact console transcript. The second test covers a property
 * that is found, one that is not, and both forms of the console message.
 */
#include "writers/common/property_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

// E-201 of two_liquids.sum: four points; RHOMX and CPMX in both liquid phases,
// KMX only in LIQUID1, MUMX only in LIQUID2, SIGMAMX in neither (LIQUID1 all null).
class PropertyRequest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::OpenSummary(CURVEX_SOURCE_DIR "/src/writers/qels/testdata/two_liquids.sum");
  }
  static void TearDownTestSuite() { TKCLOS(kSummaryChannel); }

  const ChosenCurve curve_{"E-201", "", "HCURVE", 1, 4, 1};
};

TEST_F(PropertyRequest, TakesThePhaseThatHasValuesAndAsksOnlyWhenBothHave) {
  // A profile counts as available when at least one of points 1 to 4 has a value. This is what
  // turns the all-null LIQUID1 profile of SIGMAMX into kNeither.
  const HasValuesToWrite any_present = [](std::span<const double> v) {
    return ClassifyMissing(v, std::vector<std::int64_t>{1, 2, 3, 4}) != MissingValues::kAll;
  };
  struct Case {
    const char* name;
    const char* basis;
    const char* answers;
    LiquidPhase expected;
    double first_value;  // point 1 of the phase taken
    std::string question;
  };
  const std::string question =
      "  \n  Two liquid phases are available for property RHOMX       \n"
      "  Do you wish to write LIQUID phase 1 or 2 ? (1/2) > ";
  // The answer 3 is refused, so the second case shows the question twice before 1 selects the
  // value 801. The last three cases supply no answers and expect an empty transcript, which proves
  // that nothing was asked.
  const Case cases[] = {
      {"RHOMX", "MASS", "2\n", LiquidPhase::kSecond, 901, question},
      {"RHOMX", "MASS", "3\n1\n", LiquidPhase::kFirst, 801, question + question},
      {"KMX", "", "", LiquidPhase::kFirst, 0.11, ""},
      {"MUMX", "", "", LiquidPhase::kSecond, 0.00021, ""},
      {"SIGMAMX", "", "", LiquidPhase::kNeither, kMissingValue, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.answers);
    test_support::ScriptedConsole session(c.answers);
    // No case expects -1.0, so a buffer that the request never filled fails the value check.
    std::vector<double> first(4, -1.0), second(4, -1.0);
    const LiquidPhase taken = ChooseLiquidPhase(session.console, curve_, c.name, c.basis, first,
                                                second, any_present, kLiquidPhaseLead);
    EXPECT_EQ(taken, c.expected);
    // With kNeither the first buffer is read, which must hold the missing value from the LIQUID1
    // request.
    EXPECT_EQ((taken == LiquidPhase::kSecond ? second : first)[0], c.first_value);
    EXPECT_EQ(session.transcript(), c.question);
    EXPECT_TRUE(session.all_read());
  }
}

TEST_F(PropertyRequest, ReportsAPropertyNotFoundWithItsBasisWhenItHasOne) {
  test_support::ScriptedConsole session;
  std::vector<double> values(4, -1.0);
  EXPECT_FALSE(RequestProfile(curve_, "NOSUCH", "LIQUID", "MASS", values));
  EXPECT_TRUE(RequestProfile(curve_, "RHOMX", "LIQUID1", "MASS", values));
  // The last of the four points shows that the profile reaches the end of the buffer.
  EXPECT_EQ(values[3], 804);
  ReportUnfoundProperty(session.console, "NOSUCH", "LIQUID", "MASS");
  ReportUnfoundProperty(session.console, "KMX", "VAPOR", "");
  EXPECT_EQ(session.transcript(),
            " Unable to find property name=NOSUCH phase=LIQUID basis=MASS\n"
            " Unable to find property name=KMX phase=VAPOR\n");
}

}  // namespace
}  // namespace curvex

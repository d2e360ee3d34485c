#include "curves/catalogue_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace curvex {
namespace {

TEST(CurveSide, FollowsTheTemperatureOrTheLastDutyWhenTheEndsAreEqual) {
  struct Case {
    double first_temperature;
    double last_temperature;
    double last_duty;
    const char* side;
  };
  const Case cases[] = {
      {400.0, 399.8, 5.0, "HOT "},  // falls by 0.2: hot whatever the duty
      {400.0, 399.8, -5.0, "HOT "},
      {399.8, 400.0, -5.0, "COLD"},  // rises by 0.2: cold whatever the duty
      {399.8, 400.0, 5.0, "COLD"},
      {400.0, 399.95, -5.0, "HOT "},  // ends within 0.1: the duty decides
      {400.0, 399.95, 5.0, "COLD"},
      {399.95, 400.0, -5.0, "HOT "},
      {400.0, 400.0, 0.0, "COLD"},  // a duty of zero is not below 0
      {400.0, 400.0, -1e-30, "HOT "},
      {300.0, 350.0, -1e6, "COLD"},
      {350.0, 300.0, 1e6, "HOT "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_temperature) + " -> " + std::to_string(c.last_temperature) +
                 ", duty " + std::to_string(c.last_duty));
    EXPECT_EQ(CurveSide(c.first_temperature, c.last_temperature, c.last_duty).str(), c.side);
  }
}

TEST(CurveSide, ThresholdIsTheSinglePrecisionTenth) {
  // The single-precision 0.1 is a little above the double 0.1: a fall of
  // exactly 0.1 (in double) is still "equal ends", so the duty decides.
  EXPECT_EQ(kSideTemperatureThreshold, 0.10000000149011612);
  EXPECT_EQ(CurveSide(0.1, 0.0, 5.0).str(), "COLD");
  EXPECT_EQ(CurveSide(0.1, 0.0, -5.0).str(), "HOT ");
  // A fall of the threshold itself is a fall.
  EXPECT_EQ(CurveSide(0.10000000149011612, 0.0, 5.0).str(), "HOT ");
  // Just below it (the next double down) is not.
  EXPECT_EQ(CurveSide(std::nextafter(kSideTemperatureThreshold, 0.0), 0.0, 5.0).str(), "COLD");
  // The difference is taken in double precision, not rounded to single first:
  // 1000.1 - 1000.0 is 0.10000000000002274, below the threshold.
  EXPECT_EQ(CurveSide(1000.1, 1000.0, 5.0).str(), "COLD");
}

TEST(CurveTypeText, NamesReboilersAndPlainCurvesAndCutsOtherKinds) {
  struct Case {
    const char* kind;
    const char* text;
  };
  const Case cases[] = {
      {"REBOILER", "REB "},  {"STRIPPERREBOILER", "REB "}, {"HCURVE", "----"},
      {"CONDENSER", "COND"}, {"PUMPAROUND", "PUMP"},       {"ABC", "ABC "},
      {"REBOILER2", "REBO"}, {"HCURVE1", "HCUR"},          {"", "    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(CurveTypeText(Text<16>(c.kind)).str(), c.text);
  }
}

TEST(ReadCurveNumber, ReadsDigitsAfterLeadingBlanksUpToTheNextBlank) {
  struct Case {
    const char* answer;
    std::int64_t number;  // -1: refused
  };
  const Case cases[] = {
      {"7", 7},    {" 7", 7},  {"  7", 7}, {"12", 12}, {"123", 123}, {"1 2", 1},
      {"12 ", 12}, {"007", 7}, {"0", 0},   {"1 x", 1}, {"A", -1},    {"-1", -1},
      {"+1", -1},  {"1A", -1}, {"1.", -1}, {" x", -1}, {"\t1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.answer + "'");
    const std::optional<std::int64_t> number = ReadCurveNumber(c.answer);
    if (c.number < 0) {
      EXPECT_FALSE(number.has_value());
    } else {
      ASSERT_TRUE(number.has_value());
      EXPECT_EQ(*number, c.number);
    }
  }
}

TEST(ReadCurveNumber, RefusesANumberBeyondSixtyFourBits) {
  EXPECT_EQ(ReadCurveNumber("9223372036854775807"), 9223372036854775807);
  EXPECT_FALSE(ReadCurveNumber("9223372036854775808").has_value());
}

}  // namespace
}  // namespace curvex

/*
 * Checks the profile cards at two levels. The QernCard tests compare the text built by
 * QernCardLines and QernEmptyCard with literal lines, without any summary file. The
 * QernProfileTest cases open the summary fixture, request a profile from it, pass the result to
 * WriteQernProfile and compare the pending file text, the console output and, in the table of
 * cases, the missing-property flag. The writer reads its point limit and error marks from shared
 * records, so the fixture and the tests set these before each call.
 */
#include "writers/qern/qern_profile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "writers/common/property_request.h"
#include "tests/support/qern_writer_session.h"

namespace curvex {
namespace {

using qern_test::HelpText;
using qern_test::OpenSummary;
using qern_test::Session;

struct CardCase {
  std::string name;
  std::vector<double> values;  // point 1 first
  std::vector<std::int64_t> points;
  // When this exceeds the number of points, the difference is the repeat count expected on the
  // last line.
  std::int64_t point_limit;
  std::string lines;
};

// In the first case 1e35 lies above the 1e30 bound and becomes twelve blanks, while 0.05 and
// 12345678.0 fall outside the plain decimal range of G12.5 and take an exponent. Five points of
// ten leave 10 - 5 = 5 for the repeat count.
const CardCase kCardCases[] = {
    {"five values: missing field blank, repeat count on the same line",
     {373.15, 350.0, 1e35, 0.05, 12345678.0},
     {1, 2, 3, 4, 5},
     10,
     "    ,  373.15    ,  350.00    ,            , 0.50000E-01, 0.12346E+08, 5*\n"},
    {"eight of ten: the second line holds points 6 to 8 and ', 2*'",
     {1, 2, 3, 4, 5, 6, 7, 8},
     {1, 2, 3, 4, 5, 6, 7, 8},
     10,
     "    ,  1.0000    ,  2.0000    ,  3.0000    ,  4.0000    ,  5.0000    \n"
     "    ,  6.0000    ,  7.0000    ,  8.0000    , 2*\n"},
    {"twelve of thirty: the third line holds points 11 and 12 and ',18*'",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     30,
     "    ,  1.0000    ,  2.0000    ,  3.0000    ,  4.0000    ,  5.0000    \n"
     "    ,  6.0000    ,  7.0000    ,  8.0000    ,  9.0000    ,  10.000    \n"
     "    ,  11.000    ,  12.000    ,18*\n"},
    {"as many points as the limit: no repeat count",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     10,
     "    ,  1.0000    ,  2.0000    ,  3.0000    ,  4.0000    ,  5.0000    \n"
     "    ,  6.0000    ,  7.0000    ,  8.0000    ,  9.0000    ,  10.000    \n"},
    {"values in the order of the list, a point listed twice written twice",
     {10, 20, 30},
     {3, 3, 1},
     10,
     "    ,  30.000    ,  30.000    ,  10.000    , 7*\n"},
    {"1e30 itself is a value, anything above it is missing",
     {1e30, 1.0000000001e30},
     {1, 2},
     10,
     "    , 0.10000E+31,            , 8*\n"},
    {"negative values", {-250.5, -1.5e-3}, {1, 2}, 10, "    , -250.50    ,-0.15000E-02, 8*\n"},
};

TEST(QernCard, LinesOfFiveFieldsWithBlankMissingValuesAndARepeatCount) {
  for (const CardCase& c : kCardCases) {
    // Names the case in a failure message, as the loop runs the whole table within one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QernCardLines(c.values, c.points, c.point_limit), c.lines);
  }
}

struct EmptyCardCase {
  std::int64_t m;
  std::int64_t point_limit;
  std::string lines;
};

// The rows sit on both sides of the five-field break. Five or fewer points give a single line
// without the closing dollar sign even below the limit; more points give a second line, which ends
// in the sign only when m is less than point_limit.
const EmptyCardCase kEmptyCardCases[] = {
    {10, 10, "    ,  ,  ,  ,  ,\n    ,  ,  ,  ,  ,\n"},
    {8, 10, "    ,  ,  ,  ,  ,\n    ,  ,  , $\n"},
    {6, 10, "    ,  ,  ,  ,  ,\n    , $\n"},
    {5, 10, "    ,  ,  ,  ,  ,\n"},
    {3, 10, "    ,  ,  ,\n"},
    {12, 30, "    ,  ,  ,  ,  ,\n    ,  ,  ,  ,  ,  ,  , $\n"},
    {30, 30,
     "    ,  ,  ,  ,  ,\n  " +
         [] {
           // The 30 - 5 = 25 fields that follow the full first line, all on the second one.
           std::string s;
           for (int i = 0; i < 25; ++i) s += "  ,";
           return s;
         }() +
         "\n"},
};

TEST(QernCard, EmptyCardOfAPropertyNotFound) {
  for (const EmptyCardCase& c : kEmptyCardCases) {
    SCOPED_TRACE("m = " + std::to_string(c.m) + ", limit " + std::to_string(c.point_limit));
    EXPECT_EQ(QernEmptyCard(c.m, c.point_limit), c.lines);
  }
}

// Profiles of block E-301 (four liquid points), written at points 1 to 4 of a
// file with point limit 10.
struct ProfileCase {
  std::string name;
  std::string property;
  std::string phase;
  std::string basis;
  std::string label;
  // What the user types, one line per question. An empty string means that no question is
  // expected; one asked anyway would show up in the console comparison.
  std::string answers;
  std::string card;
  std::string console;  // "{HELP}" stands for the help text
  std::int64_t missing_flag;
};

// The question as the console prints it once. An answer that is not accepted brings it up again,
// so those cases expect this text twice.
const std::string kTwoPhases =
    "  \n"
    "  Two liquid phases are available for property RHOMX       \n"
    "  Do you wish to write LIQUID phase 1 or 2 ? (1/2) > ";
// Four points under a limit of 10 leave the repeat count 10 - 4 = 6 seen in these cards.
const std::string kLiquid1Density =
    "    ,  800.00    ,  810.00    ,  820.00    ,  830.00    , 6*\n";
const std::string kLiquid2Density =
    "    ,  1000.0    ,  1010.0    ,  1020.0    ,  1030.0    , 6*\n";
const std::string kEmptyFour = "    ,  ,  ,  ,\n";

// The table copies the strings above while it is initialised, so they must stay defined before it.
// The LIQUID rows cover the outcomes of the liquid choice: a question when both phases have
// values, a silent pick when one has, and not found when neither has. The SIGMAMX pair shows that
// the same gap is reported for LIQUID but not for VAPOR.
const ProfileCase kProfileCases[] = {
    {"both liquid phases, answer 2", "RHOMX", "LIQUID", "MASS", "DENSITY", "2\n", kLiquid2Density,
     kTwoPhases, 0},
    {"both liquid phases, answer 1 after one that is neither", "RHOMX", "LIQUID", "MASS", "DENSITY",
     "3\n1\n", kLiquid1Density, kTwoPhases + kTwoPhases, 0},
    {"both liquid phases, a blank answer asks again", "RHOMX", "LIQUID", "MASS", "DENSITY", "\n2\n",
     kLiquid2Density, kTwoPhases + kTwoPhases, 0},
    {"both liquid phases, EXIT is no answer here", "RHOMX", "LIQUID", "MASS", "DENSITY",
     "EXIT\n2\n", kLiquid2Density, kTwoPhases + kTwoPhases, 0},
    {"both liquid phases, help and the question again", "RHOMX", "LIQUID", "MASS", "DENSITY",
     "?\n\n\n\n1\n", kLiquid1Density, kTwoPhases + "{HELP}" + kTwoPhases, 0},
    {"only liquid 1 has values: written without a question", "MUMX", "LIQUID", "MASS", "VISCOSITY",
     "", "    , 0.11000E-02, 0.12000E-02, 0.13000E-02, 0.14000E-02, 6*\n", "", 0},
    {"only liquid 2 exists: written without a question", "KMX", "LIQUID", "", "TH. CONDUCTIVITY",
     "", "    , 0.51000    , 0.52000    , 0.53000    , 0.54000    , 6*\n", "", 0},
    {"liquid 1 without values, liquid 2 with some: no report of the missing ones", "HMX", "LIQUID",
     "MASS", "ENTHALPY", "", "    , 0.10000E+06,            ,            , 0.13000E+06, 6*\n", "",
     0},
    {"no separate liquid phases either: not found, with the phase LIQUID", "CPMX", "LIQUID", "MASS",
     "HEAT CAPACITY", "", kEmptyFour,
     " Unable to find property name=CPMX phase=LIQUID basis=MASS\n", -1},
    {"no total liquid profile: not found at once, no question", "PCMX", "LIQUID", "",
     "CRIT. PRESSURE", "", kEmptyFour, " Unable to find property name=PCMX phase=LIQUID\n", -1},
    {"some liquid values missing: blank fields and a report", "SIGMAMX", "LIQUID", "",
     "SURFACE TENSION", "", "    , 0.70000E-01,            , 0.60000E-01, 0.50000E-01, 6*\n",
     " Some SURFACE TENSION values are missing from the Hcurve\n", 0},
    {"some vapour values missing: blank fields, no report", "SIGMAMX", "VAPOR", "",
     "SURFACE TENSION", "", "    , 0.70000E-01,            , 0.60000E-01, 0.50000E-01, 6*\n", "",
     0},
    {"a failed request without basis: not found", "MASSVFRA", "TOTAL", "", "QUALITY", "",
     kEmptyFour, " Unable to find property name=MASSVFRA phase=TOTAL\n", -1},
    {"a vapour property with all values", "CPMX", "VAPOR", "MASS", "HEAT CAPACITY", "",
     "    ,  1.0000    ,  2.0000    ,  3.0000    ,  4.0000    , 6*\n", "", 0},
};

// Each pass searches from the start again, so the loop ends only because the inserted help text
// does not contain the marker itself.
std::string WithHelp(std::string text) {
  const std::string marker = "{HELP}";
  for (std::size_t at; (at = text.find(marker)) != std::string::npos;)
    text.replace(at, marker.size(), HelpText());
  return text;
}

class QernProfileTest : public ::testing::Test {
 protected:
  // WriteQernProfile takes the limit from MAXPTS, not from an argument, so the repeat counts in
  // the expected cards depend on the 10 set here.
  void SetUp() override {
    OpenSummary();
    SFT_HIHEAT.MAXPTS = 10;
    SFT_HIPROP.SUPPRESS = 0;
  }
  const ChosenCurve curve_{"E-301", "", "HCURVE", 1, 4, 1};
};

TEST_F(QernProfileTest, AbsentLiquidAndMissingDataByProfile) {
  const std::array<std::int64_t, 4> points = {1, 2, 3, 4};
  for (const ProfileCase& c : kProfileCases) {
    SCOPED_TRACE(c.name);
    // A new session for each case starts with empty console output and an empty file, which lets
    // the comparisons below be exact.
    Session session(c.answers);
    std::array<double, kMaxCurvePoints> values{};
    const Text<12> name(c.property);
    const Text<8> phase(c.phase);
    const Text<4> basis(c.basis);
    Text<16> unit_label;
    // The request fills the four values and its result goes on as found; a failed request still
    // reaches the writer, which then produces the empty card.
    const bool found =
        RequestProfile(curve_, name, phase, basis, std::span<double>(values.data(), 4), unit_label);
    // Starts at 0 because the writer changes the flag only for a property not found and leaves it
    // alone otherwise.
    std::int64_t missing_flag = 0;
    WriteQernProfile(session.console, session.file, curve_, 4, points, values, found, name, phase,
                     basis, Text<16>(c.label), false, missing_flag);
    EXPECT_EQ(session.file.pending(), c.card);
    EXPECT_EQ(session.out.str(), WithHelp(c.console));
    EXPECT_EQ(missing_flag, c.missing_flag);
  }
}

TEST_F(QernProfileTest, SuppressedErrorPointsAreRemovedBeforeTheCard) {
  // Point 2 of four has a calculation error that the point view marked: the
  // three usable points are written, and the values after point 2 move up.
  const std::int64_t statuses[4] = {0, 1, 0, 0};
  // Status and mark are set together, since the writer hands both arrays to DropErrorPoints.
  for (int i = 0; i < 4; ++i) {
    SFT_HIPROP.PTSTAT[i] = statuses[i];
    SFT_HIPROP.ERRMARK[i] = statuses[i] == 1 ? -1 : 0;
  }
  // Positions after the removal, not original point numbers: position 2 then holds the value of
  // original point 3.
  const std::array<std::int64_t, 3> points = {1, 2, 3};
  Session session("");
  std::array<double, kMaxCurvePoints> values{};
  const Text<8> phase("VAPOR");
  const bool found =
      RequestProfile(curve_, "CPMX", phase, "MASS", std::span<double>(values.data(), 4));
  std::int64_t missing_flag = 0;
  // The usable count is 3 while the curve still has four raw values. The true argument asks for
  // the removal; SFT_HIPROP.SUPPRESS stays 0 from SetUp.
  WriteQernProfile(session.console, session.file, curve_, 3, points, values, found, "CPMX", phase,
                   "MASS", "HEAT CAPACITY", true, missing_flag);
  // The values 1, 2, 3, 4 lose the second, and the repeat count is 10 - 3 = 7.
  EXPECT_EQ(session.file.pending(), "    ,  1.0000    ,  3.0000    ,  4.0000    , 7*\n");
  EXPECT_EQ(session.out.str(), "");
  // The marks are shared by the whole process, so they are cleared for the tests that follow. The
  // checks above are EXPECTs, so this runs even after a mismatch.
  for (auto& mark : SFT_HIPROP.ERRMARK) mark = 0;
}

}  // namespace
}  // namespace curvex

/*
 * Checks the text of the property cards character by character, together with the console lines
 * and the missing property flag that go with them. A local write_cards calls the writer with a
 * scripted console and an unopened file and collects the three results. The error point test calls
 * the writer directly, because write_cards leaves dropping off, and the tests for two liquid
 * phases first fetch their profiles from a summary file that stays open for the suite.
 */
#include "writers/qels/property_cards.h"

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

// Lies above the limit for present values, so the cards show it as MISSING.
constexpr double M = 1e35;

// Twelve point values; the fields below are their G10.4, F10.5 and E12.5 forms.
const std::vector<double> kValues = {373.15, 0.5,  M,   1234.5678, -0.0123, 850.0,
                                     42.0,   7.25, 0.1, 12.0,      99999.0, 1e-5};

std::vector<std::int64_t> first_points(std::int64_t k) {
  std::vector<std::int64_t> kept;
  for (std::int64_t p = 1; p <= k; ++p) kept.push_back(p);
  return kept;
}

struct Written {
  std::string file, console;
  std::int64_t flag = 0;
};

// Runs the writer on a copy of values, since the writer may change them in place. The size of
// values serves as both the raw and the usable count, whatever the curve passed in says, and a
// status of 0 means the property was found.
Written write_cards(const std::vector<double>& values, std::vector<std::int64_t> kept,
                    std::int64_t status, const char* phase, const char* basis, const char* code,
                    double divisor, char form, const ChosenCurve& curve = {},
                    const char* name = "RHOMX", const std::string& answers = "") {
  test_support::ScriptedConsole session(answers);
  InterfaceFile file;  // not opened: the records stay pending
  std::vector<double> work = values;
  Written w;
  ChosenCurve at = curve;
  at.raw_point_count = static_cast<std::int64_t>(work.size());
  WritePropertyCards(session.console, file, static_cast<std::int64_t>(work.size()), kept, work,
                     status == 0, name, phase, basis, false, w.flag, at, code, divisor, form);
  w.file = file.pending();
  w.console = session.transcript();
  return w;
}

// Six and seven points lie on either side of the step to a continuation card, and twelve fill both
// cards. In the general form -0.0123 and 1e-5 are below 0.1 and switch to an exponent, as does
// 99999.0, which rounds to 0.1000E+06 at four digits.
TEST(PropertyCards, WritesSixValuesToACardAndTheRestOnItsContinuationCard) {
  struct Case {
    const char* what;
    char form;
    double divisor;
    std::int64_t kept;
    const char* code;
    std::string file;
  };
  // 99999.0 needs eleven characters with five decimals, one more than F10.5 has, hence the ten
  // asterisks. MISSING is padded to the field width, so the later columns keep their places in
  // each form.
  const Case cases[] = {
      {"general form, six points", 'G', 0, 6, "311 ",
       "311  "
       " 373.2     "
       "0.5000     "
       "MISSING    "
       " 1235.     "
       "-.1230E-01 "
       " 850.0     "
       "\n"},
      {"general form, seven points", 'G', 0, 7, "311 ",
       "311  "
       " 373.2     "
       "0.5000     "
       "MISSING    "
       " 1235.     "
       "-.1230E-01 "
       " 850.0     "
       "\n"
       "311A "
       " 42.00     "
       "\n"},
      {"general form, twelve points", 'G', 0, 12, "322 ",
       "322  "
       " 373.2     "
       "0.5000     "
       "MISSING    "
       " 1235.     "
       "-.1230E-01 "
       " 850.0     "
       "\n"
       "322A "
       " 42.00     "
       " 7.250     "
       "0.1000     "
       " 12.00     "
       "0.1000E+06 "
       "0.1000E-04 "
       "\n"},
      {"fixed form, six points", 'F', 0, 6, "311 ",
       "311 "
       " 373.15000 "
       "   0.50000 "
       "MISSING    "
       "1234.56780 "
       "  -0.01230 "
       " 850.00000 "
       "\n"},
      {"fixed form, seven points", 'F', 0, 7, "321 ",
       "321 "
       " 373.15000 "
       "   0.50000 "
       "MISSING    "
       "1234.56780 "
       "  -0.01230 "
       " 850.00000 "
       "\n"
       "321A"
       "  42.00000 "
       "\n"},
      {"fixed form, too large for the field", 'F', 0, 12, "331 ",
       "331 "
       " 373.15000 "
       "   0.50000 "
       "MISSING    "
       "1234.56780 "
       "  -0.01230 "
       " 850.00000 "
       "\n"
       "331A"
       "  42.00000 "
       "   7.25000 "
       "   0.10000 "
       "  12.00000 "
       "********** "
       "   0.00001 "
       "\n"},
      {"exponential form, six points", 'E', 0, 6, "312 ",
       "312 "
       " 0.37315E+03 "
       " 0.50000E+00 "
       "MISSING      "
       " 0.12346E+04 "
       "-0.12300E-01 "
       " 0.85000E+03 "
       "\n"},
      {"exponential form in thousands, seven points", 'E', 1000, 7, "313 ",
       "313 "
       " 0.37315E+00 "
       " 0.50000E-03 "
       "MISSING      "
       " 0.12346E+01 "
       "-0.12300E-04 "
       " 0.85000E+00 "
       "\n"
       "313A"
       " 0.42000E-01 "
       "\n"},
      {"one point", 'G', 0, 1, "323 ", "323   373.2     \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // VAPOR goes straight to the cards; with LIQUID the missing third value would bring a console
    // line.
    const Written w =
        write_cards(kValues, first_points(c.kept), 0, "VAPOR", "MASS", c.code, c.divisor, c.form);
    EXPECT_EQ(w.file, c.file);
    EXPECT_EQ(w.console, "");  // missing vapour values are not reported
    EXPECT_EQ(w.flag, 0);
  }
}

// The limit is 1e-4 rounded to single precision, about 9.99999975e-5. The double 1e-4 lies above
// it, so 850 becomes 8.5e6, while 9.9e-5, 0 and -1000 leave 850 as it is.
TEST(PropertyCards, DividesOnlyByADivisorAbove1em4) {
  struct Case {
    double divisor;
    const char* card;
  };
  const Case cases[] = {
      {0, "313  0.85000E+03 \n"},      {1000, "313  0.85000E+00 \n"},
      {1e-4, "313  0.85000E+07 \n"},  // the single-precision 1e-4 lies just below it
      {9.9e-5, "313  0.85000E+03 \n"}, {-1000, "313  0.85000E+03 \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "divisor " << c.divisor);
    EXPECT_EQ(write_cards({850.0}, {1}, 0, "LIQUID", "MASS", "313 ", c.divisor, 'E').file, c.card);
  }
}

// Kept numbers are positions in the profile: 2, 6, 8 and 12 pick 0.5, 850.0, 7.25 and 1e-5, and
// the skipped points leave no empty fields.
TEST(PropertyCards, WritesTheKeptPointsInTheirOrder) {
  const Written w = write_cards(kValues, {2, 6, 8, 12}, 0, "", "", "321 ", 0, 'G');
  EXPECT_EQ(w.file, "321  0.5000      850.0      7.250     0.1000E-04 \n");
}

// Point 3 is the missing one. Keeping 1, 2 and 4 stays silent even for LIQUID, because the gap is
// not among the points written.
TEST(PropertyCards, ReportsMissingValuesOfLiquidProfilesOnly) {
  struct Case {
    const char* phase;
    std::vector<std::int64_t> kept;
    const char* console;
  };
  const Case cases[] = {
      {"LIQUID", {1, 2, 3}, " Card 312  has missing values\n"},
      {"LIQUID", {1, 2, 4}, ""},
      {"VAPOR", {1, 2, 3}, ""},
      {"TOTAL", {1, 2, 3}, ""},
      {"", {1, 2, 3}, ""},  // temperatures
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << testing::PrintToString(c.kept));
    const Written w = write_cards(kValues, c.kept, 0, c.phase, "MASS", "312 ", 0, 'G');
    EXPECT_EQ(w.console, c.console);
    EXPECT_EQ(w.flag, 0);
    EXPECT_NE(w.file.find("312  "), std::string::npos);
  }
}

// The status of 1 alone decides: kValues holds usable numbers, yet none reaches the file. The
// continuation code appears from seven kept points on, just as it does for a card with values.
TEST(PropertyCards, APropertyNotFoundLeavesItsBareCardCodes) {
  struct Case {
    const char* what;
    const char* code;
    const char* name;
    const char* phase;
    const char* basis;
    std::int64_t kept;
    const char* file;
    const char* console;
  };
  const Case cases[] = {
      {"twelve points: both codes", "312 ", "RHOMX", "LIQUID", "MASS", 12, "312 \n312A\n",
       " Unable to find property name=RHOMX phase=LIQUID basis=MASS\n"},
      {"six points: the main code only", "312 ", "RHOMX", "LIQUID", "MASS", 6, "312 \n",
       " Unable to find property name=RHOMX phase=LIQUID basis=MASS\n"},
      {"seven points", "335 ", "KMX", "VAPOR", "", 7, "335 \n335A\n",
       " Unable to find property name=KMX phase=VAPOR\n"},
      {"blank phase shows as one blank", "316 ", "SIGMAMX", "", "", 3, "316 \n",
       " Unable to find property name=SIGMAMX phase= \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Written w =
        write_cards(kValues, first_points(c.kept), 1, c.phase, c.basis, c.code, 0, 'G', {}, c.name);
    EXPECT_EQ(w.file, c.file);
    EXPECT_EQ(w.console, c.console);
    EXPECT_EQ(w.flag, -1);
  }
}

// Four raw points shrink to three usable ones, so kept point 3 reads 40, which was the value of
// point 4.
TEST(PropertyCards, DropsSuppressedErrorPointsBeforeReadingTheKeptPoints) {
  // Statuses 0 0 1 0 and the mark on point 3: the values of points 1, 2 and 4
  // move to positions 1 to 3.
  SFT_HIPROP.PTSTAT[2] = 1;
  SFT_HIPROP.ERRMARK[2] = -1;
  test_support::ScriptedConsole session;
  InterfaceFile file;
  std::vector<double> values = {10, 20, 30, 40};
  std::int64_t flag = 0;
  const std::vector<std::int64_t> kept = {1, 2, 3};
  const ChosenCurve curve{"", "", "", 0, 4, 1};
  WritePropertyCards(session.console, file, 3, kept, values, true, "RHOMX", "LIQUID", "MASS", true,
                     flag, curve, "312 ", 0, 'G');
  // These records are shared by the whole program, so the marks are cleared for the tests that
  // follow.
  SFT_HIPROP.PTSTAT[2] = 0;
  SFT_HIPROP.ERRMARK[2] = 0;
  EXPECT_EQ(file.pending(), "312   10.00      20.00      40.00     \n");
  EXPECT_EQ(session.transcript(), "");
}

// Profiles of one curve with two liquid phases (RHOMX LIQUID missing at every
// point beside LIQUID1 and LIQUID2, KMX with LIQUID1 only, MUMX with LIQUID2
// only, SIGMAMX with an empty LIQUID1 only, CPMX with LIQUID1 and LIQUID2 but
// without a LIQUID profile).
class TwoLiquidPhases : public testing::Test {
 protected:
  // The summary is opened once for the suite and must stay open until its last test, because
  // liquid_card fetches from it each time.
  static void SetUpTestSuite() {
    test_support::OpenSummary(CURVEX_TEST_DIR "/testdata/two_liquids.sum");
  }
  static void TearDownTestSuite() { TKCLOS(kSummaryChannel); }

  // Fetches the LIQUID profile as the profile section does, then writes its card.
  static Written liquid_card(const char* name, const char* basis, const std::string& answers = "") {
    const ChosenCurve curve{"E-201", "", "HCURVE", 1};
    // Starting at -1.0, which no expected card contains, makes a fetch that leaves values
    // untouched show up in the card.
    std::vector<double> values(4, -1.0);
    Text<12> unused;
    Text<16> label;
    std::int64_t status = -1;
    TKHCPR(curve.block_id, curve.column_id, curve.curve_kind, curve.curve_id, 4, name, "", "LIQUID",
           "", "", basis, values, unused, label, status);
    // Point 3 is left out, so the expected cards show the values of points 1, 2 and 4.
    return write_cards(values, {1, 2, 4}, status, "LIQUID", basis, "312 ", 0, 'G', curve, name,
                       answers);
  }
};

const std::string kQuestion =
    "  \n"
    "  Two liquid phases are available for property RHOMX       \n"
    "  Do you wish to write LIQUID phase 1 or 2 ? (1/2) > ";

// KMX and MUMX cover either phase being the one with values; the empty console text shows that no
// question was asked.
TEST_F(TwoLiquidPhases, TakesTheOnlyLiquidPhaseThatHasValuesWithoutAQuestion) {
  struct Case {
    const char* name;
    const char* basis;
    const char* file;
  };
  const Case cases[] = {
      {"KMX", "", "312  0.1100     0.1200     0.1400     \n"},   // LIQUID1 only
      {"MUMX", "", "312  0.2100E-03 0.2200E-03 0.2400E-03 \n"},  // LIQUID2 only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Written w = liquid_card(c.name, c.basis);
    EXPECT_EQ(w.file, c.file);
    EXPECT_EQ(w.console, "");
    EXPECT_EQ(w.flag, 0);
  }
}

// In the last case 3, a blank line and EXIT are each refused, so the question is shown four times
// before 2 is taken.
TEST_F(TwoLiquidPhases, AsksWhichPhaseWhenBothHaveValues) {
  struct Case {
    const char* answers;
    int questions;
    const char* file;
  };
  const Case cases[] = {
      {"1\n", 1, "312   801.0      802.0      804.0     \n"},
      {"2\n", 1, "312   901.0      902.0      904.0     \n"},
      {"3\n\nEXIT\n2\n", 4, "312   901.0      902.0      904.0     \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    const Written w = liquid_card("RHOMX", "MASS", c.answers);
    EXPECT_EQ(w.file, c.file);
    std::string questions;
    for (int i = 0; i < c.questions; ++i) questions += kQuestion;
    EXPECT_EQ(w.console, questions);
    EXPECT_EQ(w.flag, 0);
  }
}

// CPMX has both other liquid phases, yet they are not tried: the choice between phases begins only
// when the LIQUID profile itself was delivered. For SIGMAMX, a LIQUID1 that exists without values
// does not count as a phase to write.
TEST_F(TwoLiquidPhases, WithoutAUsableLiquidPhaseThePropertyIsNotFound) {
  struct Case {
    const char* what;
    const char* name;
    const char* basis;
    const char* console;
  };
  const Case cases[] = {
      {"LIQUID1 empty, no LIQUID2", "SIGMAMX", "",
       " Unable to find property name=SIGMAMX phase=LIQUID\n"},
      {"no LIQUID profile at all", "CPMX", "MASS",
       " Unable to find property name=CPMX phase=LIQUID basis=MASS\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Written w = liquid_card(c.name, c.basis);
    EXPECT_EQ(w.file, "312 \n");
    EXPECT_EQ(w.console, c.console);
    EXPECT_EQ(w.flag, -1);
  }
}

}  // namespace
}  // namespace curvex

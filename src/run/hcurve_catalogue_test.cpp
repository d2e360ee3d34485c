/*
 * Drives SelectHcurve with scripted answers against a summary file and compares the console
 * transcript, mostly character by character. The expected text is put together from the string
 * constants at the top, so a change in a layout shows up in many tests at once. The fixture opens
 * the plant file and resets the shared records before each test; Select runs one dialogue and
 * returns outcome, curve and transcript, after which tests also look into SFT_HIPROP. A second
 * fixture writes its own summary files for curves and lists too large to keep.
 */
#include "run/hcurve_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "curves/shared_records.h"
#include "run/run_record.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

// Interface kinds as the driver numbers them.
constexpr std::int64_t kQelsKind = kQels;
constexpr std::int64_t kDraxKind = kDrax;

// Block names, curve numbers and values expected below all come from this file; changing it means
// changing the rows here.
const std::string kPlant = CURVEX_SOURCE_DIR "/tests/sessions/fixtures/dialogue-plant.sum";

// The fixed lines of the catalogue and the point view.
const std::string kBlank = "  \n";
const std::string kBorder =
    " +----------------------------------------------------------------------------+\n";
// Holds the SI unit row, so it fits only runs with display unit set 1; the test of the unit rows
// spells out its own table top.
const std::string kTableTop =
    kBlank + kBorder +
    " |Number| Side | Type |    Pressure range    |   Temp. range    | Vfrac range |\n"
    " |      |      |      |       (N/SQM)        |       (K)        |             |\n"
    " +------+------+------+----------------------+------------------+-------------+\n";
const std::string kNumberPrompt =
    kBlank + " Please select an Hcurve from the list by entering its number. > ";
const std::string kViewPrompt =
    kBlank + " Do you wish to view data points for this curve? (Y/N) > ";
// Unlike the other questions, this long one has its prompt mark on a line of its own.
const std::string kSuppressPrompt =
    kBlank +
    " Do you want data for the points with calculation errors to be suppressed? (Y/N)\n > ";
const std::string kWritePrompt =
    kBlank + " Do you want this Hcurve to be written to the interface file? (Y/N) > ";
const std::string kErrorsNote = kBlank + " There were calculation errors for some heat curves\n";
// Expected for any number within the block's count whose curve is not on display, whatever the
// reason it was left out.
const std::string kNotShownMessage =
    kBlank +
    " The selected Hcurve is non-isobaric and may not be used with this interface.\n"
    " Instead select one from the list displayed.\n";

// Block PREHEATER1: curve 2 slopes in pressure, curve 3 has no properties.
const std::string kPreheaterRow1 =
    " |   1  | HOT  | ---- | 0.300E+06  0.300E+06 | 420.000  380.000 | 1.000 0.200 |\n";
// The end pressures differ, so this row belongs only to the table for D-RAX.
const std::string kPreheaterRow2 =
    " |   2  | COLD | ---- | 0.300E+06  0.280E+06 | 300.000  340.000 | 0.000 0.000 |\n";
// The star marks error points. The temperature rises by 0.050 yet the side is HOT, so this row
// also covers a side that does not follow from the temperatures alone.
const std::string kPreheaterRow4 =
    " |*  4  | HOT  | REB  | 0.150E+06  0.150E+06 | 350.000  350.050 | 0.000 1.000 |\n";
const std::string kPreheaterRow5 =
    " |*  5  | COLD | ---- | 0.200E+06  0.200E+06 | 300.000  358.000 | 0.000 1.000 |\n";
const std::string kPreheaterHeading =
    kBlank + " The Hcurves for block PREHEATER1 are as follows.\n";
// Rows keep their list numbers, so 1 is followed by 4: curves 2 and 3 are hidden, not renumbered
// away.
const std::string kPreheaterIsobaric =
    kTableTop + kPreheaterRow1 + kPreheaterRow4 + kPreheaterRow5 + kBorder + kErrorsNote;
// Curve 3 is missing here too, because the lack of properties hides a curve from each interface
// kind.
const std::string kPreheaterDrax = kTableTop + kPreheaterRow1 + kPreheaterRow2 + kPreheaterRow4 +
                                   kPreheaterRow5 + kBorder + kErrorsNote;

// What one run of the dialogue left behind. The values of -7 can be told apart from anything a run
// sets, including the id 0 of a run that chose nothing.
struct Selection {
  // Stays empty when the script ran out of answers, so a comparison with any outcome then fails as
  // well.
  std::optional<CatalogueOutcome> status;
  Text<16> kind;
  std::int64_t id = -7;
  std::int64_t points = -7;
  std::string transcript;
};

// Common ground of the catalogue tests: the plant summary open on the toolkit's channel, no curves
// counted yet and a limit of 10.
class HcurveCatalogue : public ::testing::Test {
 protected:
  // The records are shared by the whole test program, so counts left by one test would otherwise
  // trip the per-side limit in the next. A limit of 10 gives 5 curves per side, out of reach
  // unless a test sets the counts.
  void SetUp() override {
    SFT_HIHEAT = {};
    SFT_HIHEAT.MAXCRV = 10;
    SFT_HIPROP.SUPPRESS = 0;
    Open(kPlant);
  }
  void TearDown() override { TKCLOS(kSummaryChannel); }

  // The unit set name, padded to four characters, decides the units of the values the toolkit
  // delivers. The display unit set passed to Select only picks the unit row, so a test that
  // changes one has to change the other.
  static void Open(const std::string& path, const char* unit_set = "SI  ") {
    test_support::OpenSummary(path, unit_set, test_support::kPropertyNumberTable,
                              test_support::kUnitTable);
  }

  // Each line of `answers` serves one question or pause, in order. The interface kind must be one
  // that FindInterface knows, since its result is dereferenced unchecked.
  static Selection Select(const std::string& block, const std::string& answers,
                          std::int64_t interface_kind = kQelsKind, const std::string& column = "",
                          std::int64_t unit_set = 1) {
    test_support::ScriptedConsole session(answers);
    Selection s;
    try {
      // Kind and ids start blank or at -7, so a field the dialogue did not set can be recognised.
      ChosenCurve curve{"", "", "", -7, -7, 0};
      s.status = SelectHcurve(session.console, Text<128>(block), Text<8>(column), unit_set,
                              *FindInterface(interface_kind), curve);
      s.kind = curve.curve_kind;
      s.id = curve.curve_id;
      s.points = curve.raw_point_count;
      // Block and column are compared as padded Text values, since that is the form in which they
      // are stored.
      if (s.status == CatalogueOutcome::kChosen) {
        EXPECT_EQ(curve.block_id.str(), Text<128>(block).str());
        EXPECT_EQ(curve.column_id.str(), Text<8>(column).str());
      }
    } catch (const EndOfConsoleInput&) {
      // Running out of answers is turned into a test failure; an exception leaving here would end
      // the test before the transcript could be compared.
      ADD_FAILURE() << "the catalogue asked for more answers than given";
    }
    // Read after the try block, so the text up to the point of failure is there for the message
    // too.
    s.transcript = session.transcript();
    return s;
  }
};

// The shortest way through: number 1, then no to viewing, which takes the curve without the write
// question.
TEST_F(HcurveCatalogue, ShowsIsobaricCurvesWithPropertiesAndTakesTheOneChosen) {
  const Selection s = Select("PREHEATER1", "1\nN\n");
  EXPECT_EQ(s.transcript, kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt + kViewPrompt);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.kind.str(), Text<16>("HCURVE").str());
  EXPECT_EQ(s.id, 1);
  // Three points, so index 2 below is the last one and 380.0 is the end temperature shown in row
  // 1.
  EXPECT_EQ(s.points, 3);
  // The chosen curve's points are left for the writer, and nothing is suppressed.
  EXPECT_EQ(SFT_HIPROP.TEMP[0], 420.0);
  EXPECT_EQ(SFT_HIPROP.TEMP[2], 380.0);
  EXPECT_EQ(SFT_HIPROP.SUPPRESS, 0);
}

// Curve 2 falls from 0.300E+06 to 0.280E+06 and is refused by the default interface; here it is
// shown and can be taken.
TEST_F(HcurveCatalogue, DraxAlsoShowsCurvesWhoseEndPressuresDiffer) {
  const Selection s = Select("PREHEATER1", "2\nN\n", kDraxKind);
  EXPECT_EQ(s.transcript, kPreheaterHeading + kPreheaterDrax + kNumberPrompt + kViewPrompt);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.id, 2);
}

// PREHEATER1 has five curves, so 0 and 6 lie just outside the range, while 2 and 3 lie inside it
// but are hidden. The two kinds of refusal have different messages.
TEST_F(HcurveCatalogue, RefusedNumbersShowTheirMessageAndTheCatalogueAgain) {
  struct Case {
    const char* answer;
    std::string after;  // what follows the first prompt, before the next prompt
  };
  // The heading is not part of what comes back: only help brings that.
  const std::string again = kPreheaterIsobaric;
  const Case cases[] = {
      {"0", kBlank + " Not a recognised heat curve number.\n" + again},
      {"6", kBlank + " Not a recognised heat curve number.\n" + again},
      {"999", kBlank + " Not a recognised heat curve number.\n" + again},
      {"2", kNotShownMessage + again},  // hidden: its end pressures differ
      {"3", kNotShownMessage + again},  // hidden: no properties
      // Not numbers: the prompt comes back without the catalogue.
      {"A", " Integer value or EXIT expected.\n"},
      {"-1", " Integer value or EXIT expected.\n"},
      {"1A", " Integer value or EXIT expected.\n"},
      {" x", " Integer value or EXIT expected.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The second, blank answer ends the dialogue, so the transcript must hold exactly two number
    // prompts with the case's text between them.
    const Selection s = Select("PREHEATER1", std::string(c.answer) + "\n\n");
    EXPECT_EQ(s.status, CatalogueOutcome::kBack);  // the blank answer that follows goes back
    EXPECT_EQ(s.transcript,
              kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt + c.after + kNumberPrompt);
  }
}

TEST_F(HcurveCatalogue, ReadsTheNumberAfterLeadingBlanksUpToTheNextBlank) {
  struct Case {
    const char* answer;
    std::int64_t id;
  };
  // Text after the first blank is ignored, so "5 x" is 5, although " x" and "1A" are refused in
  // the test above.
  const Case cases[] = {{" 5", 5}, {"  1", 1}, {"1 2", 1}, {"05", 5}, {"5 x", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Selection s = Select("PREHEATER1", std::string(c.answer) + "\nN\n");
    EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
    EXPECT_EQ(s.id, c.id);
  }
}

// The error note comes between the number and the view question and does not stop the choice. The
// kind is REBOILER, shown as REB in the table.
TEST_F(HcurveCatalogue, ACurveWithCalculationErrorsIsTakenWithANote) {
  const Selection s = Select("PREHEATER1", "4\nN\n");
  EXPECT_EQ(s.transcript, kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt + kBlank +
                              " Selected heat curve has calculation errors.\n" + kViewPrompt);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.kind.str(), Text<16>("REBOILER").str());
  EXPECT_EQ(s.id, 4);
}

// The counts are set directly in the shared record instead of choosing curves one by one. A side
// is full when its count reaches half the limit, rounded down: with 7 the share is 3, so 3 hot
// curves refuse the next.
TEST_F(HcurveCatalogue, EachSideHoldsHalfTheCurveLimit) {
  // PREHEATER1's curve 1 is hot, its curve 5 cold.
  struct Case {
    // Curve limit of the file, then the hot and cold curves already taken.
    std::int64_t curve_limit, hot, cold;
    const char* answer;
    bool refused;
    const char* side;
  };
  // Cases come in pairs at the edge: with 24 curves a side may hold 12, so 11 hot still allows
  // curve 1 and 12 cold refuses curve 5.
  const Case cases[] = {
      {6, 3, 0, "1", true, "hot"},  // the fourth hot curve of a 6-curve file
      {6, 3, 0, "5", false, ""},    // cold curves still go
      {6, 2, 3, "1", false, ""},
      {6, 2, 3, "5", true, "cold"},
      {10, 5, 0, "1", true, "hot"},  // the sixth hot curve of a 10-curve file
      {10, 4, 4, "1", false, ""},
      {24, 11, 12, "1", false, ""},
      {24, 11, 12, "5", true, "cold"},
      {7, 3, 0, "1", true, "hot"},  // an odd limit drops its remainder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.curve_limit) + " " + std::to_string(c.hot) + "/" +
                 std::to_string(c.cold) + " " + c.answer);
    SFT_HIHEAT.MAXCRV = c.curve_limit;
    SFT_HIHEAT.NHOT = c.hot;
    SFT_HIHEAT.NCOLD = c.cold;
    // A refusal leads back to the number prompt, which the blank line answers; an accepted number
    // leads to the view question, answered with N.
    const Selection s =
        Select("PREHEATER1", std::string(c.answer) + (c.refused ? "\n\n" : "\nN\n"));
    if (c.refused) {
      EXPECT_EQ(s.status, CatalogueOutcome::kBack);
      // A refused curve is not loaded, so no note on calculation errors appears even for curve 5.
      EXPECT_EQ(s.transcript, kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt + kBlank +
                                  " The maximum number of " + c.side +
                                  " side curves have already been specified.\n" +
                                  kPreheaterIsobaric + kNumberPrompt);
    } else {
      EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
      const std::string note = std::string(c.answer) == "5"  // curve 5 has error points
                                   ? kBlank + " Selected heat curve has calculation errors.\n"
                                   : "";
      EXPECT_EQ(s.transcript,
                kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt + note + kViewPrompt);
    }
  }
}

// Curve 5 has 30 points, which split into pages of 14, 15 and 1. It carries a dew point, a bubble
// point and two error points, so all three legend texts appear.
TEST_F(HcurveCatalogue, PointViewPausesBeforePoints15And30AndMarksSpecialPoints) {
  // Fourteen rows. The starred tenth row is an error point whose values are usable, so they are
  // printed.
  const std::string page1 =
      "  |  300.000 |  0.00000E+00 |  0.20000E+06  |   0.000   |\n"
      "  |  302.000 |  0.10000E+05 |  0.20000E+06  |   0.000   |\n"
      "  |B 304.000 |  0.20000E+05 |  0.20000E+06  |   0.000   |\n"
      "  |  306.000 |  0.30000E+05 |  0.20000E+06  |   0.040   |\n"
      "  |  308.000 |  0.40000E+05 |  0.20000E+06  |   0.080   |\n"
      "  |  310.000 |  0.50000E+05 |  0.20000E+06  |   0.120   |\n"
      "  |  312.000 |  0.60000E+05 |  0.20000E+06  |   0.160   |\n"
      "  |  314.000 |  0.70000E+05 |  0.20000E+06  |   0.200   |\n"
      "  |  316.000 |  0.80000E+05 |  0.20000E+06  |   0.240   |\n"
      "  |* 318.000 |  0.90000E+05 |  0.20000E+06  |   0.280   |\n"
      "  |  320.000 |  0.10000E+06 |  0.20000E+06  |   0.320   |\n"
      "  |  322.000 |  0.11000E+06 |  0.20000E+06  |   0.360   |\n"
      "  |  324.000 |  0.12000E+06 |  0.20000E+06  |   0.400   |\n"
      "  |  326.000 |  0.13000E+06 |  0.20000E+06  |   0.440   |\n";
  // Fifteen rows, points 15 to 29. Its sixth row is point 20, an error point with a value missing,
  // so the whole row is stars and no flag is printed.
  const std::string page2 =
      "  |  328.000 |  0.14000E+06 |  0.20000E+06  |   0.480   |\n"
      "  |  330.000 |  0.15000E+06 |  0.20000E+06  |   0.520   |\n"
      "  |  332.000 |  0.16000E+06 |  0.20000E+06  |   0.560   |\n"
      "  |  334.000 |  0.17000E+06 |  0.20000E+06  |   0.600   |\n"
      "  |  336.000 |  0.18000E+06 |  0.20000E+06  |   0.640   |\n"
      "  |  ******* |  *********** |  ***********  |   *****   |\n"  // vapour fraction missing
      "  |  340.000 |  0.20000E+06 |  0.20000E+06  |   0.720   |\n"
      "  |  342.000 |  0.21000E+06 |  0.20000E+06  |   0.760   |\n"
      "  |  344.000 |  0.22000E+06 |  0.20000E+06  |   0.800   |\n"
      "  |  346.000 |  0.23000E+06 |  0.20000E+06  |   0.840   |\n"
      "  |  348.000 |  0.24000E+06 |  0.20000E+06  |   0.880   |\n"
      "  |  350.000 |  0.25000E+06 |  0.20000E+06  |   0.920   |\n"
      "  |  352.000 |  0.26000E+06 |  0.20000E+06  |   0.960   |\n"
      "  |D 354.000 |  0.27000E+06 |  0.20000E+06  |   1.000   |\n"
      "  |  356.000 |  0.28000E+06 |  0.20000E+06  |   1.000   |\n";
  // Point 30 alone: the second pause comes although just one row is left.
  const std::string page3 = "  |  358.000 |  0.29000E+06 |  0.20000E+06  |   1.000   |\n";
  // A pause is a blank line, the text, and a blank line after the answer; the table heading is not
  // repeated on the new page.
  const std::string pause = kBlank + " HIT RETURN TO CONTINUE " + kBlank;
  // Each line has two leading blanks, one more than the lines of the catalogue table.
  const std::string view = kBlank +
                           "  +----------+--------------+---------------+-----------+\n"
                           "  |   TEMP   |     DUTY     |     PRES      |    VFRAC  |\n"
                           "  |   (K)    |    (WATT)    |    (N/SQM)    |           |\n"
                           "  +----------+--------------+---------------+-----------+\n" +
                           page1 + pause + page2 + pause + page3 +
                           "  +-----------------------------------------------------+\n" + kBlank +
                           "  D = Dew point. B = Bubble point. * = Calculations errors.\n";

  // EXIT and ? at a pause are plain text.
  const Selection s = Select("PREHEATER1", "5\nY\nEXIT\n?\nY\nY\n");
  // The answers after Y fall on the two pauses, then the suppress question and the write question;
  // neither EXIT nor ? has its usual effect at a pause.
  EXPECT_EQ(s.transcript, kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt + kBlank +
                              " Selected heat curve has calculation errors.\n" + kViewPrompt +
                              view + kSuppressPrompt + kWritePrompt);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.id, 5);
  EXPECT_EQ(s.points, 30);
  // The row of stars counts too: indexes 9 and 19 are the 10th and 20th points.
  EXPECT_EQ(SFT_HIPROP.NERRPT, 2);
  EXPECT_EQ(SFT_HIPROP.ERRMARK[9], -1);
  EXPECT_EQ(SFT_HIPROP.ERRMARK[19], -1);
  // The point right after an error point must stay unmarked, which would catch an index that is
  // off by one.
  EXPECT_EQ(SFT_HIPROP.ERRMARK[10], 0);
  EXPECT_EQ(SFT_HIPROP.SUPPRESS, 1);
}

// Blank, X and N go to the suppress question, which is therefore asked three times. "maybe" is too
// long for the write question and "yes" answers it.
TEST_F(HcurveCatalogue, SuppressAndWriteQuestionsAreAskedUntilAnswered) {
  // Neither a blank nor another letter answers them.
  const Selection s = Select("PREHEATER1", "4\nY\n\nX\nN\nmaybe\nyes\n");
  const std::size_t view_end = s.transcript.find(" * = Calculations errors.\n");
  ASSERT_NE(view_end, std::string::npos) << s.transcript;
  // 26 is the length of the legend text searched for, line end included, so the comparison starts
  // at the first question after the view.
  EXPECT_EQ(s.transcript.substr(view_end + 26),
            kSuppressPrompt + kSuppressPrompt + kSuppressPrompt + kWritePrompt +
                " Too many characters. Please re-enter.\n"
                " Do you want this Hcurve to be written to the interface file? (Y/N) > ");
  // The N given for suppressing must not end the choice; it only leaves SUPPRESS at 0.
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(SFT_HIPROP.SUPPRESS, 0);
}

// After the view the write question follows directly. The legend line is four blanks: one put
// before every message and one for each text that does not apply.
TEST_F(HcurveCatalogue, NoSuppressQuestionForACurveWithoutErrorPoints) {
  const Selection s = Select("B1", "1\nY\nY\n");
  // None of the three legend texts applies: each is written as one blank.
  EXPECT_TRUE(
      s.transcript.ends_with("  |  290.050 |  0.50000E+04 |  0.10000E+06  |   0.000   |\n"
                             "  +-----------------------------------------------------+\n" +
                             kBlank + "    \n" + kWritePrompt))
      << s.transcript;
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(SFT_HIPROP.NERRPT, 0);
}

// The script views curve 5 with its two pauses, says Y to suppressing and N to writing, then takes
// 4 without a view.
TEST_F(HcurveCatalogue, NoAtTheWriteQuestionShowsTheCatalogueAgain) {
  // The suppress answer given for curve 5 does not carry over to curve 4,
  // whose points were not viewed.
  const Selection s = Select("PREHEATER1", "5\nY\n\n\nY\nN\n4\nN\n");
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.id, 4);
  EXPECT_EQ(SFT_HIPROP.SUPPRESS, 0);
  // The first write question is the only one, as curve 4 is taken at the view question; what
  // follows it shows the table coming back without the heading.
  const std::size_t write_at = s.transcript.find(kWritePrompt);
  ASSERT_NE(write_at, std::string::npos);
  EXPECT_EQ(s.transcript.substr(write_at + kWritePrompt.size()),
            kPreheaterIsobaric + kNumberPrompt + kBlank +
                " Selected heat curve has calculation errors.\n" + kViewPrompt);
}

TEST_F(HcurveCatalogue, ExitAtAnyQuestionEndsTheSelection) {
  // One script for each place: the number prompt twice, in upper and lower case, then the view
  // question, the suppress question after two unaccepted blanks, and the write question of a curve
  // without errors.
  const char* cases[] = {"EXIT\n", "quit\n", "4\nexit\n", "4\nY\n\n\nQUIT\n", "1\nY\nEXIT\n"};
  for (const char* answers : cases) {
    SCOPED_TRACE(answers);
    EXPECT_EQ(Select("PREHEATER1", answers).status, CatalogueOutcome::kExit);
  }
}

// The id is 0 and not the -7 it started with, because the selection clears it before asking.
TEST_F(HcurveCatalogue, ABlankAnswerGoesBack) {
  const Selection s = Select("PREHEATER1", "\n");
  EXPECT_EQ(s.status, CatalogueOutcome::kBack);
  EXPECT_EQ(s.id, 0);
  EXPECT_EQ(s.transcript, kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt);
}

// The three empty lines answer the pauses in the help text; the 1 after them goes to the number
// prompt that comes back.
TEST_F(HcurveCatalogue, HelpShowsTheHeadingAndCatalogueAgain) {
  // The help text pauses three times.
  const Selection s = Select("PREHEATER1", "?\n\n\n\n1\nN\n");
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_TRUE(
      s.transcript.ends_with(kPreheaterHeading + kPreheaterIsobaric + kNumberPrompt + kViewPrompt))
      << s.transcript;
  // The first heading stands at the very start, so the one matched at the end is a second copy.
  EXPECT_EQ(s.transcript.find(kPreheaterHeading), 0u);
}

TEST_F(HcurveCatalogue, BlocksWithNothingToChooseGoBack) {
  struct Case {
    const char* block;
    std::int64_t interface_kind;
    std::string transcript;
  };
  // Both curves of SLOPED slope, and the pressure test comes first, so the missing properties of
  // one do not change the message. A block without Hcurves gets no table at all.
  const Case cases[] = {
      {"SLOPED", kQelsKind,
       kBlank + " The Hcurves for block SLOPED are as follows.\n" + kTableTop + kBorder + kBlank +
           " ** None of the Hcurves for this block are isobaric. **\n" + kBlank},
      {"BARE", kQelsKind,
       kBlank + " The Hcurves for block BARE are as follows.\n" + kTableTop + kBorder + kBlank +
           " No PROP-SETs were specified for any of the heat curves\n"},
      {"BARE", kDraxKind,
       kBlank + " The Hcurves for block BARE are as follows.\n" + kTableTop + kBorder + kBlank +
           " No PROP-SETs were specified for any of the heat curves\n"},
      {"MIX-7", kQelsKind, kBlank + " There are no Hcurves for this block.\n"},
      {"NO-SUCH-BLOCK", kQelsKind, kBlank + " There are no Hcurves for this block.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.block) + " " + std::to_string(c.interface_kind));
    // No answers are given, so any question asked would fail the test.
    const Selection s = Select(c.block, "", c.interface_kind);
    EXPECT_EQ(s.status, CatalogueOutcome::kBack);
    EXPECT_EQ(s.transcript, c.transcript);
  }
}

TEST_F(HcurveCatalogue, DraxShowsASlopedCurveThatOthersHide) {
  // SLOPED's curve 2 slopes too but has no properties: hidden for D-RAX as well.
  const Selection s = Select("SLOPED", "1\nN\n", kDraxKind);
  EXPECT_EQ(
      s.transcript,
      kBlank + " The Hcurves for block SLOPED are as follows.\n" + kTableTop +
          " |   1  | HOT  | ---- | 0.400E+06  0.390E+06 | 400.000  380.000 | 1.000 1.000 |\n" +
          kBorder + kNumberPrompt + kViewPrompt);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
}

// The number typed is the list number, not the curve id: 3 is the reboiler curve, whose id is 2.
// Curves of other places in the block are refused like hidden ones, each time with the column's
// own table again.
TEST_F(HcurveCatalogue, AColumnShowsOnlyItsOwnCurvesUnderTheirListNumbers) {
  const std::string heading =
      kBlank + " The Hcurves for block COLUMN-A COL1 are as follows.\n" + kTableTop +
      " |   2  | HOT  | COND | 0.120E+06  0.120E+06 | 350.000  340.000 | 1.000 0.000 |\n"
      " |   3  | COLD | REB  | 0.130E+06  0.130E+06 | 400.000  405.000 | 0.000 1.000 |\n" +
      kBorder;
  // 4 is the stripper's curve, 1 the curve without a column: not to be chosen here.
  const Selection s = Select("COLUMN-A", "4\n1\n3\nN\n", kQelsKind, "COL1");
  EXPECT_EQ(
      s.transcript,
      heading + kNumberPrompt + kNotShownMessage + kTableTop +
          " |   2  | HOT  | COND | 0.120E+06  0.120E+06 | 350.000  340.000 | 1.000 0.000 |\n"
          " |   3  | COLD | REB  | 0.130E+06  0.130E+06 | 400.000  405.000 | 0.000 1.000 |\n" +
          kBorder + kNumberPrompt + kNotShownMessage + kTableTop +
          " |   2  | HOT  | COND | 0.120E+06  0.120E+06 | 350.000  340.000 | 1.000 0.000 |\n"
          " |   3  | COLD | REB  | 0.130E+06  0.130E+06 | 400.000  405.000 | 0.000 1.000 |\n" +
          kBorder + kNumberPrompt + kViewPrompt);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.kind.str(), Text<16>("REBOILER").str());
  EXPECT_EQ(s.id, 2);
}

// The same curve in three unit sets: 290 K becomes 62.330 F and 0.100E+06 N/SQM becomes 0.145E+02
// PSI or 0.987E+00 ATM.
TEST_F(HcurveCatalogue, TheUnitRowsFollowTheDisplayUnitSet) {
  struct Case {
    const char* unit_set_name;
    std::int64_t unit_set;
    std::string units_row;
    std::string curve_row;
  };
  const Case cases[] = {
      {"SI  ", 1,
       " |      |      |      |       (N/SQM)        |       (K)        |             |\n",
       " |   1  | COLD | ---- | 0.100E+06  0.100E+06 | 290.000  290.050 | 0.000 0.000 |\n"},
      {"ENG ", 2,
       " |      |      |      |       (PSI)          |       (F)        |             |\n",
       " |   1  | COLD | ---- | 0.145E+02  0.145E+02 |  62.330   62.420 | 0.000 0.000 |\n"},
      {"MET ", 3,
       " |      |      |      |       (ATM)          |       (K)        |             |\n",
       " |   1  | COLD | ---- | 0.987E+00  0.987E+00 | 290.000  290.050 | 0.000 0.000 |\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit_set_name);
    // SetUp has the file open in SI already, so it is closed before being opened again under the
    // other unit set name.
    TKCLOS(kSummaryChannel);
    Open(kPlant, c.unit_set_name);
    const Selection s = Select("B1", "\n", kQelsKind, "", c.unit_set);
    EXPECT_EQ(
        s.transcript,
        kBlank + " The Hcurves for block B1 are as follows.\n" + kBlank + kBorder +
            " |Number| Side | Type |    Pressure range    |   Temp. range    | Vfrac range |\n" +
            c.units_row +
            " +------+------+------+----------------------+------------------+-------------+\n" +
            c.curve_row + kBorder + kNumberPrompt);
  }
}

// Curve 1 of B1 is short and without error points, so a Y to view and a Y to write finish the
// dialogue without a pause.
TEST_F(HcurveCatalogue, PointViewUnitRowsFollowTheDisplayUnitSet) {
  struct Case {
    const char* unit_set_name;
    std::int64_t unit_set;
    const char* units_row;
  };
  const Case cases[] = {
      {"SI  ", 1, "  |   (K)    |    (WATT)    |    (N/SQM)    |           |\n"},
      {"ENG ", 2, "  |   (F)    |   (BTU/HR)   |     (PSI)     |           |\n"},
      {"MET ", 3, "  |   (K)    |   (CAL/SEC)  |     (ATM)     |           |\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit_set_name);
    TKCLOS(kSummaryChannel);
    Open(kPlant, c.unit_set_name);
    const Selection s = Select("B1", "1\nY\nY\n", kQelsKind, "", c.unit_set);
    EXPECT_NE(s.transcript.find("  |   TEMP   |     DUTY     |     PRES      |    VFRAC  |\n" +
                                std::string(c.units_row) +
                                "  +----------+--------------+---------------+-----------+\n"),
              std::string::npos)
        << s.transcript;
  }
}

// Summary files too large to keep as fixtures are written for the test.
class GeneratedSummary : public HcurveCatalogue {
 protected:
  // Replaces the base SetUp, so no summary is open yet; a test has to call Write before Select.
  void SetUp() override {
    SFT_HIHEAT = {};
    SFT_HIHEAT.MAXCRV = 10;
  }
  void TearDown() override { TKCLOS(kSummaryChannel); }
  void Write(const std::string& blocks) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Open reads it.
    std::ofstream(scratch_.path()) << test_support::SummaryWithBlocks(blocks, R"("run": {}, )");
    Open(scratch_.path());
  }
  // Builds the JSON of one curve with temperatures 300, 301 and so on and duties 0, 10, 20. Only
  // the first pressure can be chosen: 100000.0 makes the curve isobaric, any other value makes it
  // slope.
  static std::string Curve(int id, int points, double first_pressure) {
    std::string t, p, v, d;
    for (int k = 0; k < points; ++k) {
      const char* comma = k == 0 ? "" : ",";
      t += comma + std::to_string(300 + k);
      p += comma + std::to_string(k == 0 ? first_pressure : 100000.0);
      // The string is needed because two character pointers cannot be added; the other lines get
      // one from to_string.
      v += std::string(comma) + "0";
      d += comma + std::to_string(k * 10);
    }
    // The list of zeros serves twice, as vapour fractions and as the property values, so the
    // property has one value per point.
    return R"({"id": )" + std::to_string(id) + R"(, "points": {"temperature": [)" + t +
           R"(], "pressure": [)" + p + R"(], "vfrac": [)" + v + R"(], "duty": [)" + d +
           R"(]}, "properties": [{"name": "MWMX", "phase": "TOTAL", "values": [)" + v + "]}]}";
  }
  // Destroyed with the fixture, after TearDown has closed the channel that reads from it.
  test_support::ScratchFile scratch_{"curvex-catalogue", ".sum"};
};

// Tests both sides of the limit: 1001 points are left out with a message, 1000 are shown. The last
// temperature is 300 + 999 = 1299, which fills its column completely. Number 1 exists but is not
// on display, so it is refused and the message appears again with the table.
TEST_F(GeneratedSummary, ACurveOfMoreThan1000PointsIsNeverShown) {
  Write(R"({"id": "BIG", "model": "HXCHG", "hcurves": [)" + Curve(1, 1001, 100000.0) + "," +
        Curve(2, 1000, 100000.0) + "]}");
  const Selection s = Select("BIG", "1\n2\nN\n");
  const std::string table =
      kTableTop + kBlank + " Heat curve exceeds         1000 points.\n" +
      " |   2  | COLD | ---- | 0.100E+06  0.100E+06 | 300.000 1299.000 | 0.000 0.000 |\n" + kBorder;
  EXPECT_EQ(s.transcript, kBlank + " The Hcurves for block BIG are as follows.\n" + table +
                              kNumberPrompt + kNotShownMessage + table + kNumberPrompt +
                              kViewPrompt);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.id, 2);
  EXPECT_EQ(s.points, 1000);
}

// Goes past 100 curves, so a list of fixed size would show; the row numbers then take all three
// places of their field.
TEST_F(GeneratedSummary, TheCatalogueShowsEveryCurveOfABlock) {
  std::string curves;
  for (int id = 1; id <= 120; ++id) curves += (id == 1 ? "" : ",") + Curve(id, 2, 100000.0);
  Write(R"({"id": "MANY", "model": "HXCHG", "hcurves": [)" + curves + "]}");
  const Selection s = Select("MANY", "120\nN\n");
  // Checks that the rows run on past 100, one directly after the other, before the last one is
  // looked for and chosen.
  EXPECT_NE(s.transcript.find(
                " | 101  | COLD | ---- | 0.100E+06  0.100E+06 | 300.000  301.000 | 0.000 0.000 |\n"
                " | 102  |"),
            std::string::npos);
  EXPECT_NE(s.transcript.find(" | 120  | COLD |"), std::string::npos);
  EXPECT_EQ(s.status, CatalogueOutcome::kChosen);
  EXPECT_EQ(s.id, 120);
}

}  // namespace
}  // namespace curvex

// The D-RAX writer over a small summary file of its own: whole interface files
// and the writer's console lines, compared byte for byte.
#include "writers/drax/drax_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/shared_records.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

using test_support::Lines;

// Fills with blanks on the right, as the A76 heading records and the A20 name record are that wide
// whatever was typed. A longer text would be cut to the width, so an expected value must fit it.
std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The first `count` lines of a text.
std::string Head(const std::string& text, std::size_t count) {
  // end stands just behind the last newline taken, so the part returned keeps its final newline.
  // For "a\nb\n" and a count of 1, the newline is found at 1, end becomes 2 and the result is
  // "a\n".
  std::size_t end = 0;
  for (std::size_t line = 0; line < count && end != std::string::npos; ++line) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  // A text with fewer lines than asked for drives end to npos and comes back whole, so a file that
  // is too short shows up as a difference in the comparison and not as an exception.
  return end == std::string::npos ? text : text.substr(0, end);
}

// The unit table the driver hands the toolkit before a D-RAX curve is written.
test_support::UnitEntries DraxUnits(std::int64_t unit_set) {
  // Each set names just some quantities, and set 3 has no case of its own but falls to the
  // default. UnitSetName sends the same numbers to MET, so the two must be changed together.
  switch (unit_set) {
    case 1:
      return {{"TEMPERATURE", "C"},
              {"PRESSURE", "BAR"},
              {"MASS-HEAT-CA", "KJ/KG-K"},
              {"VISCOSITY", "MN-SEC/SQM"}};
    case 2:
      return {{"SURFACE-TENS", "LBF/FT"}};
    default:
      return {{"TEMPERATURE", "C"},
              {"PRESSURE", "KG/SQCM"},
              {"ENTHALPY-FLO", "KCAL/HR"},
              {"MASS-DENSITY", "KG/CUM"}};
  }
}

// The names are filled to four characters with a blank. Any number other than 1 and 2 counts as
// MET, as in DraxUnits.
const char* UnitSetName(std::int64_t unit_set) {
  return unit_set == 1 ? "SI  " : unit_set == 2 ? "ENG " : "MET ";
}

// A test calls OpenSummary, Choose, Write and FileText in that order, as each leaves members the
// next one reads. Part of the state is not in the fixture at all: the writer reads and changes the
// global records SFT_HIHEAT and SFT_HIPROP, so they have to be set before each curve.
class DraxWriterTest : public ::testing::Test {
 protected:
  // The two records are global and outlive a test, so they are set afresh here; otherwise the
  // curve counts and error marks of one test would reach the next.
  void SetUp() override {
    ASSERT_TRUE(scratch_.made());
    path_ = scratch_.file("case.dri");
    ASSERT_EQ(file_.open(path_), 0);
    // The curve counts start at zero and the new file flag is set. The writer looks at the lowest
    // bit of NEWFILE, which is on in -1. A test that wants no opening records clears the flag
    // itself before it calls Write.
    SFT_HIHEAT = SftHiheat{0, 0, 13, 6, -1};
    SFT_HIPROP = SftHiprop{};
  }
  // The summary channel belongs to the toolkit and not to the fixture, so it has to be closed by
  // hand. The interface file may already have been closed by FileText, and the result of closing
  // it is not looked at here.
  void TearDown() override {
    file_.close();
    TKCLOS(kSummaryChannel);
  }

  // Opens the summary file in the given unit set, as start-up and the file set-up do.
  void OpenSummary(std::int64_t unit_set) {
    // The set is kept because Choose picks its unit table by it and Write hands it to the writer
    // as the output unit set.
    unit_set_ = unit_set;
    // A test may open the summary more than once, as the limit test does for each of its cases, so
    // the channel is released before it is used again.
    TKCLOS(kSummaryChannel);
    ASSERT_NO_FATAL_FAILURE(test_support::OpenSummary(
        std::string(CURVEX_TEST_DIR) + "/testdata/drax_writer.sum", UnitSetName(unit_set)));
  }

  // Chooses a curve as the catalogue leaves it, marking the error points the
  // point view showed, then switches the toolkit to the output units.
  void Choose(const char* block, std::int64_t curve_id, bool suppress_errors = false) {
    // Block and curve number are kept as members because Write builds its ChosenCurve from them,
    // after this method has returned.
    block_ = block;
    curve_id_ = curve_id;
    // The load also supplies the raw point count, which is zero until then. The loop below runs
    // over that count, so it can't come before the load.
    ASSERT_EQ(test_support::LoadChosenCurve(block_, column_, kind_, curve_id_, raw_points_), 0)
        << block;
    // The count starts again for each curve, as one test may choose several in turn and the record
    // is reset only in SetUp.
    SFT_HIPROP.NERRPT = 0;
    for (std::int64_t i = 0; i < raw_points_; ++i) {
      // A status of 1 is what makes a point an error point here. Its mark becomes -1 and it is
      // counted; the writer later passes both the status and the mark arrays to DropErrorPoints.
      if (SFT_HIPROP.PTSTAT[i] != 1) continue;
      SFT_HIPROP.ERRMARK[i] = -1;
      ++SFT_HIPROP.NERRPT;
    }
    // The writer drops error points only when SUPPRESS is exactly 1. With 0 the marks set above
    // have no effect on the slot records.
    SFT_HIPROP.SUPPRESS = suppress_errors ? 1 : 0;
    // The table follows the unit set last given to OpenSummary, so a change of unit set needs a
    // new OpenSummary before Choose.
    ASSERT_EQ(test_support::ApplyUnits(UnitSetName(unit_set_), DraxUnits(unit_set_)), 0);
  }

  // Runs the writer with the typed answers and returns its console lines; the
  // driver then clears the new file flag.
  std::string Write(const std::string& answers) {
    // The answers are the lines a user would type, in the order of the questions, with an empty
    // line for a bare RETURN. They don't appear in the transcript, so in the expected texts one
    // prompt runs straight into whatever is printed next.
    test_support::ScriptedConsole session(answers);
    try {
      // file_ stays open from one call to the next, so a second Write adds its curve behind the
      // first, just as the program appends one Hcurve per call.
      WriteDraxCurve(session.console, file_,
                     ChosenCurve{block_, column_, kind_, curve_id_, raw_points_, unit_set_});
    } catch (const EndOfConsoleInput&) {
      // Running out of answers is reported as a failure with the transcript so far, which shows
      // the question that was not foreseen. The transcript is still returned, so the comparison in
      // the test runs as well.
      ADD_FAILURE() << "the writer asked more than was answered; console:\n"
                    << session.transcript();
    }
    // With the flag cleared, the next Write in the same file gives no KORVENXX, BRAVIKON, heading
    // or XMEASURE records. A test that wants them again has to set the flag first.
    SFT_HIHEAT.NEWFILE = 0;
    return session.transcript();
  }

  std::string FileText() {
    // The file has to be committed and closed before it is read back by its path. These are EXPECT
    // checks because the ASSERT macros return without a value and can't be used in a function that
    // returns a string. Afterwards file_ is closed, so a further Write needs it opened again.
    EXPECT_TRUE(file_.commit());
    EXPECT_TRUE(file_.close());
    return test_support::ReadFile(path_);
  }

  // Declared before file_, so it is destroyed after it: members go in reverse order, and the
  // scratch object outlives the file made in its directory.
  test_support::ScratchDir scratch_{"curvex-drax"};
  std::string path_;
  InterfaceFile file_;
  std::int64_t unit_set_ = 1;
  Text<128> block_;
  Text<8> column_;
  // The curve kind goes into both the load and the ChosenCurve. No test assigns another one.
  Text<16> kind_ = "HCURVE";
  std::int64_t curve_id_ = 1;
  // Counts all points of the chosen curve, error points included. The writer receives it as the
  // raw point count, as distinct from the usable count it works out itself.
  std::int64_t raw_points_ = 0;
};

// Console lines carry one leading blank more than the text the writer passes, and a blank line
// shows up as two blanks. The invitation is the three intro lines between two such blank lines.
const std::string kHeadingInvitation = Lines({
    "  ",
    " You may provide an optional heading for the problem.",
    " This may up to five lines of up to 75 characters per line.",
    " A blank line terminates the heading.",
    "  ",
});
// The writer's prompt text with the console's leading blank and the closing " > ". No newline
// follows, since the typed answer is not part of the transcript.
const std::string kHotName = " Enter the hot fluid name. 19 characters maximum. > ";
const std::string kColdName = " Enter the cold fluid name. 19 characters maximum. > ";
// The writer passes this message in two parts which the console joins. The second part ends in a
// blank, hence the one before the newline.
const std::string kTwoPhases =
    " This Hcurve has two phases, but a temperature difference of less than 6 deg C. \n";
const std::string kComplexQuestion = " Do you want the application to be complex? (Y/N) > ";
// Written once at the very end of a curve, however many properties were missing, so it is expected
// after the single "Unable to find" lines. A curve with all its properties, such as E-101, ends
// without it.
const std::string kClosing = Lines({
    "  ",
    " Some properties could not be obtained from the summary file.",
    " Please check the definition of the Hcurve property set.",
});

// Two curves go into one file, so this covers both the records written once per file and those
// written per curve. It also takes the simple two-phase path after a refused answer.
TEST_F(DraxWriterTest, LiquidCurveOpensTheFileAndASimpleTwoPhaseCurveFollows) {
  OpenSummary(1);
  Choose("E-101", 1);
  // The empty third line ends the heading after two lines, and WATER answers the name. The blanks
  // after " 3 > " are the blank line the name question prints first: " 3 > " followed by "  " and
  // a newline.
  EXPECT_EQ(Write("PLANT A\nCASE 2\n\nWATER\n"),
            kHeadingInvitation + " 1 >  2 >  3 >   \n" + kColdName);
  EXPECT_EQ(SFT_HIHEAT.NCOLD, 1);

  Choose("E-103", 1);
  // The change from 107 to 102 is 5, not above the limit of 6, so the complex question is asked.
  // MAY starts with neither N nor Y and is refused, the empty line answers the pause, and N then
  // gives type 3. The 16 and 26 blanks of the error box appear as 17 and 27 because of the
  // console's leading blank.
  EXPECT_EQ(Write("CONDENSATE\nMAY\n\nN\n"),
            "  \n" + kHotName + "  \n" + kTwoPhases + kComplexQuestion + std::string(17, ' ') +
                "\n *** INCORRECT VALUE ENTERED\n" + std::string(27, ' ') +
                "\n HIT RETURN TO CONTINUE   \n" + kTwoPhases + kComplexQuestion +
                Lines({" Unable to find property name=RHOMX phase=LIQUID basis=MASS",
                       " Unable to find property name=SIGMAMX phase=LIQUID"}) +
                kClosing);
  // The counts run on over the curves of a file: the hot curve adds to NHOT and leaves NCOLD at
  // the 1 of the first curve.
  EXPECT_EQ(SFT_HIHEAT.NHOT, 1);
  EXPECT_EQ(SFT_HIHEAT.NCOLD, 1);

  // Unit set 1 is written as XMEASURE=2. Values fill twelve columns, which is why a blank follows
  // the equals sign. The liquid density and surface tension reported as not found for the second
  // curve simply have no records here.
  EXPECT_EQ(FileText(), Lines({
                            "KORVENXX=1",
                            "BRAVIKON=1",
                            "HEADINGA=",
                            Pad("PLANT A", 76),
                            "HEADINGB=",
                            Pad("CASE 2", 76),
                            "NAFLCSXX=",
                            Pad("WATER", 20),
                            "TYAPCSXX=1",
                            "XMEASURE=2",
                            "FRFLCSXX= 2.500000000",
                            "TEFLCSIN= 27.00000000",
                            "TEFLCSOU= 57.00000000",
                            "OPFLCSIN= 5.000000000",
                            "TERECSXX= 27.00000000",
                            "TERECSYY= 57.00000000",
                            "DEFLCSXX= 990.0000000",
                            "DEFLCSYY= 985.0000000",
                            "VIFLCSXX= 0.800000000",
                            "VIFLCSYY= 0.500000000",
                            "SHFLCSXX= 4.180000000",
                            "SHFLCSYY= 4.186000000",
                            "TCFLCSXX= 0.600000000",
                            "TCFLCSYY= 0.630000000",
                            // The second curve: no file records, no XMEASURE.
                            "NAFLHSXX=",
                            Pad("CONDENSATE", 20),
                            "TYAPHSXX=3",
                            "FRVAHSIN= 0.000000000",
                            "FRVAHSOU= 0.000000000",
                            "FRLIHSIN= 0.000000000",
                            "FRLIHSOU= 2.000000000",
                            "TEFLHSIN= 107.0000000",
                            "TEFLHSOU= 102.0000000",
                            "TEFLHSDP= 106.0000000",
                            "TEFLHSBP= 103.0000000",
                            "OPFLHSIN= 3.000000000",
                            "TEREHSXX= 107.0000000",
                            "TEREHSYY= 102.0000000",
                            "DEVAHSXX= 5.000000000",
                            "DEVAHSYY= 5.300000000",
                            "VIVAHSXX= 0.011000000",
                            "VIVAHSYY= 0.014000000",
                            "SHVAHSXX= 2.000000000",
                            "SHVAHSYY= 2.030000000",
                            "TCVAHSXX= 0.020000000",
                            "TCVAHSYY= 0.023000000",
                            "VILIHSXX= 0.300000000",
                            "VILIHSYY= 0.330000000",
                            "SHLIHSXX= 4.010000000",
                            "SHLIHSYY= 4.040000000",
                            "TCLIHSXX= 0.100000000",
                            "TCLIHSYY= 0.130000000",
                        }));
}

// Two empty answers skip both the heading and the fluid name, and a skipped item leaves no record
// at all. The temperature change of 72 raises no complex question, because a curve of one phase
// gets its type before the limit is looked at. Unit set 2 is written as XMEASURE=1.
TEST_F(DraxWriterTest, VapourCurveInAnEngFileWithoutHeadingOrName) {
  OpenSummary(2);
  Choose("E-102", 1);
  // The total flow is there but holds no value: told like a missing property.
  EXPECT_EQ(Write("\n\n"), kHeadingInvitation + " 1 >   \n" + kHotName +
                               Lines({" Unable to find property name=MASSFLMX phase=TOTAL"}) +
                               kClosing);
  EXPECT_EQ(SFT_HIHEAT.NHOT, 1);
  EXPECT_EQ(SFT_HIHEAT.NCOLD, 0);
  EXPECT_EQ(FileText(), Lines({
                            "KORVENXX=1",
                            "BRAVIKON=1",
                            "TYAPHSXX=2",
                            "XMEASURE=1",
                            "TEFLHSIN= 260.3300000",
                            "TEFLHSOU= 188.3300000",
                            "OPFLHSIN= 100.0000000",
                            "TEREHSXX= 260.3300000",
                            "TEREHSYY= 188.3300000",
                            "DEFLHSXX= 1.000000000",
                            "DEFLHSYY= 3.000000000",
                            "VIFLHSXX= 0.010000000",
                            "VIFLHSYY= 0.012000000",
                            "SHFLHSXX= 0.500000000",
                            "SHFLHSYY= 0.500000000",
                            "TCFLHSXX= 0.010000000",
                            "TCFLHSYY= 0.010000000",
                        }));
}

TEST_F(DraxWriterTest, ComplexHotCurveByItsTemperatureChange) {
  OpenSummary(1);
  // Without the flag the file starts at the fluid name. It is cleared here because SetUp has just
  // set it and no earlier Write has cleared it.
  SFT_HIHEAT.NEWFILE = 0;
  // The temperature falls by 2 from point to point, so point 10 is at 109, point 12 at 105. Slots
  // 10 and 11 hold these two, and point 11 at 107 falls between them. The whole fall of 26 is
  // above the limit of 6, so the curve is complex without a question.
  Choose("E-104", 1);
  // The property name is printed in its full twelve characters, so CPMX is followed by eight
  // blanks.
  const std::string two_liquids = Lines({
      "  ",
      "  Two liquid phases are available for propertyCPMX        ",
  });
  const std::string liquid_question = "  Do you wish to write LIQUID phase 1 or 2 ? (1/2) > ";
  // EXIT is no answer to the liquid phase question: it is asked again.
  EXPECT_EQ(Write("HOT OIL\nEXIT\n2\n"),
            "  \n" + kHotName + Lines({" Unable to find property name=MWMX phase=VAPOR"}) +
                two_liquids + liquid_question + two_liquids + liquid_question +
                Lines({" Unable to find property name=RHOMX phase=VAPOR basis=MASS",
                       " Unable to find property name=KMX phase=VAPOR",
                       " Unable to find property name=MUMX phase=VAPOR"}) +
                kClosing);
  // 14 points, the dew point at 2 and the bubble point at 13: the slots hold
  // points 1 to 10, 12, 13 and 14 (ten points between spread over nine slots).
  EXPECT_EQ(FileText(), Lines({
                            "NAFLHSXX=",
                            Pad("HOT OIL", 20),
                            "TYAPHSXX=4",
                            "FRVAHSIN= 3.000000000",
                            "FRVAHSOU= 0.000000000",
                            "FRLIHSIN= 0.000000000",
                            "FRLIHSOU= 3.000000000",
                            "TEFLHSIN= 127.0000000",
                            "TEFLHSOU= 101.0000000",
                            "TEFLHSDP= 125.0000000",
                            "TEFLHSBP= 103.0000000",
                            "OPFLHSIN= 8.000000000",
                            "TEFLHS01= 127.0000000",
                            "TEFLHS02= 125.0000000",
                            "TEFLHS03= 123.0000000",
                            "TEFLHS04= 121.0000000",
                            "TEFLHS05= 119.0000000",
                            "TEFLHS06= 117.0000000",
                            "TEFLHS07= 115.0000000",
                            "TEFLHS08= 113.0000000",
                            "TEFLHS09= 111.0000000",
                            "TEFLHS10= 109.0000000",
                            "TEFLHS11= 105.0000000",
                            "TEFLHS12= 103.0000000",
                            "TEFLHS13= 101.0000000",
                            // The vapour flow ends missing: no record at slot 13.
                            "FRVAHS01= 3.000000000",
                            "FRVAHS02= 3.000000000",
                            "FRVAHS03= 2.700000000",
                            "FRVAHS04= 2.400000000",
                            "FRVAHS05= 2.100000000",
                            "FRVAHS06= 1.800000000",
                            "FRVAHS07= 1.500000000",
                            "FRVAHS08= 1.200000000",
                            "FRVAHS09= 0.900000000",
                            "FRVAHS10= 0.600000000",
                            "FRVAHS11= 0.300000000",
                            "FRVAHS12= 0.000000000",
                            // Duties with their signs changed; the missing one stays missing.
                            "HECUHS01= 0.000000000",
                            "HECUHS02= 1000.000000",
                            "HECUHS03= 2000.000000",
                            "HECUHS05= 4000.000000",
                            "HECUHS06= 5000.000000",
                            "HECUHS07= 6000.000000",
                            "HECUHS08= 7000.000000",
                            "HECUHS09= 8000.000000",
                            "HECUHS10= 9000.000000",
                            "HECUHS11= 11000.00000",
                            "HECUHS12= 12000.00000",
                            "HECUHS13= 13000.00000",
                            "SHVAHS01= 2.000000000",
                            "SHVAHS02= 2.010000000",
                            "SHVAHS03= 2.020000000",
                            "SHVAHS04= 2.030000000",
                            "SHVAHS05= 2.040000000",
                            "SHVAHS06= 2.050000000",
                            "SHVAHS07= 2.060000000",
                            "SHVAHS08= 2.070000000",
                            "SHVAHS09= 2.080000000",
                            "SHVAHS10= 2.090000000",
                            "SHVAHS11= 2.110000000",
                            // Both liquid phases: the second was chosen.
                            "SHLIHS03= 2.620000000",
                            "SHLIHS04= 2.630000000",
                            "SHLIHS05= 2.640000000",
                            "SHLIHS06= 2.650000000",
                            "SHLIHS07= 2.660000000",
                            "SHLIHS08= 2.670000000",
                            "SHLIHS09= 2.680000000",
                            "SHLIHS10= 2.690000000",
                            "SHLIHS11= 2.710000000",
                            "SHLIHS12= 2.720000000",
                            "SHLIHS13= 2.730000000",
                            // A total liquid value only at point 11, which no slot
                            // holds; only the first liquid phase: taken without a question.
                            "DELIHS03= 720.0000000",
                            "DELIHS04= 730.0000000",
                            "DELIHS05= 740.0000000",
                            "DELIHS06= 750.0000000",
                            "DELIHS07= 760.0000000",
                            "DELIHS08= 770.0000000",
                            "DELIHS09= 780.0000000",
                            "DELIHS10= 790.0000000",
                            "DELIHS11= 810.0000000",
                            "DELIHS12= 820.0000000",
                            "DELIHS13= 830.0000000",
                            // Total liquid values at some slots: written as they are.
                            "TCLIHS12= 0.110000000",
                            "TCLIHS13= 0.120000000",
                            // The first liquid phase holds no value: the second is taken.
                            "VILIHS03= 0.220000000",
                            "VILIHS04= 0.230000000",
                            "VILIHS05= 0.240000000",
                            "VILIHS06= 0.250000000",
                            "VILIHS07= 0.260000000",
                            "VILIHS08= 0.270000000",
                            "VILIHS09= 0.280000000",
                            "VILIHS10= 0.290000000",
                            "VILIHS11= 0.310000000",
                            "VILIHS12= 0.320000000",
                            "VILIHS13= 0.330000000",
                        }));
}

// The curve is cold and shorter than the thirteen slots: six usable points fill slots 1 to 4, 12
// and 13. Slots 5 to 11 stay empty and write no record, so the slot numbers in the file jump from
// 04 to 12.
TEST_F(DraxWriterTest, ComplexColdCurveWithItsErrorPointsSuppressed) {
  OpenSummary(1);
  SFT_HIHEAT.NEWFILE = 0;
  Choose("E-105", 1, /*suppress_errors=*/true);
  // Checked before the writer runs, since without marked points the test would pass through
  // DropErrorPoints with nothing to drop and prove nothing about it.
  ASSERT_EQ(SFT_HIPROP.NERRPT, 2);
  // The rise from 27 to 32 is 5, so the complex question is asked, and Y gives type 4. The notes
  // come in the order in which the properties are requested, vapour before liquid for each one.
  EXPECT_EQ(Write("FEED\nY\n"),
            "  \n" + kColdName + "  \n" + kTwoPhases + kComplexQuestion +
                Lines({" Unable to find property name=CPMX phase=VAPOR basis=MASS",
                       " Unable to find property name=RHOMX phase=VAPOR basis=MASS",
                       " Unable to find property name=RHOMX phase=LIQUID basis=MASS",
                       " Unable to find property name=KMX phase=VAPOR",
                       " Unable to find property name=KMX phase=LIQUID",
                       " Unable to find property name=MUMX phase=VAPOR",
                       " Unable to find property name=MUMX phase=LIQUID",
                       " Unable to find property name=SIGMAMX phase=LIQUID"}) +
                kClosing);
  // The writer reads the user's choice to suppress error points but must leave it as it was.
  EXPECT_EQ(SFT_HIPROP.SUPPRESS, 1);
  EXPECT_EQ(FileText(), Lines({
                            "NAFLCSXX=",
                            Pad("FEED", 20),
                            "TYAPCSXX=4",
                            // Flows at the raw first and last points.
                            "FRVACSIN= 0.000000000",
                            "FRVACSOU= 1.000000000",
                            "FRLICSIN= 1.000000000",
                            "FRLICSOU= 0.000000000",
                            "TEFLCSIN= 27.00000000",
                            "TEFLCSOU= 32.00000000",
                            "TEFLCSDP= 31.00000000",
                            "TEFLCSBP= 28.00000000",
                            "OPFLCSIN= 2.000000000",
                            // Slots: 1, the bubble point 2, points 3 and 4, the dew point 5, 6.
                            "TEFLCS01= 27.00000000",
                            "TEFLCS02= 28.00000000",
                            "TEFLCS03= 29.00000000",
                            "TEFLCS04= 30.00000000",
                            "TEFLCS12= 31.00000000",
                            "TEFLCS13= 32.00000000",
                            "FRLICS01= 1.000000000",
                            "FRLICS02= 1.000000000",
                            "FRLICS03= 0.700000000",
                            "FRLICS04= 0.400000000",
                            "FRLICS12= 0.000000000",
                            "FRLICS13= 0.000000000",
                            "WMVACS03= 18.50000000",
                            "WMVACS04= 18.50000000",
                            "WMVACS12= 18.50000000",
                            "WMVACS13= 18.50000000",
                            // A cold curve's duties as they are, error points dropped.
                            "HECUCS01= 0.000000000",
                            "HECUCS02= 100.0000000",
                            "HECUCS03= 200.0000000",
                            "HECUCS04= 300.0000000",
                            "HECUCS12= 400.0000000",
                            "HECUCS13= 500.0000000",
                            "SHLICS01= 4.000000000",
                            "SHLICS02= 4.010000000",
                            "SHLICS03= 4.020000000",
                            "SHLICS04= 4.030000000",
                            "SHLICS12= 4.040000000",
                            "SHLICS13= 4.050000000",
                        }));
}

// Whether a two-phase curve asks the complex question, by its temperature
// change in the output units: above 6 (10 in degrees F) it is complex at once.
struct LimitCase {
  // Names the case in the failure messages, as all cases run within one test.
  const char* what;
  std::int64_t unit_set;
  std::int64_t curve_id;
  // A null pointer means that the question must not appear at all, which the test checks as well.
  const char* answer;   // to the complex question, when it is asked
  // Four records are enough: with heading and name left blank, the type and the unit code follow
  // directly on the two opening records.
  const char* records;  // the first records of the file
};

const LimitCase kLimitCases[] = {
    {"SI, a fall of exactly 6", 1, 1, "N", "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=3\nXMEASURE=2\n"},
    {"MET, a fall of exactly 6", 3, 1, "Y", "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=4\nXMEASURE=3\n"},
    {"ENG, the same fall is 10.8 F", 2, 1, nullptr,
     "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=4\nXMEASURE=1\n"},
    {"ENG, a fall of 9 F", 2, 2, "N", "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=3\nXMEASURE=1\n"},
    {"SI, a fall of 7", 1, 3, nullptr, "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=4\nXMEASURE=2\n"},
    {"ENG, a fall of 12.6 F", 2, 3, nullptr, "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=4\nXMEASURE=1\n"},
    {"SI, a rise of exactly 6", 1, 4, "n", "KORVENXX=1\nBRAVIKON=1\nTYAPCSXX=3\nXMEASURE=2\n"},
    {"SI, a fall of 5.56", 1, 5, "yes", "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=4\nXMEASURE=2\n"},
    {"ENG, the same fall is 10.008 F", 2, 5, nullptr,
     "KORVENXX=1\nBRAVIKON=1\nTYAPHSXX=4\nXMEASURE=1\n"},
};

TEST_F(DraxWriterTest, TemperatureChangeLimitOfTheComplexQuestion) {
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(c.what);
    // The Write of the case before cleared the new file flag, and each case expects the opening
    // records and XMEASURE.
    SFT_HIHEAT = SftHiheat{0, 0, 13, 6, -1};
    // SetUp opened the file for the first case, and FileText closes it at the end of each one. All
    // cases share one path, so they rely on open starting an empty file; with old content left in
    // front, Head would return the records of an earlier case.
    if (!file_.is_open()) {
      ASSERT_EQ(file_.open(path_), 0);
    }
    OpenSummary(c.unit_set);
    Choose("E-106", c.curve_id);
    // The two empty lines skip the heading and the name. When no answer is given but the question
    // is asked all the same, the console runs out of input and Write reports a failure.
    const std::string answers =
        std::string("\n\n") + (c.answer ? std::string(c.answer) + "\n" : "");
    const std::string console = Write(answers);
    // Both sides are yes or no: the question has to appear exactly when the case holds an answer
    // for it.
    EXPECT_EQ(console.find(kComplexQuestion) != std::string::npos, c.answer != nullptr) << console;
    EXPECT_EQ(Head(FileText(), 4), c.records);
  }
}

// The fifth line ends the heading by itself, so no blank line is typed and NAME already answers
// the fluid name question.
TEST_F(DraxWriterTest, FiveHeadingLinesEndTheHeading) {
  OpenSummary(1);
  Choose("E-101", 1);
  // Help at a heading line (three pages, each closed by RETURN) asks the same line again.
  const std::string console = Write("?\n\n\n\nL1\nL2\nL3\nL4\nL5\nNAME\n");
  const std::string tail = " 1 >  2 >  3 >  4 >  5 >   \n" + kColdName;
  // The sizes are unsigned, so a transcript shorter than the tail would make the subtraction below
  // wrap round and substr throw.
  ASSERT_GE(console.size(), tail.size());
  // The 5 is the length of the prompt " 1 > ".
  EXPECT_EQ(console.substr(0, kHeadingInvitation.size() + 5), kHeadingInvitation + " 1 > ");
  EXPECT_EQ(console.substr(console.size() - tail.size()), tail);
  // Seventeen lines: two opening records, five headings of two lines each, two for the name, then
  // the type, the unit code and the first process record.
  EXPECT_EQ(
      Head(FileText(), 17),
      Lines({"KORVENXX=1", "BRAVIKON=1", "HEADINGA=", Pad("L1", 76), "HEADINGB=", Pad("L2", 76),
             "HEADINGC=", Pad("L3", 76), "HEADINGD=", Pad("L4", 76), "HEADINGE=", Pad("L5", 76),
             "NAFLCSXX=", Pad("NAME", 20), "TYAPCSXX=1", "XMEASURE=2", "FRFLCSXX= 2.500000000"}));
}

TEST_F(DraxWriterTest, ExitAndQuitAreTextAtTheWritersQuestions) {
  OpenSummary(1);
  // EXIT becomes the first heading line and the empty line ends the heading. The question mark
  // calls the help at the name, three empty lines close its pages, and quit is then taken as the
  // name.
  Choose("E-101", 1);
  // Help at the name asks for the name again, after its blank line.
  const std::string console = Write("EXIT\n\n?\n\n\n\nquit\n");
  const std::string head = kHeadingInvitation + " 1 >  2 >   \n" + kColdName;
  const std::string tail = "  \n" + kColdName;
  // The sum makes sure that head and tail don't overlap. Both end with the name question, so with
  // the tail's length alone a transcript that asked for the name just once could match both.
  ASSERT_GE(console.size(), head.size() + tail.size());
  EXPECT_EQ(console.substr(0, head.size()), head);
  EXPECT_EQ(console.substr(console.size() - tail.size()), tail);
  // Both words arrive as typed, quit still in lower case, and the type record after them shows
  // that the writer went on with the curve.
  EXPECT_EQ(Head(FileText(), 7), Lines({"KORVENXX=1", "BRAVIKON=1", "HEADINGA=", Pad("EXIT", 76),
                                        "NAFLCSXX=", Pad("quit", 20), "TYAPCSXX=1"}));
}

}  // namespace
}  // namespace curvex

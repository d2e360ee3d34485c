/*
 * Runs the QERN writer in process on curves of a fixture summary and compares the interface file
 * and the console transcript with exact expected text. A test resets the shared file counts, opens
 * a Session with the answers to be typed, and passes curves through WriteCurve, which plays the
 * parts of the catalogue and the driver around the writer. Session::Contents then closes the file
 * and reads it back, so it comes after the last curve. The SFT_ records and the toolkit's units
 * are global and outlive a Session, which is why StartFile precedes the sessions and NEWFILE is
 * set only after it.
 */
#include "writers/qern/qern_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "toolkit/toolkit.h"
#include "tests/support/qern_writer_session.h"

namespace curvex {
namespace {

using qern_test::ChooseCurve;
using qern_test::LinesBetween;
using qern_test::OpenSummary;
using qern_test::ReadFile;
using qern_test::Session;
using qern_test::StartFile;
using qern_test::TestData;

// Answers come from a separate input stream and are not echoed, so in the transcript the next text
// follows "> " directly, without a line end.
const std::string kHeaderQuestions =
    "  \n"
    "  \n"
    " Please provide a one line description of the problem up to 70 characters.\n"
    " > "
    "  \n"
    " Please provide a one line case description of up to 70 characters.\n"
    " > ";
// The two fluid questions differ in more than the fluid: the cold one opens with a line of 30
// blanks and ends its sentence with a full stop. Transcripts are compared byte for byte, so both
// must be kept.
const std::string kHotFluidQuestion = "  \n Enter the hot fluid name. 12 characters maximum > ";
const std::string kColdFluidQuestion =
    std::string(30, ' ') + "\n Enter the cold fluid name. 12 characters maximum. > ";
// Expected once per curve, after the last of its messages, however many properties are missing. It
// must stay above the strings built from it, because globals in one source file are initialised in
// order of definition.
const std::string kAdvice =
    "  \n"
    " Some properties could not be obtained from the summary file.\n"
    " Please check the definition of the Hcurve property set.\n";
// E-101 curve 1 lacks the critical pressure and one surface tension value.
const std::string kHotTwoPhaseMessages =
    " Some SURFACE TENSION values are missing from the Hcurve\n"
    " Unable to find property name=PCMX phase=LIQUID\n" +
    kAdvice;

// Writes one curve as the curve loop does: the catalogue has chosen it, the
// writer appends it, the driver clears NEWFILE and commits the records.
void WriteCurve(Session& session, std::string_view block, std::int64_t id,
                std::int64_t output_unit_set = 1, bool suppress = false,
                std::initializer_list<std::int64_t> error_points = {}) {
  // Comes before the writer because it makes the curve current in the toolkit and sets the error
  // marks and SUPPRESS. The count it returns is taken before the marks are set, so it still
  // includes points to be suppressed.
  const std::int64_t raw_point_count = ChooseCurve(block, id, suppress, error_points);
  WriteQernCurve(session.console, session.file,
                 ChosenCurve{Text<128>(block), Text<8>(), Text<16>("HCURVE"), id, raw_point_count,
                             output_unit_set});
  // StartFile sets this to -1, which makes the writer ask the two header questions. Without the
  // reset a second curve in the same file would ask them again and use up answers meant for the
  // fluid names.
  SFT_HIHEAT.NEWFILE = 0;
  ASSERT_TRUE(session.file.commit());
}

class QernWriterTest : public ::testing::Test {
 protected:
  // Closes and reopens the summary and returns the toolkit to plain SI. A fatal failure in here
  // keeps the test body from running.
  void SetUp() override { OpenSummary(); }
};

TEST_F(QernWriterTest, TwoPhaseHotCurveThinnedToThePointLimit) {
  struct Case {
    std::int64_t point_limit;
    std::string expected_file;
  };
  // The limit changes only the file: both cases expect the same console text. StartFile zeroes
  // NHOT on each pass, so the count is 1 both times.
  for (const Case& c : {Case{10, "hot_two_phase_10.dat"}, Case{30, "hot_two_phase_30.dat"}}) {
    SCOPED_TRACE(c.expected_file);
    StartFile(c.point_limit);
    Session session("BOILER FEED\nCASE A\nWATER\n");
    WriteCurve(session, "E-101", 1);
    EXPECT_EQ(session.Contents(), ReadFile(TestData("expected/" + c.expected_file)));
    EXPECT_EQ(session.out.str(), kHeaderQuestions + kHotFluidQuestion + kHotTwoPhaseMessages);
    EXPECT_EQ(SFT_HIHEAT.NHOT, 1);
    EXPECT_EQ(SFT_HIHEAT.NCOLD, 0);
  }
}

TEST_F(QernWriterTest, LaterCurvesAddAPropertyDataSetToTheirSide) {
  // A two-phase hot curve, a second (vapour-only) hot curve, then a first
  // (liquid-only) cold curve: the second hot curve asks nothing and writes
  // reference number 2; the cold curve asks for its fluid and writes its
  // process data.
  StartFile(10);
  // Two header lines, then one fluid name per side: WATER is read by the first hot curve and
  // COOLANT by the cold one.
  Session session("BOILER FEED\nCASE A\nWATER\nCOOLANT\n");
  WriteCurve(session, "E-101", 1);
  WriteCurve(session, "E-101", 2);
  WriteCurve(session, "E-201", 1);
  EXPECT_EQ(session.Contents(), ReadFile(TestData("expected/three_curves_10.dat")));
  EXPECT_EQ(session.out.str(),
            kHeaderQuestions + kHotFluidQuestion + kHotTwoPhaseMessages + kColdFluidQuestion);
  EXPECT_EQ(SFT_HIHEAT.NHOT, 2);
  EXPECT_EQ(SFT_HIHEAT.NCOLD, 1);
}

// One curve of E-201 with the cards and messages expected for it. The messages are those that
// follow the cold fluid question.
struct ProcessCase {
  std::string name;
  std::int64_t curve_id;  // of block E-201: three liquid points, 300 to 320 K, 2e5 N/SQM
  std::string process_card;
  std::string quality_card;
  std::string messages;
};

// The closing repeat count fills the table up to the point limit: three points under a limit of 10
// leave 10 - 3 = 7, written as 7*.
const std::string kQualityAllZero = "    ,  0.0000    ,  0.0000    ,  0.0000    , 7*\n";
// A profile that was found but holds no values keeps one blank field per point and the repeat
// count, and brings no message. A profile that was not found gives the short card below and the
// message in kNoQuality.
const std::string kQualityBlank = "    ,            ,            ,            , 7*\n";
const std::string kQualityEmptyCard = "    ,  ,  ,\n";
const std::string kNoQuality = " Unable to find property name=MASSVFRA phase=TOTAL\n" + kAdvice;

// With six filled fields the CPRO card breaks before the pressure, which moves to a continuation
// line. As soon as a field is empty, the card stays on one line. A missing flow leaves its field
// empty without a message.
const ProcessCase kProcessCases[] = {
    {"quality and flow present", 1,
     "CPRO, 0.40000E+01, 0.00000E+00, 0.00000E+00, 0.30000E+03, 0.32000E+03\n"
     "    , 0.20000E+06\n",
     kQualityAllZero, ""},
    {"no quality profile", 2, "CPRO, 0.40000E+01, , , 0.30000E+03, 0.32000E+03, 0.20000E+06\n",
     kQualityEmptyCard, kNoQuality},
    {"no flow profile", 3,
     "CPRO, , 0.00000E+00, 0.00000E+00, 0.30000E+03, 0.32000E+03, 0.20000E+06\n", kQualityAllZero,
     ""},
    {"neither profile", 4, "CPRO, , , , 0.30000E+03, 0.32000E+03, 0.20000E+06\n", kQualityEmptyCard,
     kNoQuality},
    // Profiles found without any value: the fields stay empty instead of
    // repeating the previous curve's flow and fractions.
    {"both profiles without any value", 5, "CPRO, , , , 0.30000E+03, 0.32000E+03, 0.20000E+06\n",
     kQualityBlank, ""},
    {"quality profile without any value", 6,
     "CPRO, 0.40000E+01, , , 0.30000E+03, 0.32000E+03, 0.20000E+06\n", kQualityBlank, ""},
};

TEST_F(QernWriterTest, ProcessCardByWhatTheQualityAndFlowRequestsDeliver) {
  for (const ProcessCase& c : kProcessCases) {
    SCOPED_TRACE(c.name);
    {
      // A previous curve with flow 4 and fractions 0, in a file of its own.
      StartFile(10);
      // Skips the header questions; otherwise they would take COOLANT as their first answer.
      SFT_HIHEAT.NEWFILE = 0;
      Session previous("COOLANT\n", "qern_previous.dat");
      WriteCurve(previous, "E-201", 1);
    }
    // Sets NCOLD back to 0, so this curve again counts as the first cold one, asks for its fluid
    // and writes a CPRO card.
    StartFile(10);
    SFT_HIHEAT.NEWFILE = 0;
    Session session("COOLANT\n");
    WriteCurve(session, "E-201", c.curve_id);
    const std::string file = session.Contents();
    // The end is searched for from the line after the match, so a continuation line is included
    // and a heading that itself starts with "* " does not end its own slice.
    EXPECT_EQ(LinesBetween(file, "CPRO,", "* "), c.process_card);
    EXPECT_EQ(LinesBetween(file, "*   QUALITY", "* "), "*   QUALITY\n" + c.quality_card);
    EXPECT_EQ(session.out.str(), kColdFluidQuestion + c.messages);
  }
}

TEST_F(QernWriterTest, SuppressedErrorPointsAreRemovedOnceFromEveryProfile) {
  // E-101 curve 3: six vapour points, a calculation error at point 3 (480 K).
  // The bubble point check compacts the temperatures; the writer compacts
  // every fetched profile and leaves the temperatures as they are.
  StartFile(10);
  SFT_HIHEAT.NEWFILE = 0;
  Session session("STEAM\n");
  WriteCurve(session, "E-101", 3, 1, true, {3});
  EXPECT_EQ(session.Contents(), ReadFile(TestData("expected/suppressed_error_point.dat")));
  EXPECT_EQ(session.out.str(), kHotFluidQuestion);
  EXPECT_EQ(SFT_HIPROP.SUPPRESS, 1) << "the writer restores the user's choice";

  // Without suppression all six points are written.
  StartFile(10);
  SFT_HIHEAT.NEWFILE = 0;
  Session unsuppressed("STEAM\n");
  // The default arguments clear SUPPRESS and also the mark on point 3 that the first run left in
  // the shared records.
  WriteCurve(unsuppressed, "E-101", 3);
  const std::string file = unsuppressed.Contents();
  // Values go five to a line, so the sixth starts a second line, and 10 - 6 = 4 unused places
  // close it as 4*.
  EXPECT_EQ(LinesBetween(file, "*   TEMPERATURE K", "*   ENTHALPY"),
            "*   TEMPERATURE K               \n"
            "    ,  500.00    ,  490.00    ,  480.00    ,  470.00    ,  460.00    \n"
            "    ,  450.00    , 4*\n");
  EXPECT_EQ(LinesBetween(file, "*   ENTHALPY", "*   QUALITY"),
            "*   ENTHALPY J/KG            \n"
            "    ,  10.000    ,  20.000    ,  30.000    ,  40.000    ,  50.000    \n"
            "    ,  60.000    , 4*\n");
}

struct UnitsCase {
  std::int64_t output_unit_set;
  // Entries override single quantities of the set and the rest keep its defaults: the second case
  // names only the mass flow, yet temperatures come in F and pressures in PSI.
  std::vector<std::pair<std::string, std::string>> table;  // the driver's unit table
  std::string lines;
};

// The same curve in each case: 4 kg/s, 300 to 320 K, 2e5 N/SQM. For example, 300 K is 26.85 C or
// 26.85 * 1.8 + 32 = 80.33 F, and 4 kg/s is 4 * 3600 / 1000 = 14.4 TONNE/HR. MLB counts thousands
// of pounds, hence 31.747.
const UnitsCase kUnitsCases[] = {
    {1,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "KPA"},
      {"MASS-DENSITY", "KG/CUM"},
      {"MASS-HEAT-CA", "KJ/KG-K"},
      {"MASS-ENTHALP", "KJ/KG"},
      {"SURFACE-TENS", "MN/M"},
      {"VISCOSITY", "MN-SEC/SQM"}},
     "*   TOTAL FLOW RATE KG/SEC          \n"
     "*   WEIGHT FRACTION VAPOR AT INLET\n"
     "*   WEIGHT FRACTION VAPOR AT OUTLET\n"
     "*   TEMPERATURE AT INLET C               \n"
     "*   TEMPERATURE AT OUTLET C               \n"
     "*   ABSOLUTE PRESSURE AT INLET KPA             \n"
     "CPRO, 0.40000E+01, 0.00000E+00, 0.00000E+00, 0.26850E+02, 0.46850E+02\n"
     "    , 0.20000E+03\n"
     "* \n"
     "* COLD STREAM PROPERTY DATA\n"
     "CFLU, 'COOLANT     '\n"
     "* PROPERTY DATA FROM VELMOR BLOCK ID= E-201, CURVE TYPE=HCURVE, CURVE ID=  1\n"
     "*   REFERENCE PRESSURE NUMBER, REFERENCE PRESSURE KPA             \n"
     "COLQ,  1,     0.20000E+03\n"
     "*   TEMPERATURE C               \n"
     "    ,  26.850    ,  36.850    ,  46.850    , 7*\n"},
    {2,
     {{"MASS-FLOW", "MLB/HR"}},
     "*   TOTAL FLOW RATE MLB/HR          \n"
     "*   WEIGHT FRACTION VAPOR AT INLET\n"
     "*   WEIGHT FRACTION VAPOR AT OUTLET\n"
     "*   TEMPERATURE AT INLET F               \n"
     "*   TEMPERATURE AT OUTLET F               \n"
     "*   ABSOLUTE PRESSURE AT INLET PSI             \n"
     "CPRO, 0.31747E+02, 0.00000E+00, 0.00000E+00, 0.80330E+02, 0.11633E+03\n"
     "    , 0.29008E+02\n"
     "* \n"
     "* COLD STREAM PROPERTY DATA\n"
     "CFLU, 'COOLANT     '\n"
     "* PROPERTY DATA FROM VELMOR BLOCK ID= E-201, CURVE TYPE=HCURVE, CURVE ID=  1\n"
     "*   REFERENCE PRESSURE NUMBER, REFERENCE PRESSURE PSI             \n"
     "COLQ,  1,     0.29008E+02\n"
     "*   TEMPERATURE F               \n"
     "    ,  80.330    ,  98.330    ,  116.33    , 7*\n"},
    {3,
     {{"MASS-FLOW", "TONNE/HR"},
      {"TEMPERATURE", "C"},
      {"PRESSURE", "KG/SQCM"},
      {"MASS-DENSITY", "KG/CUM"}},
     "*   TOTAL FLOW RATE TONNE/HR        \n"
     "*   WEIGHT FRACTION VAPOR AT INLET\n"
     "*   WEIGHT FRACTION VAPOR AT OUTLET\n"
     "*   TEMPERATURE AT INLET C               \n"
     "*   TEMPERATURE AT OUTLET C               \n"
     "*   ABSOLUTE PRESSURE AT INLET KG/SQCM         \n"
     "CPRO, 0.14400E+02, 0.00000E+00, 0.00000E+00, 0.26850E+02, 0.46850E+02\n"
     "    , 0.20394E+01\n"
     "* \n"
     "* COLD STREAM PROPERTY DATA\n"
     "CFLU, 'COOLANT     '\n"
     "* PROPERTY DATA FROM VELMOR BLOCK ID= E-201, CURVE TYPE=HCURVE, CURVE ID=  1\n"
     "*   REFERENCE PRESSURE NUMBER, REFERENCE PRESSURE KG/SQCM         \n"
     "COLQ,  1,     0.20394E+01\n"
     "*   TEMPERATURE C               \n"
     "    ,  26.850    ,  36.850    ,  46.850    , 7*\n"},
};

TEST_F(QernWriterTest, LabelsAndValuesComeInTheFilesUnitSet) {
  // Indexed directly by output_unit_set, which runs from 1 to 3 here; the empty entry only fills
  // place 0.
  const char* set_names[] = {"", "SI  ", "ENG ", "MET "};
  for (const UnitsCase& c : kUnitsCases) {
    SCOPED_TRACE(set_names[c.output_unit_set]);
    // Units are applied before the curve is written, as the driver does it. ChooseCurve leaves
    // them alone, so they are still in force when the writer runs.
    ASSERT_EQ(qern_test::ApplyUnits(set_names[c.output_unit_set], c.table), 0);
    StartFile(10);
    SFT_HIHEAT.NEWFILE = 0;
    Session session("COOLANT\n");
    WriteCurve(session, "E-201", 1, c.output_unit_set);
    EXPECT_EQ(LinesBetween(session.Contents(), "*   TOTAL FLOW RATE", "*   ENTHALPY"), c.lines);
  }
  std::int64_t status = -1;
  // The unit table belongs to the toolkit, not to the Session, so it is put back to plain SI, the
  // state OpenSummary leaves.
  TKUNIT("SI  ", 0, {}, {}, status);
}

}  // namespace
}  // namespace curvex

#include "writers/qels/qels_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/qels_writer_files.h"

namespace curvex {
namespace {

using namespace writer_test;

// The QELS unit tables of the driver for the three output unit sets.
const Units kSi = {"SI  ",
                   {{"TEMPERATURE", "C"},
                    {"PRESSURE", "BAR"},
                    {"MASS-HEAT-CA", "KJ/KG-K"},
                    {"VISCOSITY", "CP"},
                    {"MASS-ENTHALP", "KJ/KG"},
                    {"SURFACE-TENS", "DYNE/CM"},
                    {"MASS-FLOW", "KG/HR"}}};
const Units kEng = {"ENG ", {}};
const Units kMet = {"MET ",
                    {{"TEMPERATURE", "C"},
                     {"PRESSURE", "KG/SQCM"},
                     {"MASS-DENSITY", "KG/CUM"},
                     {"ENTHALPY-FLO", "KCAL/HR"}}};

class QelsWriter : public testing::Test {
 protected:
  static void SetUpTestSuite() { OpenSummary(kStreams); }
  static void TearDownTestSuite() { TKCLOS(kSummaryChannel); }
};

// The curves of one file, each with the lines the user types, as the curve
// loop runs them: choice, output units, writer, records committed, NEWFILE off.
struct Session {
  const char* expected;  // testdata/expected/<name>.dat and .console
  const Units* units;
  std::int64_t unit_set;
  std::vector<std::int64_t> curves;
  std::string answers;
};

TEST_F(QelsWriter, WritesWholeFilesAsTheirRecordTablesDescribe) {
  const Session sessions[] = {
      // First cold two-phase curve of 14 points (all three groups, continuation
      // cards, a liquid card with a missing value), blank description; then a
      // first hot vapour-only curve without quality and vapour conductivity.
      {"cold_then_hot_si",
       &kSi,
       1,
       {1, 2},
       Lines({"", "Crude preheat", "Crude feed", "Overhead cooling", "Overhead vapour"})},
      // A description one character too long, then EXIT as the description;
      // a hot liquid-only curve without flow at point 1, a quality profile
      // without values and two liquid phases of KMX.
      {"exit_description_liquid_si",
       &kSi,
       1,
       {3},
       Lines({"A description of fifty-four characters, one too many..", "EXIT", "Product cooler",
              "Product", "2"})},
      {"vapour_eng",
       &kEng,
       2,
       {2},
       Lines({"Overhead condenser study", "Overhead cooling", "Overhead vapour"})},
      {"vapour_met",
       &kMet,
       3,
       {2},
       Lines({"Overhead condenser study", "Overhead cooling", "Overhead vapour"})},
  };
  for (const auto& s : sessions) {
    SCOPED_TRACE(s.expected);
    ASSERT_NO_FATAL_FAILURE(expect_whole_file(
        s.expected, ".dat", 10, *s.units, s.curves, s.answers,
        [&](Console& console, InterfaceFile& file, std::int64_t id, std::int64_t raw_point_count) {
          WriteQelsCurve(console, file,
                         ChosenCurve{"E-101", "", "HCURVE", id, raw_point_count, s.unit_set});
        }));
  }
}

TEST_F(QelsWriter, CountsEachCurveOnItsSide) {
  ScriptedConsole session(Lines(
      {"", "Crude preheat", "Crude feed", "Crude feed 2", "Overhead cooling", "Overhead vapour"}));
  InterfaceFile file;  // records stay pending
  start_new_file(12, 10);
  struct Step {
    std::int64_t curve;
    std::int64_t nhot, ncold;
  };
  for (const Step& step : {Step{1, 0, 1}, Step{1, 0, 2}, Step{2, 1, 2}}) {
    std::int64_t raw_point_count = 0;
    choose_curve(step.curve, raw_point_count);
    kSi.apply();
    WriteQelsCurve(session.console, file,
                   ChosenCurve{"E-101", "", "HCURVE", step.curve, raw_point_count, 1});
    SFT_HIHEAT.NEWFILE = 0;
    EXPECT_EQ(raw_point_count, step.curve == 1 ? 14 : 5);
    EXPECT_EQ(SFT_HIHEAT.NHOT, step.nhot);
    EXPECT_EQ(SFT_HIHEAT.NCOLD, step.ncold);
  }
  // The second cold curve gets neither header nor process data.
  const std::string& records = file.pending();
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (auto at = records.find(what); at != std::string::npos; at = records.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("START PELK3 FRE\n"), 1u);
  EXPECT_EQ(count("201 PROC "), 2u);
  EXPECT_EQ(count("301 STRE "), 3u);
  EXPECT_EQ(count("* UNITS OF INPUT=SI, PROCESS NAME\n"), 1u);
  EXPECT_NE(records.find("301 STRE S Crude feed 2        \n"), std::string::npos);
}

TEST_F(QelsWriter, HelpAtAWriterQuestionAsksItAgainFromItsBlankLine) {
  // The help pages turn on any line; EXIT typed at a pause is only a page turn.
  const std::string help = HelpText("\nEXIT\n\n");

  ScriptedConsole session(
      Lines({"?", "", "EXIT", "", "", "Overhead cooling", "?", "", "", "", "Overhead vapour"}));
  InterfaceFile file;
  start_new_file(12, 10);
  std::int64_t raw_point_count = 0;
  choose_curve(2, raw_point_count);
  kSi.apply();
  WriteQelsCurve(session.console, file, ChosenCurve{"E-101", "", "HCURVE", 2, raw_point_count, 1});
  const std::string description =
      "  \n You may provide a description (up to 53 characters) of the problem.\n > ";
  const std::string process =
      "  \n Please enter a process name (up to 53 characters) for the hot side.\n > ";
  const std::string stream =
      "  \n Please enter a stream name (up to 20 characters) for the data.\n > ";
  const std::string expected_start =
      description + help + description + process + stream + help + stream;
  EXPECT_EQ(session.transcript().substr(0, expected_start.size()), expected_start);
  EXPECT_EQ(session.in.peek(), std::char_traits<char>::eof());
  // The description stays blank: no H10 and H11.
  EXPECT_EQ(file.pending().find("001 OPTS"), std::string::npos);
  EXPECT_NE(file.pending().find("301 STRE S Overhead vapour     \n"), std::string::npos);
}

}  // namespace
}  // namespace curvex

#include "writers/mqels/mqels_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/qels_writer_files.h"

namespace curvex {
namespace {

using namespace writer_test;

// The driver switches the toolkit to plain SI before every M-QELS curve.
const Units kPlainSi = {"SI  ", {}};

class MqelsWriter : public testing::Test {
 protected:
  static void SetUpTestSuite() { OpenSummary(kStreams); }
  static void TearDownTestSuite() { TKCLOS(kSummaryChannel); }
};

struct Session {
  const char* expected;  // testdata/expected/<name>.mqf and .console
  std::vector<std::int64_t> curves;
  std::string answers;
};

TEST_F(MqelsWriter, WritesWholeFilesInSiWithPressuresInThousands) {
  const Session sessions[] = {
      // Two description lines and a blank third; a cold two-phase first curve
      // (E12.5 and F10.5 forms, divisors), then a first hot vapour-only curve.
      {"cold_then_hot",
       {1, 2},
       Lines({"Preheat train", "Base case", "", "Crude preheat", "Crude feed", "Overhead cooling",
              "Overhead vapour"})},
      // Five description lines, one refused at 40 characters and EXIT taken as
      // a line; a hot liquid-only curve with two liquid phases of KMX.
      {"five_lines_liquid",
       {3},
       Lines({"Line one", "Line two, forty characters long.........", "Line two", "EXIT",
              "Line four", "Line five", "Product cooler", "Product", "1"})},
  };
  for (const auto& s : sessions) {
    SCOPED_TRACE(s.expected);
    ASSERT_NO_FATAL_FAILURE(expect_whole_file(
        s.expected, ".mqf", 6, kPlainSi, s.curves, s.answers,
        [](Console& console, InterfaceFile& file, std::int64_t id, std::int64_t raw_point_count) {
          WriteMqelsCurve(console, file,
                          ChosenCurve{"E-101", "", "HCURVE", id, raw_point_count, 1});
        }));
  }
}

TEST_F(MqelsWriter, ASecondCurveOfASideGetsNoProcessCards) {
  ScriptedConsole session(Lines({"", "Crude preheat", "Crude feed", "Crude feed 2"}));
  InterfaceFile file;
  start_new_file(12, 6);
  for (int curve = 0; curve < 2; ++curve) {
    std::int64_t raw_point_count = 0;
    choose_curve(1, raw_point_count);
    kPlainSi.apply();
    WriteMqelsCurve(session.console, file,
                    ChosenCurve{"E-101", "", "HCURVE", 1, raw_point_count, 1});
    SFT_HIHEAT.NEWFILE = 0;
  }
  EXPECT_EQ(SFT_HIHEAT.NCOLD, 2);
  auto count_lines = [&](const std::string& head) {
    std::size_t n = 0;
    std::istringstream records(file.pending());
    for (std::string line; std::getline(records, line);)
      if (line.rfind(head, 0) == 0) ++n;
    return n;
  };
  EXPECT_EQ(count_lines("201 "), 1u);
  EXPECT_EQ(count_lines("202 "), 1u);
  EXPECT_EQ(count_lines("204 "), 1u);
  EXPECT_EQ(count_lines("301 "), 2u);
  EXPECT_EQ(count_lines("311 "), 2u);
  // A blank first line ends the description; the second curve still gets the
  // blank line before its question.
  EXPECT_EQ(session.transcript(),
            "  \n"
            " You may provide an optional description of the problem.\n"
            " (Up to 5 lines and up to 39 characters per line.)\n"
            " A blank line terminates the description.\n"
            "  \n"
            " 1 >   \n"
            " Please enter a process name (up to 53 characters) for the cold side.\n"
            " >   \n"
            " Please enter text (up to 20 characters) to identify the data from this curve.\n"
            " >  Card 316  has missing values\n"
            "  \n"
            " Please enter text (up to 20 characters) to identify the data from this curve.\n"
            " >  Card 316  has missing values\n");
}

TEST_F(MqelsWriter, HelpAtAWriterQuestionAsksTheSameQuestionAgain) {
  const std::string help = HelpText("\n\n\n");

  // Help at description line 1, then a first line; help at line 2, then a blank line.
  ScriptedConsole session(Lines({"?", "", "", "", "First line", "?", "", "", "", "", "?", "", "",
                                 "", "Crude preheat", "Crude feed"}));
  InterfaceFile file;
  start_new_file(12, 6);
  std::int64_t raw_point_count = 0;
  choose_curve(1, raw_point_count);
  kPlainSi.apply();
  WriteMqelsCurve(session.console, file, ChosenCurve{"E-101", "", "HCURVE", 1, raw_point_count, 1});
  const std::string process =
      " Please enter a process name (up to 53 characters) for the cold side.\n > ";
  const std::string expected_start =
      "  \n"
      " You may provide an optional description of the problem.\n"
      " (Up to 5 lines and up to 39 characters per line.)\n"
      " A blank line terminates the description.\n"
      "  \n"
      " 1 > " +
      help + " 1 > " + " 2 > " + help + " 2 > " + "  \n" + process + help + process + "  \n";
  EXPECT_EQ(session.transcript().substr(0, expected_start.size()), expected_start);
  EXPECT_EQ(session.in.peek(), std::char_traits<char>::eof());
  EXPECT_EQ(file.pending().substr(0, 86), "001 First line" + std::string(66, ' ') + "\n201 C");
}

}  // namespace
}  // namespace curvex

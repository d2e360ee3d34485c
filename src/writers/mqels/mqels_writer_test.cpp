#include "writers/mqels/mqels_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/ask.h"
#include "writers/qels/writer_test_support.h"

namespace curvex {
namespace {

using namespace writer_test;

// The driver switches the toolkit to plain SI before every M-QELS curve.
const Units kPlainSi = {"SI  ", {}};

class MqelsWriter : public testing::Test {
 protected:
  static void SetUpTestSuite() { open_summary(kStreams); }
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
      {"cold_then_hot", {1, 2},
       lines({"Preheat train", "Base case", "", "Crude preheat", "Crude feed", "Overhead cooling",
              "Overhead vapour"})},
      // Five description lines, one refused at 40 characters and EXIT taken as
      // a line; a hot liquid-only curve with two liquid phases of KMX.
      {"five_lines_liquid", {3},
       lines({"Line one", "Line two, forty characters long.........", "Line two", "EXIT", "Line four",
              "Line five", "Product cooler", "Product", "1"})},
  };
  for (const auto& s : sessions) {
    SCOPED_TRACE(s.expected);
    std::istringstream in(s.answers);
    std::ostringstream out;
    Console console(in, out);
    ScratchFile scratch;
    InterfaceFile file;
    ASSERT_EQ(file.open(scratch.path()), 0);
    start_new_file(12, 6);
    for (std::int64_t id : s.curves) {
      std::int64_t raw_point_count = 0;
      choose_curve(id, raw_point_count);
      kPlainSi.apply();
      WriteMqelsCurve(console, file, "E-101", "", "HCURVE", id, raw_point_count);
      ASSERT_TRUE(file.commit());
      SFT_HIHEAT.NEWFILE = 0;
    }
    ASSERT_TRUE(file.close());
    const std::string base = std::string(CURVEX_TEST_DIR) + "/testdata/expected/" + s.expected;
    EXPECT_EQ(read_file(scratch.path()), read_file(base + ".mqf"));
    EXPECT_EQ(out.str(), read_file(base + ".console"));
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << "answers left unread";
  }
}

TEST_F(MqelsWriter, ASecondCurveOfASideGetsNoProcessCards) {
  std::istringstream in(lines({"", "Crude preheat", "Crude feed", "Crude feed 2"}));
  std::ostringstream out;
  Console console(in, out);
  InterfaceFile file;
  start_new_file(12, 6);
  for (int curve = 0; curve < 2; ++curve) {
    std::int64_t raw_point_count = 0;
    choose_curve(1, raw_point_count);
    kPlainSi.apply();
    WriteMqelsCurve(console, file, "E-101", "", "HCURVE", 1, raw_point_count);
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
  EXPECT_EQ(out.str(),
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
  std::istringstream help_in("\n\n\n");
  std::ostringstream help_out;
  Console help_console(help_in, help_out);
  show_help(help_console);

  // Help at description line 1, then a first line; help at line 2, then a blank line.
  std::istringstream in(lines({"?", "", "", "", "First line", "?", "", "", "", "", "?", "", "", "",
                               "Crude preheat", "Crude feed"}));
  std::ostringstream out;
  Console console(in, out);
  InterfaceFile file;
  start_new_file(12, 6);
  std::int64_t raw_point_count = 0;
  choose_curve(1, raw_point_count);
  kPlainSi.apply();
  WriteMqelsCurve(console, file, "E-101", "", "HCURVE", 1, raw_point_count);
  const std::string process =
      " Please enter a process name (up to 53 characters) for the cold side.\n > ";
  const std::string expected_start =
      "  \n"
      " You may provide an optional description of the problem.\n"
      " (Up to 5 lines and up to 39 characters per line.)\n"
      " A blank line terminates the description.\n"
      "  \n"
      " 1 > " + help_out.str() + " 1 > " + " 2 > " + help_out.str() + " 2 > " + "  \n" + process +
      help_out.str() + process + "  \n";
  EXPECT_EQ(out.str().substr(0, expected_start.size()), expected_start);
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  EXPECT_EQ(file.pending().substr(0, 86), "001 First line" + std::string(66, ' ') + "\n201 C");
}

}  // namespace
}  // namespace curvex

#include "run/curve_loop.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>  // the file size limit of a test below
#endif
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "run/interface_setup.h"
#include "run/unit_tables.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

const std::string kPlant = CURVEX_SOURCE_DIR "/tests/sessions/fixtures/dialogue-plant.sum";

// The unit label the toolkit now gives a quantity.
std::string Label(const char* quantity) {
  const Text<12> names[1] = {Text<12>(quantity)};
  Text<16> labels[1];
  TKLABL(1, names, labels);
  return std::string(labels[0].cut());
}

struct Labels {
  const char* quantity;
  const char* label;
};

struct UnitCase {
  std::int64_t interface_kind;
  std::int64_t display_unit_set;
  std::vector<Labels> for_writer;
  std::vector<Labels> for_block_list;
};

// The toolkit's units while a writer runs and while the next block list is
// shown, for each interface and display unit set.
const UnitCase kUnitCases[] = {
    {kDrax,
     kSi,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "BAR"},
      {"MASS-HEAT-CA", "KJ/KG-K"},
      {"VISCOSITY", "MN-SEC/SQM"},
      {"MASS-FLOW", "KG/SEC"}},
     {{"TEMPERATURE", "K"}, {"PRESSURE", "N/SQM"}, {"VISCOSITY", "N-SEC/SQM"}}},
    {kDrax,
     kEng,
     {{"SURFACE-TENS", "LBF/FT"}, {"TEMPERATURE", "F"}},
     {{"SURFACE-TENS", "DYNE/CM"}, {"TEMPERATURE", "F"}}},
    {kDrax,
     kMet,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "KG/SQCM"},
      {"ENTHALPY-FLO", "KCAL/HR"},
      {"MASS-DENSITY", "KG/CUM"}},
     {{"TEMPERATURE", "K"},
      {"PRESSURE", "ATM"},
      {"ENTHALPY-FLO", "CAL/SEC"},
      {"MASS-DENSITY", "GM/CC"}}},
    {kQels,
     kSi,
     {{"TEMPERATURE", "C"},
      {"VISCOSITY", "CP"},
      {"SURFACE-TENS", "DYNE/CM"},
      {"MASS-FLOW", "KG/HR"}},
     {{"TEMPERATURE", "K"}, {"VISCOSITY", "N-SEC/SQM"}, {"MASS-FLOW", "KG/SEC"}}},
    // QELS with ENG has an empty table; QERN's ENG table changes only mass
    // flow. Neither resets the toolkit before the block list, so the QERN
    // mass flow unit stays.
    {kQels,
     kEng,
     {{"TEMPERATURE", "F"}, {"MASS-FLOW", "LB/HR"}},
     {{"TEMPERATURE", "F"}, {"MASS-FLOW", "LB/HR"}}},
    {kQern,
     kEng,
     {{"MASS-FLOW", "MLB/HR"}, {"TEMPERATURE", "F"}},
     {{"MASS-FLOW", "MLB/HR"}, {"TEMPERATURE", "F"}}},
    {kQern,
     kMet,
     {{"MASS-FLOW", "TONNE/HR"}, {"TEMPERATURE", "C"}, {"PRESSURE", "KG/SQCM"}},
     {{"MASS-FLOW", "KG/HR"}, {"TEMPERATURE", "K"}, {"PRESSURE", "ATM"}}},
    {kQern,
     kSi,
     {{"PRESSURE", "KPA"}, {"SURFACE-TENS", "MN/M"}, {"VISCOSITY", "MN-SEC/SQM"}},
     {{"PRESSURE", "N/SQM"}, {"SURFACE-TENS", "N/M"}, {"VISCOSITY", "N-SEC/SQM"}}},
    // M-QELS is written in plain SI whatever the display units.
    {kMqels,
     kEng,
     {{"TEMPERATURE", "K"}, {"MASS-FLOW", "KG/SEC"}},
     {{"TEMPERATURE", "F"}, {"MASS-FLOW", "LB/HR"}}},
    {kMqels,
     kMet,
     {{"TEMPERATURE", "K"}, {"PRESSURE", "N/SQM"}},
     {{"TEMPERATURE", "K"}, {"PRESSURE", "ATM"}}},
};

class ToolkitUnits : public ::testing::Test {
 protected:
  void TearDown() override { TKCLOS(kSummaryChannel); }

  // The run record as the interface and units questions leave it, and the
  // toolkit initialised in the display units as for a new interface file.
  static void Prepare(RunRecord& run, std::int64_t interface_kind, std::int64_t display_unit_set) {
    run.interface_kind = interface_kind;
    run.display_unit_set = display_unit_set;
    run.output_unit_set = interface_kind == kMqels ? kSi : display_unit_set;
    run.reset_flag =
        interface_kind != kMqels &&
        !(display_unit_set == kEng && (interface_kind == kQels || interface_kind == kQern));
    run.unit_table = BuildUnitTable(interface_kind, run.output_unit_set);
    ASSERT_NO_FATAL_FAILURE(test_support::OpenSummary(kPlant, UnitSetName(display_unit_set),
                                                      run.property_number_file_path,
                                                      run.unit_file_path, run.missing_value));
    run.toolkit_unit_set = display_unit_set;
  }
};

TEST_F(ToolkitUnits, WritersGetTheOutputUnitsAndBlockListsTheDisplayUnits) {
  for (const UnitCase& c : kUnitCases) {
    SCOPED_TRACE("interface " + std::to_string(c.interface_kind) + ", display units " +
                 std::to_string(c.display_unit_set));
    RunRecord run;
    Prepare(run, c.interface_kind, c.display_unit_set);
    if (HasFailure()) return;
    UseOutputUnits(run);
    for (const Labels& l : c.for_writer) EXPECT_EQ(Label(l.quantity), l.label) << l.quantity;
    EXPECT_EQ(run.toolkit_unit_set, run.output_unit_set);
    UseDisplayUnits(run);
    for (const Labels& l : c.for_block_list) EXPECT_EQ(Label(l.quantity), l.label) << l.quantity;
    EXPECT_EQ(run.toolkit_unit_set, run.display_unit_set);
    // Again for the next curve: the same units.
    UseOutputUnits(run);
    for (const Labels& l : c.for_writer) EXPECT_EQ(Label(l.quantity), l.label) << l.quantity;
    UseDisplayUnits(run);
    for (const Labels& l : c.for_block_list) EXPECT_EQ(Label(l.quantity), l.label) << l.quantity;
    TKCLOS(kSummaryChannel);
  }
}

TEST(InterfaceChoice, FixesLimitsUnitSetsAndResetFlag) {
  struct Case {
    const char* answers;
    std::int64_t kind, max_points, max_curves, display, output;
    bool reset;
    const char* extension;
    std::int64_t table_count;
  };
  const Case cases[] = {
      {"M-QELS\nENG\n", kMqels, 12, 6, kEng, kSi, false, ".mqf", 0},
      {"m\nsi\n", kMqels, 12, 6, kSi, kSi, false, ".mqf", 0},
      {"qelsx\nSI\n", kQels, 12, 10, kSi, kSi, true, ".dat", 7},
      {"QELS\neng\n", kQels, 12, 10, kEng, kEng, false, ".dat", 0},
      {"qels\nmetric\nmet\n", kQels, 12, 10, kMet, kMet, true, ".dat", 4},  // too long: asked again
      {"DRAX\nENG\n", kDrax, 13, 6, kEng, kEng, true, ".dri", 1},
      {"d\nM\n", kDrax, 13, 6, kMet, kMet, true, ".dri", 4},
      {"qern\n30\ns\n", kQern, 30, 24, kSi, kSi, true, ".dat", 7},
      {"QERN\n10\ne\n", kQern, 10, 24, kEng, kEng, false, ".dat", 1},
      {"qer\n30\nmet\n", kQern, 30, 24, kMet, kMet, true, ".dat", 4},
      {"qern\n3\n10\nmet\n", kQern, 10, 24, kMet, kMet, true, ".dat", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    test_support::ScriptedConsole session(c.answers);
    RunRecord run;
    run.runid = "case1";
    SFT_HIHEAT = {};
    ASSERT_TRUE(ChooseInterfaceAndUnits(session.console, run));
    EXPECT_EQ(run.interface_kind, c.kind);
    EXPECT_EQ(SFT_HIHEAT.MAXPTS, c.max_points);
    EXPECT_EQ(SFT_HIHEAT.MAXCRV, c.max_curves);
    EXPECT_EQ(run.display_unit_set, c.display);
    EXPECT_EQ(run.output_unit_set, c.output);
    EXPECT_EQ(run.reset_flag, c.reset);
    EXPECT_EQ(run.default_extension, c.extension);
    EXPECT_EQ(run.unit_table.count, c.table_count);
    EXPECT_EQ(run.default_output_file_name, std::string("case1") + c.extension);
  }
}

// Whole interface files through the dialogue, QELS in SI, on the dialogue
// fixture. The writer's records are its own concern; here it is what the loop
// does around them.
class InterfaceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory_.made());
    // Default output names are made in the current directory.
    in_directory_.emplace(directory_.path());
    std::string full_path;
    ASSERT_EQ(TKOPEN(kSummaryChannel, kPlant, full_path), 0);
    SFT_HIHEAT = {};
  }
  void TearDown() override {
    TKCLOS(kSummaryChannel);
    in_directory_.reset();
  }

  std::string Path(const std::string& name) const { return directory_.file(name); }

  // Runs the dialogue after start-up with the answers; the transcript.
  std::string Run(const std::string& answers) {
    test_support::ScriptedConsole session(answers);
    RunRecord run;
    run.runid = "plant";
    try {
      RunInterfaceDialogue(session.console, run);
    } catch (const EndOfConsoleInput&) {
      ADD_FAILURE() << "the dialogue asked for more answers than given";
    }
    EXPECT_FALSE(run.interface_file.is_open());
    return session.transcript();
  }

  static std::string FileText(const std::string& path) { return test_support::ReadFile(path); }

  test_support::ScratchDir directory_{"curvex-loop"};
  std::optional<test_support::CurrentDirectory> in_directory_;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const std::string kWritten = "  \n Data for curve has been written to the interface file.\n";
const std::string kAnotherCurve = "  \n Do you want to select another heat curve? (Y/N) > ";
const std::string kAnotherFile = "  \n Do you want to create another interface file? (Y/N) > ";
// PREHEATER1's first curve in plain SI: the catalogue is never shown in the
// writer's units (QELS SI wants C and BAR).
const std::string kHotRowInSi =
    " |   1  | HOT  | ---- | 0.300E+06  0.300E+06 | 420.000  380.000 | 1.000 0.200 |\n";

TEST_F(InterfaceFiles, TheCurveLimitClosesTheFileAtOnce) {
  std::string answers = "qels\nsi\n" + Path("limit") + "\n";
  // Five hot curves (the description and the hot process name come with the
  // first), then a sixth hot one is refused and five cold ones follow.
  answers += "preheater1\n1\nN\n\nHOT PROCESS\nH1\nY\n";
  for (int i = 2; i <= 5; ++i) answers += "preheater1\n1\nN\nH" + std::to_string(i) + "\nY\n";
  answers += "preheater1\n1\n5\nN\nCOLD PROCESS\nC1\nY\n";
  for (int i = 2; i <= 5; ++i) answers += "preheater1\n5\nN\nC" + std::to_string(i) + "\nY\n";
  answers.resize(answers.size() - 2);  // no answer after the tenth curve's stream name
  answers += "N\n";

  const std::string transcript = Run(answers);
  EXPECT_EQ(Count(transcript, kWritten), 10u);
  EXPECT_EQ(Count(transcript, kAnotherCurve), 9u);
  EXPECT_EQ(
      Count(transcript, " The maximum number of hot side curves have already been specified.\n"),
      1u);
  EXPECT_EQ(Count(transcript, kHotRowInSi), 11u);  // every catalogue shown: ten curves, one refusal
  EXPECT_TRUE(transcript.ends_with(kWritten +
                                   "  \n Maximum number of heat curves written.\n"
                                   "  \n Interface file is complete.\n" +
                                   kAnotherFile))
      << transcript.substr(transcript.size() - 400);
  EXPECT_EQ(SFT_HIHEAT.NHOT, 5);
  EXPECT_EQ(SFT_HIHEAT.NCOLD, 5);
  const std::string file = FileText(Path("limit.dat"));
  EXPECT_TRUE(file.ends_with("\nEXEC\nFINI\n"))
      << file.substr(file.size() > 200 ? file.size() - 200 : 0);
  EXPECT_EQ(Count(file, "EXEC\n"), 1u);
}

TEST_F(InterfaceFiles, ASecondFileStartsItsCountsAgainWithoutADefaultName) {
  const std::string answers =
      "qels\nsi\n\n"  // default plant.dat
      "preheater1\n1\nN\nFIRST FILE\nHOT PROCESS\nH1\nN\n"
      "Y\n" +
      Path("second") +
      "\n"
      "preheater1\n1\nN\nSECOND FILE\nHOT AGAIN\nH2\nN\n"
      "N\n";
  const std::string transcript = Run(answers);
  EXPECT_EQ(Count(transcript, kWritten), 2u);
  // The description and the hot process name are asked again for the new file.
  EXPECT_EQ(
      Count(transcript, "You may provide a description (up to 53 characters) of the problem."), 2u);
  EXPECT_EQ(
      Count(transcript, "Please enter a process name (up to 53 characters) for the hot side."), 2u);
  EXPECT_NE(
      transcript.find(kAnotherFile + "  \n Please enter output file name without extension.\n > "),
      std::string::npos);
  EXPECT_EQ(Count(transcript, "(Default is plant.dat)"), 1u);
  EXPECT_EQ(SFT_HIHEAT.NHOT, 1);
  EXPECT_EQ(SFT_HIHEAT.NEWFILE, 0);

  const std::string first = FileText(Path("plant.dat"));
  const std::string second = FileText(Path("second.dat"));
  for (const std::string* file : {&first, &second}) {
    EXPECT_EQ(Count(*file, "\nEXEC\nFINI\n"), 1u);
    EXPECT_TRUE(file->ends_with("\nEXEC\nFINI\n"));
  }
  EXPECT_NE(first.find("FIRST FILE"), std::string::npos);
  EXPECT_EQ(first.find("SECOND FILE"), std::string::npos);
  EXPECT_NE(second.find("SECOND FILE"), std::string::npos);
}

TEST_F(InterfaceFiles, ExitLeavesTheFileAsItStandsWithoutClosingRecords) {
  const std::string transcript =
      Run("qels\nsi\n" + Path("partial") + "\npreheater1\n1\nN\n\nHOT PROCESS\nH1\nEXIT\n");
  EXPECT_TRUE(transcript.ends_with(kWritten + kAnotherCurve));
  const std::string file = FileText(Path("partial.dat"));
  EXPECT_NE(file.find("H1"), std::string::npos);
  EXPECT_EQ(file.find("EXEC"), std::string::npos);
}

#ifndef _WIN32  // Windows refuses folder paths this long (248 characters at most)
TEST_F(InterfaceFiles, AnOutputFileIsReportedByItsFullPathWhenThatFitsItsField) {
  // The file is named from a deep current directory: with a full path of 255
  // characters the messages name it by that path, with 256 as it was typed.
  struct Case {
    std::size_t full_length;
    bool by_full_path;
  };
  for (const Case c : {Case{255, true}, Case{256, false}}) {
    SCOPED_TRACE(c.full_length);
    const std::string name = "out";  // typed; the file is out.dat
    const std::size_t rest = std::string("/" + name + ".dat").size();
    // Folders of 50 characters and one shorter one reach the length wanted.
    std::filesystem::path deep = directory_.path() / std::to_string(c.full_length);
    while (deep.string().size() + rest < c.full_length) {
      const std::size_t left = c.full_length - rest - deep.string().size() - 1;
      deep /= std::string(std::min<std::size_t>(left, 50), 'd');
    }
    ASSERT_EQ(deep.string().size() + rest, c.full_length);
    std::filesystem::create_directories(deep);
    const std::string full = (deep / (name + ".dat")).string();
    ASSERT_EQ(full.size(), c.full_length);

    in_directory_.emplace(deep);
    const std::string transcript = Run("qels\nsi\n" + name + "\n\nY\nN\n");
    const std::string shown = c.by_full_path ? full : name + ".dat";
    EXPECT_NE(transcript.find("  \n File " + shown + " opened for output.\n"), std::string::npos)
        << transcript;
  }
}

#endif  // _WIN32

#ifndef _WIN32  // a file size limit (RLIMIT_FSIZE) refuses the curve: POSIX only
TEST_F(InterfaceFiles, ACurveTheSystemRefusesIsToldAndNotCounted) {
  // The file may not grow at all: the curve's records are refused. A hot and a
  // cold curve of PREHEATER1, each counted on its own side.
  struct Case {
    const char* side;
    const char* file;
    const char* answers;  // after the output file name
  };
  const Case cases[] = {
      {"hot", "hot", "preheater1\n1\nN\n\nHOT PROCESS\nH1\nN\nN\n"},
      {"cold", "cold", "preheater1\n5\nN\n\nCOLD PROCESS\nC1\nN\nN\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limit = saved;
    limit.rlim_cur = 0;
    void (*const previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::string transcript = Run("qels\nsi\n" + Path(c.file) + "\n" + c.answers);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    const std::string path = Path(std::string(c.file) + ".dat");
    EXPECT_EQ(Count(transcript, kWritten), 0u);
    EXPECT_NE(
        transcript.find(" Interface file " + path + " could not be written.\n" + kAnotherCurve),
        std::string::npos)
        << transcript;
    // Not counted on either side, and the next curve would start the file with
    // its heading.
    EXPECT_EQ(SFT_HIHEAT.NHOT, 0);
    EXPECT_EQ(SFT_HIHEAT.NCOLD, 0);
    EXPECT_EQ(SFT_HIHEAT.NEWFILE, -1);
    // A file without a curve is deleted when it is complete.
    EXPECT_TRUE(transcript.ends_with("  \n Interface file is complete.\n" + kAnotherFile));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}
#endif

}  // namespace
}  // namespace curvex

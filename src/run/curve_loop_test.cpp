#include "run/curve_loop.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "curves/toolkit.h"
#include "run/interface_setup.h"
#include "run/unit_tables.h"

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
    {kDrax, kSi,
     {{"TEMPERATURE", "C"}, {"PRESSURE", "BAR"}, {"MASS-HEAT-CA", "KJ/KG-K"},
      {"VISCOSITY", "MN-SEC/SQM"}, {"MASS-FLOW", "KG/SEC"}},
     {{"TEMPERATURE", "K"}, {"PRESSURE", "N/SQM"}, {"VISCOSITY", "N-SEC/SQM"}}},
    {kDrax, kEng,
     {{"SURFACE-TENS", "LBF/FT"}, {"TEMPERATURE", "F"}},
     {{"SURFACE-TENS", "DYNE/CM"}, {"TEMPERATURE", "F"}}},
    {kDrax, kMet,
     {{"TEMPERATURE", "C"}, {"PRESSURE", "KG/SQCM"}, {"ENTHALPY-FLO", "KCAL/HR"},
      {"MASS-DENSITY", "KG/CUM"}},
     {{"TEMPERATURE", "K"}, {"PRESSURE", "ATM"}, {"ENTHALPY-FLO", "CAL/SEC"},
      {"MASS-DENSITY", "GM/CC"}}},
    {kQels, kSi,
     {{"TEMPERATURE", "C"}, {"VISCOSITY", "CP"}, {"SURFACE-TENS", "DYNE/CM"},
      {"MASS-FLOW", "KG/HR"}},
     {{"TEMPERATURE", "K"}, {"VISCOSITY", "N-SEC/SQM"}, {"MASS-FLOW", "KG/SEC"}}},
    // QELS with ENG has an empty table; QERN's ENG table changes only mass
    // flow. Neither resets the toolkit before the block list, so the QERN
    // mass flow unit stays.
    {kQels, kEng, {{"TEMPERATURE", "F"}, {"MASS-FLOW", "LB/HR"}},
     {{"TEMPERATURE", "F"}, {"MASS-FLOW", "LB/HR"}}},
    {kQern, kEng, {{"MASS-FLOW", "MLB/HR"}, {"TEMPERATURE", "F"}},
     {{"MASS-FLOW", "MLB/HR"}, {"TEMPERATURE", "F"}}},
    {kQern, kMet,
     {{"MASS-FLOW", "TONNE/HR"}, {"TEMPERATURE", "C"}, {"PRESSURE", "KG/SQCM"}},
     {{"MASS-FLOW", "KG/HR"}, {"TEMPERATURE", "K"}, {"PRESSURE", "ATM"}}},
    {kQern, kSi,
     {{"PRESSURE", "KPA"}, {"SURFACE-TENS", "MN/M"}, {"VISCOSITY", "MN-SEC/SQM"}},
     {{"PRESSURE", "N/SQM"}, {"SURFACE-TENS", "N/M"}, {"VISCOSITY", "N-SEC/SQM"}}},
    // M-QELS is written in plain SI whatever the display units.
    {kMqels, kEng, {{"TEMPERATURE", "K"}, {"MASS-FLOW", "KG/SEC"}},
     {{"TEMPERATURE", "F"}, {"MASS-FLOW", "LB/HR"}}},
    {kMqels, kMet, {{"TEMPERATURE", "K"}, {"PRESSURE", "N/SQM"}},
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
    run.reset_flag = interface_kind != kMqels &&
                     !(display_unit_set == kEng && (interface_kind == kQels || interface_kind == kQern));
    run.unit_table = BuildUnitTable(interface_kind, run.output_unit_set);
    std::string full_path;
    ASSERT_EQ(TKOPEN(kSummaryChannel, kPlant, full_path), 0);
    std::int64_t status = -1;
    TKINIT(UnitSetName(display_unit_set), 1, kSummaryChannel, 3, run.property_number_file_path, 4,
           run.unit_file_path, run.missing_value, status);
    ASSERT_EQ(status, 0);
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
    std::istringstream in(c.answers);
    std::ostringstream out;
    Console console(in, out);
    RunRecord run;
    run.runid = "case1";
    SFT_HIHEAT = {};
    if (!HasCurveWriter(c.kind)) continue;  // refused: see the next test
    ASSERT_TRUE(ChooseInterfaceAndUnits(console, run));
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

TEST(InterfaceChoice, AnInterfaceWithoutItsWriterIsRefused) {
  struct Case {
    std::int64_t kind;
    const char* answer;
    const char* name;
  };
  const Case cases[] = {{kQels, "qels", "QELS"}, {kQern, "qern", "QERN"},
                        {kDrax, "d-rax", "D-RAX"}, {kMqels, "m-qels", "M-QELS"}};
  int refused = 0;
  for (const Case& c : cases) {
    if (HasCurveWriter(c.kind)) continue;
    ++refused;
    SCOPED_TRACE(c.answer);
    std::istringstream in(std::string(c.answer) + "\nEXIT\n");
    std::ostringstream out;
    Console console(in, out);
    RunRecord run;
    EXPECT_FALSE(ChooseInterfaceAndUnits(console, run));
    const std::string prompt =
        " Please enter the required interface. (D-RAX, QELS, M-QELS or QERN) > ";
    EXPECT_EQ(out.str(), prompt + "  \n The " + c.name +
                             " interface file cannot be written by this build of CURVEX.\n"
                             " Please choose another interface.\n" +
                             prompt);
  }
  if (refused == 0) GTEST_SKIP() << "every interface has its writer in this build";
}

}  // namespace
}  // namespace curvex

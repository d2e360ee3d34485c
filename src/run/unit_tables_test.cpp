/*
 * The unit tables are compared here, entry by entry, with a second copy written out by hand, so a
 * change to an interface's row must be made in both places. The remaining tests cover names cut to
 * 12 characters, the empty table for a missing interface or unit set, and the padded unit set
 * names.
 */
#include "run/unit_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_record.h"

namespace curvex {
namespace {

struct TableCase {
  std::int64_t interface_kind;
  std::int64_t unit_set;
  std::vector<std::pair<std::string, std::string>> entries;  // quantity, unit label
};

// Order counts, since entries are compared by position. An empty list means that the plain unit
// set serves, as for QELS in ENG.
const TableCase kTables[] = {
    {kDrax,
     kSi,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "BAR"},
      {"MASS-HEAT-CA", "KJ/KG-K"},
      {"VISCOSITY", "MN-SEC/SQM"}}},
    {kDrax, kEng, {{"SURFACE-TENS", "LBF/FT"}}},
    {kDrax,
     kMet,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "KG/SQCM"},
      {"ENTHALPY-FLO", "KCAL/HR"},
      {"MASS-DENSITY", "KG/CUM"}}},
    {kQels,
     kSi,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "BAR"},
      {"MASS-HEAT-CA", "KJ/KG-K"},
      {"VISCOSITY", "CP"},
      {"MASS-ENTHALP", "KJ/KG"},
      {"SURFACE-TENS", "DYNE/CM"},
      {"MASS-FLOW", "KG/HR"}}},
    {kQels, kEng, {}},
    {kQels,
     kMet,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "KG/SQCM"},
      {"MASS-DENSITY", "KG/CUM"},
      {"ENTHALPY-FLO", "KCAL/HR"}}},
    {kQern,
     kSi,
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "KPA"},
      {"MASS-DENSITY", "KG/CUM"},
      {"MASS-HEAT-CA", "KJ/KG-K"},
      {"MASS-ENTHALP", "KJ/KG"},
      {"SURFACE-TENS", "MN/M"},
      {"VISCOSITY", "MN-SEC/SQM"}}},
    {kQern, kEng, {{"MASS-FLOW", "MLB/HR"}}},
    {kQern,
     kMet,
     {{"MASS-FLOW", "TONNE/HR"},
      {"TEMPERATURE", "C"},
      {"PRESSURE", "KG/SQCM"},
      {"MASS-DENSITY", "KG/CUM"}}},
    // M-QELS files are always plain SI: no table for any set.
    {kMqels, kSi, {}},
    {kMqels, kEng, {}},
    {kMqels, kMet, {}},
};

TEST(UnitTables, HoldTheEntriesOfEachInterfaceAndUnitSetInOrder) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE("interface " + std::to_string(c.interface_kind) + ", unit set " +
                 std::to_string(c.unit_set));
    const UnitTable table = BuildUnitTable(c.interface_kind, c.unit_set);
    // A wrong count must stop the test here, because the loop below indexes the table by the
    // expected entries.
    ASSERT_EQ(table.count, static_cast<std::int64_t>(c.entries.size()));
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      // Full fixed width: the toolkit receives 12 and 16 characters, blank-padded.
      EXPECT_EQ(table.quantity_names[i].str(), Text<12>(c.entries[i].first).str());
      EXPECT_EQ(table.unit_labels[i].str(), Text<16>(c.entries[i].second).str());
    }
  }
}

TEST(UnitTables, QuantityNamesAreTheToolkitNamesCutToTwelve) {
  // Longer toolkit names reach the toolkit in their 12-character form.
  const UnitTable qels = BuildUnitTable(kQels, kSi);
  // Positions count from 0: in the QELS SI table the third, fifth and sixth entries have names
  // that fill all 12 characters.
  EXPECT_EQ(qels.quantity_names[2].str(), "MASS-HEAT-CA");
  EXPECT_EQ(qels.quantity_names[4].str(), "MASS-ENTHALP");
  EXPECT_EQ(qels.quantity_names[5].str(), "SURFACE-TENS");
  EXPECT_EQ(BuildUnitTable(kDrax, kMet).quantity_names[2].str(), "ENTHALPY-FLO");
}

TEST(UnitTables, NoTableWithoutAnInterfaceOrUnitSet) {
  EXPECT_EQ(BuildUnitTable(kNoInterface, kSi).count, 0);
  // Unit set 0 would give row index -1, so it has to be turned away before the lookup.
  EXPECT_EQ(BuildUnitTable(kDrax, kNoUnitSet).count, 0);
}

TEST(UnitSetNames, AreFourCharactersBlankPadded) {
  EXPECT_EQ(UnitSetName(kSi).str(), "SI  ");
  EXPECT_EQ(UnitSetName(kEng).str(), "ENG ");
  EXPECT_EQ(UnitSetName(kMet).str(), "MET ");
  // A number outside 1 to 3 gives four blanks, not an empty string, so the width stays the same.
  EXPECT_EQ(UnitSetName(kNoUnitSet).str(), "    ");
}

}  // namespace
}  // namespace curvex

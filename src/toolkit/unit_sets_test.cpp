/*
 * Checks that unit lookup, conversion from SI and unit selection give fixed expected answers. One
 * table drives the path from quantity name to unit to converted number, and a second gives the
 * label each named set must deliver for each quantity. The selection tests call select several
 * times on one UnitSelection and read the units back after each call, so the order of calls within
 * a test matters. No selection is shared between tests.
 */
#include "toolkit/unit_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace curvex::toolkit {
namespace {

// Every unit, one SI value in and the value expected out. The expected values
// come from the units' definitions (lb = 0.45359237 kg, ft = 0.3048 m,
// Btu = 1055.05585262 J, cal = 4.1868 J, lbf = lb x 9.80665 m/s2), not from the
// factors of the table under test, so a mistyped factor shows.
struct ConversionCase {
  const char* quantity;
  const char* label;
  // Input in SI, as summary files hold it. The temperature rows use 373.15 because it brings the
  // offset b into play: for F, a is 5/9 and b about 255.372, so (373.15 - 255.372) / (5/9) gives
  // 212. R has no offset, and 373.15 x 1.8 gives 671.67.
  double si;
  // Must not be zero, since the test scales its tolerance by this value and a zero would demand an
  // exact match.
  double expected;
};
constexpr ConversionCase kConversions[] = {
    {"TEMPERATURE", "K", 300.0, 300.0},
    {"TEMPERATURE", "C", 373.15, 100.0},
    {"TEMPERATURE", "F", 373.15, 212.0},
    {"TEMPERATURE", "R", 373.15, 671.67},
    {"PRESSURE", "N/SQM", 101325.0, 101325.0},
    {"PRESSURE", "KPA", 101325.0, 101.325},
    {"PRESSURE", "BAR", 101325.0, 1.01325},
    {"PRESSURE", "ATM", 101325.0, 1.0},
    {"PRESSURE", "PSI", 101325.0, 14.6959487755135},
    {"PRESSURE", "KG/SQCM", 101325.0, 1.03322745279989},
    {"ENTHALPY-FLO", "WATT", 1000.0, 1000.0},
    {"ENTHALPY-FLO", "BTU/HR", 1000.0, 3412.14163312794},
    {"ENTHALPY-FLO", "CAL/SEC", 1000.0, 238.845896627496},
    {"ENTHALPY-FLO", "KCAL/HR", 1000.0, 859.845227858985},
    {"MASS-FLOW", "KG/SEC", 2.5, 2.5},
    {"MASS-FLOW", "KG/HR", 2.5, 9000.0},
    {"MASS-FLOW", "LB/HR", 2.5, 19841.603596639},
    {"MASS-FLOW", "MLB/HR", 2.5, 19.841603596639},
    {"MASS-FLOW", "TONNE/HR", 2.5, 9.0},
    {"MASS-DENSITY", "KG/CUM", 998.0, 998.0},
    {"MASS-DENSITY", "LB/CUFT", 998.0, 62.3031046549923},
    {"MASS-DENSITY", "GM/CC", 998.0, 0.998},
    {"MOLE-DENSITY", "KMOL/CUM", 55.4, 55.4},
    {"MOLE-DENSITY", "LBMOL/CUFT", 55.4, 3.45850901591841},
    {"MOLE-DENSITY", "MOL/CC", 55.4, 0.0554},
    {"VISCOSITY", "N-SEC/SQM", 0.00089, 0.00089},
    {"VISCOSITY", "CP", 0.00089, 0.89},
    {"VISCOSITY", "MN-SEC/SQM", 0.00089, 0.89},
    {"THERMAL-COND", "WATT/M-K", 0.6, 0.6},
    {"THERMAL-COND", "BTU/HR-FT-R", 0.6, 0.346673589925799},
    {"THERMAL-COND", "KCAL/HR-M-K", 0.6, 0.515907136715391},
    {"MASS-HEAT-CA", "J/KG-K", 4180.0, 4180.0},
    {"MASS-HEAT-CA", "KJ/KG-K", 4180.0, 4.18},
    {"MASS-HEAT-CA", "BTU/LB-R", 4180.0, 0.998375847902933},
    {"MASS-HEAT-CA", "CAL/GM-K", 4180.0, 0.998375847902933},
    {"MOLE-HEAT-CA", "J/KMOL-K", 75300.0, 75300.0},
    {"MOLE-HEAT-CA", "BTU/LBMOL-R", 75300.0, 17.9850960160504},
    {"MOLE-HEAT-CA", "CAL/MOL-K", 75300.0, 17.9850960160504},
    {"MASS-ENTHALP", "J/KG", -1.2e7, -1.2e7},
    {"MASS-ENTHALP", "KJ/KG", -1.2e7, -12000.0},
    {"MASS-ENTHALP", "BTU/LB", -1.2e7, -5159.07136715391},
    {"MASS-ENTHALP", "CAL/GM", -1.2e7, -2866.15075952995},
    {"MOLE-ENTHALP", "J/KMOL", -2.4e8, -2.4e8},
    {"MOLE-ENTHALP", "BTU/LBMOL", -2.4e8, -103181.427343078},
    {"MOLE-ENTHALP", "CAL/MOL", -2.4e8, -57323.015190599},
    {"SURFACE-TENS", "N/M", 0.072, 0.072},
    {"SURFACE-TENS", "DYNE/CM", 0.072, 72.0},
    {"SURFACE-TENS", "MN/M", 0.072, 72.0},
    {"SURFACE-TENS", "LBF/FT", 0.072, 0.00493356714168901},
};

TEST(UnitConversion, EveryKnownUnitConvertsFromSi) {
  for (const ConversionCase& c : kConversions) {
    // Names the row in a failure message; the trace ends with the iteration, so rows do not pile
    // up.
    SCOPED_TRACE(std::string(c.quantity) + " " + c.label);
    std::optional<Quantity> q = FindQuantity(c.quantity);
    // An ASSERT leaves the whole test, so a name that is not found stops the loop here before q is
    // dereferenced; a wrong conversion below only records a failure and lets the later rows run.
    ASSERT_TRUE(q.has_value());
    const Unit* u = FindUnit(*q, c.label);
    ASSERT_NE(u, nullptr);
    // The tolerance is relative because expected values run from about 0.005 to 2.4e8; a fixed one
    // would be too loose for the small values or too tight for the large.
    EXPECT_NEAR(FromSi(c.si, *u), c.expected, std::fabs(c.expected) * 1e-12);
  }
}

TEST(UnitConversion, LabelsBelongToTheirQuantityOnly) {
  // A label of another quantity is no unit of this one.
  EXPECT_EQ(FindUnit(Quantity::kTemperature, "KPA"), nullptr);
  // DYNE/CM is a known label, but of surface tension, so the search must compare the quantity as
  // well as the text.
  EXPECT_EQ(FindUnit(Quantity::kViscosity, "DYNE/CM"), nullptr);
  EXPECT_EQ(FindUnit(Quantity::kPressure, "kpa"), nullptr);  // labels are upper case
  // Trailing blanks of the 16-character label fields do not count.
  EXPECT_NE(FindUnit(Quantity::kPressure, "KPA             "), nullptr);
  // Thirteen characters: the lookup must not shorten a longer name to make it match.
  EXPECT_FALSE(FindQuantity("ENTHALPY-FLOW").has_value());  // the callers' names are cut to 12
  EXPECT_TRUE(FindQuantity("ENTHALPY-FLO").has_value());
}

struct SetCase {
  const char* quantity;
  const char* si;
  const char* eng;
  const char* met;
};
// One row for each of the 13 quantities. A quantity added to the enum is covered here only once it
// has its own row.
constexpr SetCase kSets[] = {
    {"TEMPERATURE", "K", "F", "K"},
    {"PRESSURE", "N/SQM", "PSI", "ATM"},
    {"ENTHALPY-FLO", "WATT", "BTU/HR", "CAL/SEC"},
    {"MASS-FLOW", "KG/SEC", "LB/HR", "KG/HR"},
    {"MASS-DENSITY", "KG/CUM", "LB/CUFT", "GM/CC"},
    {"MOLE-DENSITY", "KMOL/CUM", "LBMOL/CUFT", "MOL/CC"},
    {"VISCOSITY", "N-SEC/SQM", "CP", "CP"},
    {"THERMAL-COND", "WATT/M-K", "BTU/HR-FT-R", "KCAL/HR-M-K"},
    {"MASS-HEAT-CA", "J/KG-K", "BTU/LB-R", "CAL/GM-K"},
    {"MOLE-HEAT-CA", "J/KMOL-K", "BTU/LBMOL-R", "CAL/MOL-K"},
    {"MASS-ENTHALP", "J/KG", "BTU/LB", "CAL/GM"},
    {"MOLE-ENTHALP", "J/KMOL", "BTU/LBMOL", "CAL/MOL"},
    {"SURFACE-TENS", "N/M", "DYNE/CM", "DYNE/CM"},
};

TEST(UnitSets, NamedSetsGiveTheirUnits) {
  // One object goes through all three sets, so a unit left over from the set before would show.
  UnitSelection selection;
  for (const char* name : {"SI  ", "ENG ", "MET "}) {
    ASSERT_TRUE(selection.select(name, 0, {}, {}));
    for (const SetCase& c : kSets) {
      SCOPED_TRACE(std::string(name) + c.quantity);
      // The first letters S, E and M are enough to tell the three sets apart.
      const char* expected = name[0] == 'S' ? c.si : name[0] == 'E' ? c.eng : c.met;
      // The label is a string_view, so this compares characters and not pointers.
      EXPECT_EQ(selection.unit(*FindQuantity(c.quantity)).label, expected);
    }
  }
}

TEST(UnitSets, OverridesApplyUntilTheNextSelection) {
  UnitSelection selection;
  std::vector<Text<12>> names = {"TEMPERATURE", "PRESSURE", "MASS-HEAT-CA", "VISCOSITY"};
  // Paired with names by position. Each label differs from the SI set's own unit, so an override
  // that was not applied cannot pass unnoticed.
  std::vector<Text<16>> labels = {"C", "BAR", "KJ/KG-K", "MN-SEC/SQM"};
  ASSERT_TRUE(selection.select("SI  ", 4, names, labels));
  EXPECT_EQ(selection.unit(Quantity::kTemperature).label, "C");
  EXPECT_EQ(selection.unit(Quantity::kPressure).label, "BAR");
  EXPECT_EQ(selection.unit(Quantity::kMassHeatCapacity).label, "KJ/KG-K");
  EXPECT_EQ(selection.unit(Quantity::kViscosity).label, "MN-SEC/SQM");
  EXPECT_EQ(selection.unit(Quantity::kEnthalpyFlow).label, "WATT");  // not listed: the set's unit

  // Only the first `count` entries count.
  ASSERT_TRUE(selection.select("MET ", 1, names, labels));
  // The MET set itself gives K, so C can only come from the first entry.
  EXPECT_EQ(selection.unit(Quantity::kTemperature).label, "C");
  // ATM shows two things: the second entry was not read, and BAR from the call before is gone.
  EXPECT_EQ(selection.unit(Quantity::kPressure).label, "ATM");

  // Count 0: the plain set, the earlier overrides gone.
  ASSERT_TRUE(selection.select("MET ", 0, names, labels));
  EXPECT_EQ(selection.unit(Quantity::kTemperature).label, "K");
}

TEST(UnitSets, UnknownEntriesFailButTheKnownOnesApply) {
  UnitSelection selection;
  // The second entry has an unknown quantity and the third an unknown label. A good entry stands
  // last to prove that select goes on after a failure.
  std::vector<Text<12>> names = {"TEMPERATURE", "NOSUCHTHING", "PRESSURE", "MASS-FLOW"};
  std::vector<Text<16>> labels = {"C", "KPA", "FURLONG", "TONNE/HR"};
  EXPECT_FALSE(selection.select("SI  ", 4, names, labels));
  EXPECT_EQ(selection.unit(Quantity::kTemperature).label, "C");
  // The entry with the unknown label leaves the set's own unit in place.
  EXPECT_EQ(selection.unit(Quantity::kPressure).label, "N/SQM");
  EXPECT_EQ(selection.unit(Quantity::kMassFlow).label, "TONNE/HR");

  // An unknown set keeps the set that was in force; its overrides still apply.
  ASSERT_TRUE(selection.select("ENG ", 0, {}, {}));
  // Count 1 takes in only the valid temperature entry, so the unknown set name alone causes the
  // false.
  EXPECT_FALSE(selection.select("CGS ", 1, names, labels));
  EXPECT_EQ(selection.set(), UnitSetName::kEng);
  // ENG by itself would give F.
  EXPECT_EQ(selection.unit(Quantity::kTemperature).label, "C");
  EXPECT_EQ(selection.unit(Quantity::kPressure).label, "PSI");

  // A count beyond the lists is refused; the listed entries apply.
  EXPECT_FALSE(selection.select("SI  ", 7, names, labels));
  // The fourth and last listed entry; SI by itself would give KG/SEC.
  EXPECT_EQ(selection.unit(Quantity::kMassFlow).label, "TONNE/HR");
}

}  // namespace
}  // namespace curvex::toolkit

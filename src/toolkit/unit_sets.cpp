/*
 * Converts caller-supplied text into units of measure and keeps one chosen unit per quantity. Two
 * constant tables drive it: one holds the known units, the other the default labels of the SI, ENG
 * and MET sets, and compile-time checks tie them together. A selection first loads a whole set and
 * then lays individual overrides on top, so the order of those two steps matters. Units are handed
 * out as pointers or references into the constant table, so they stay valid for the life of the
 * program and nobody frees them.
 */
#include "toolkit/unit_sets.h"

namespace curvex::toolkit {
namespace {

using Q = Quantity;

// Every unit the toolkit knows. The first unit of each quantity is its SI unit.
constexpr Unit kUnits[] = {
    {Q::kTemperature, "K", 1.0, 0.0},
    {Q::kTemperature, "C", 1.0, 273.15},
    {Q::kTemperature, "F", 5.0 / 9.0, 459.67 * 5.0 / 9.0},
    {Q::kTemperature, "R", 5.0 / 9.0, 0.0},
    {Q::kPressure, "N/SQM", 1.0, 0.0},
    {Q::kPressure, "KPA", 1000.0, 0.0},
    {Q::kPressure, "BAR", 100000.0, 0.0},
    {Q::kPressure, "ATM", 101325.0, 0.0},
    {Q::kPressure, "PSI", 6894.757293168361, 0.0},
    {Q::kPressure, "KG/SQCM", 98066.5, 0.0},
    {Q::kEnthalpyFlow, "WATT", 1.0, 0.0},
    {Q::kEnthalpyFlow, "BTU/HR", 0.29307107017222, 0.0},
    {Q::kEnthalpyFlow, "CAL/SEC", 4.1868, 0.0},
    {Q::kEnthalpyFlow, "KCAL/HR", 1.163, 0.0},
    {Q::kMassFlow, "KG/SEC", 1.0, 0.0},
    {Q::kMassFlow, "KG/HR", 1.0 / 3600.0, 0.0},
    {Q::kMassFlow, "LB/HR", 0.45359237 / 3600.0, 0.0},
    {Q::kMassFlow, "MLB/HR", 453.59237 / 3600.0, 0.0},
    {Q::kMassFlow, "TONNE/HR", 1000.0 / 3600.0, 0.0},
    {Q::kMassDensity, "KG/CUM", 1.0, 0.0},
    {Q::kMassDensity, "LB/CUFT", 16.018463373960138, 0.0},
    {Q::kMassDensity, "GM/CC", 1000.0, 0.0},
    {Q::kMoleDensity, "KMOL/CUM", 1.0, 0.0},
    {Q::kMoleDensity, "LBMOL/CUFT", 16.018463373960138, 0.0},
    {Q::kMoleDensity, "MOL/CC", 1000.0, 0.0},
    {Q::kViscosity, "N-SEC/SQM", 1.0, 0.0},
    {Q::kViscosity, "CP", 0.001, 0.0},
    {Q::kViscosity, "MN-SEC/SQM", 0.001, 0.0},
    {Q::kThermalConductivity, "WATT/M-K", 1.0, 0.0},
    {Q::kThermalConductivity, "BTU/HR-FT-R", 1.730734666371391, 0.0},
    {Q::kThermalConductivity, "KCAL/HR-M-K", 1.163, 0.0},
    {Q::kMassHeatCapacity, "J/KG-K", 1.0, 0.0},
    {Q::kMassHeatCapacity, "KJ/KG-K", 1000.0, 0.0},
    {Q::kMassHeatCapacity, "BTU/LB-R", 4186.8, 0.0},
    {Q::kMassHeatCapacity, "CAL/GM-K", 4186.8, 0.0},
    {Q::kMoleHeatCapacity, "J/KMOL-K", 1.0, 0.0},
    {Q::kMoleHeatCapacity, "BTU/LBMOL-R", 4186.8, 0.0},
    {Q::kMoleHeatCapacity, "CAL/MOL-K", 4186.8, 0.0},
    {Q::kMassEnthalpy, "J/KG", 1.0, 0.0},
    {Q::kMassEnthalpy, "KJ/KG", 1000.0, 0.0},
    {Q::kMassEnthalpy, "BTU/LB", 2326.0, 0.0},
    {Q::kMassEnthalpy, "CAL/GM", 4186.8, 0.0},
    {Q::kMoleEnthalpy, "J/KMOL", 1.0, 0.0},
    {Q::kMoleEnthalpy, "BTU/LBMOL", 2326.0, 0.0},
    {Q::kMoleEnthalpy, "CAL/MOL", 4186.8, 0.0},
    {Q::kSurfaceTension, "N/M", 1.0, 0.0},
    {Q::kSurfaceTension, "DYNE/CM", 0.001, 0.0},
    {Q::kSurfaceTension, "MN/M", 0.001, 0.0},
    {Q::kSurfaceTension, "LBF/FT", 14.593902937206364, 0.0},
};

// The callers' quantity names and the labels of the three named sets.
struct QuantityRow {
  Quantity quantity;
  // No name runs past twelve characters, in line with the Text<12> names that select receives;
  // ENTHALPY-FLO is exactly twelve.
  std::string_view name;
  // Labels, not pointers: each must match an entry of kUnits character for character, under the
  // same quantity.
  std::string_view si, eng, met;
};
constexpr QuantityRow kQuantities[kQuantityCount] = {
    {Q::kTemperature, "TEMPERATURE", "K", "F", "K"},
    {Q::kPressure, "PRESSURE", "N/SQM", "PSI", "ATM"},
    {Q::kEnthalpyFlow, "ENTHALPY-FLO", "WATT", "BTU/HR", "CAL/SEC"},
    {Q::kMassFlow, "MASS-FLOW", "KG/SEC", "LB/HR", "KG/HR"},
    {Q::kMassDensity, "MASS-DENSITY", "KG/CUM", "LB/CUFT", "GM/CC"},
    {Q::kMoleDensity, "MOLE-DENSITY", "KMOL/CUM", "LBMOL/CUFT", "MOL/CC"},
    {Q::kViscosity, "VISCOSITY", "N-SEC/SQM", "CP", "CP"},
    {Q::kThermalConductivity, "THERMAL-COND", "WATT/M-K", "BTU/HR-FT-R", "KCAL/HR-M-K"},
    {Q::kMassHeatCapacity, "MASS-HEAT-CA", "J/KG-K", "BTU/LB-R", "CAL/GM-K"},
    {Q::kMoleHeatCapacity, "MOLE-HEAT-CA", "J/KMOL-K", "BTU/LBMOL-R", "CAL/MOL-K"},
    {Q::kMassEnthalpy, "MASS-ENTHALP", "J/KG", "BTU/LB", "CAL/GM"},
    {Q::kMoleEnthalpy, "MOLE-ENTHALP", "J/KMOL", "BTU/LBMOL", "CAL/MOL"},
    {Q::kSurfaceTension, "SURFACE-TENS", "N/M", "DYNE/CM", "DYNE/CM"},
};

// QuantityName and SetUnit index kQuantities by the enum value without searching, so row i must
// describe quantity i. A row left out fails too: the array's tail is then zero-filled, and
// quantity 0 does not equal its index.
constexpr bool RowsInQuantityOrder() {
  for (std::size_t i = 0; i < kQuantityCount; ++i)
    if (static_cast<std::size_t>(kQuantities[i].quantity) != i) return false;
  return true;
}
static_assert(RowsInQuantityOrder());

// Exact, case-sensitive match for the table's own labels, usable at compile time. Text from
// callers goes through FindUnit instead. The quantity is part of the key, so a pressure label is
// not found under temperature.
constexpr const Unit* UnitOf(Quantity q, std::string_view label) {
  for (const Unit& u : kUnits)
    if (u.quantity == q && u.label == label) return &u;
  return nullptr;
}

// Every label of the named sets is a known unit of its quantity.
constexpr bool SetsUseKnownUnits() {
  for (const QuantityRow& r : kQuantities)
    if (!UnitOf(r.quantity, r.si) || !UnitOf(r.quantity, r.eng) || !UnitOf(r.quantity, r.met))
      return false;
  return true;
}
// SetUnit dereferences the result of UnitOf without a null test and relies on this check; a
// mistyped label stops the build.
static_assert(SetsUseKnownUnits());

}  // namespace

// Returns an empty optional for an unknown name, which select counts as a failed entry.
std::optional<Quantity> FindQuantity(std::string_view name) {
  for (const QuantityRow& r : kQuantities)
    if (same_text(r.name, name)) return r.quantity;
  return std::nullopt;
}

// Direct index, so q must be a real quantity below kQuantityCount.
std::string_view QuantityName(Quantity q) { return kQuantities[static_cast<std::size_t>(q)].name; }

// Null means the label is unknown or belongs to another quantity.
const Unit* FindUnit(Quantity q, std::string_view label) {
  for (const Unit& u : kUnits)
    if (u.quantity == q && same_text(u.label, label)) return &u;
  return nullptr;
}

std::optional<UnitSetName> FindUnitSet(std::string_view name) {
  if (same_text(name, "SI")) return UnitSetName::kSi;
  if (same_text(name, "ENG")) return UnitSetName::kEng;
  if (same_text(name, "MET")) return UnitSetName::kMet;
  return std::nullopt;
}

const Unit& SetUnit(UnitSetName set, Quantity q) {
  const QuantityRow& r = kQuantities[static_cast<std::size_t>(q)];
  // Any value other than kSi and kEng falls through to the MET column, so a new set needs its own
  // branch here.
  std::string_view label = set == UnitSetName::kSi    ? r.si
                           : set == UnitSetName::kEng ? r.eng
                                                      : r.met;
  return *UnitOf(q, label);
}

// Overwrites every slot, dropping earlier overrides and leaving no pointer in units_ unset.
void UnitSelection::reset(UnitSetName set) {
  set_ = set;
  for (std::size_t i = 0; i < kQuantityCount; ++i)
    units_[i] = &SetUnit(set, static_cast<Quantity>(i));
}

// Returns false if anything was not understood, yet still applies the rest. With ENG and the
// single pair PRESSURE, BAR, pressure becomes BAR and the other quantities keep their ENG units.
bool UnitSelection::select(std::string_view set_name, std::int64_t count,
                           std::span<const Text<12>> names, std::span<const Text<16>> labels) {
  bool known = true;
  std::optional<UnitSetName> set = FindUnitSet(set_name);
  if (!set) known = false;
  // An unknown set name keeps the current set, but its defaults are still reloaded, so old
  // overrides go either way. This must precede the loop, or it would erase the new overrides.
  reset(set.value_or(set_));
  // A zero or negative count means no overrides and is not an error.
  std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  // Pairs exist only up to the shorter span. A count of 5 with 3 names and 4 labels handles 3
  // pairs and returns false.
  std::size_t listed = std::min(names.size(), labels.size());
  if (n > listed) {
    known = false;
    n = listed;
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::optional<Quantity> q = FindQuantity(names[i].view());
    const Unit* u = q ? FindUnit(*q, labels[i].view()) : nullptr;
    if (!u) {
      known = false;
      // The quantity keeps what it had, either the set's default or an earlier pair's unit.
      continue;
    }
    // If a quantity is listed twice, the last valid pair wins.
    units_[static_cast<std::size_t>(*q)] = u;
  }
  return known;
}

}  // namespace curvex::toolkit

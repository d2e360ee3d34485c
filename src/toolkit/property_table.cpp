/*
 * Looks a property name up in one constant table; the two other functions answer from the row
 * found, so a name the table lacks counts no basis and has no quantity.
 */
#include "toolkit/property_table.h"

#include "text/text.h"

namespace curvex::toolkit {
namespace {

using Q = Quantity;

constexpr PropertyRow kProperties[] = {
    {"HMX", Q::kMassEnthalpy, Q::kMoleEnthalpy, true},
    {"RHOMX", Q::kMassDensity, Q::kMoleDensity, true},
    {"CPMX", Q::kMassHeatCapacity, Q::kMoleHeatCapacity, true},
    {"MUMX", Q::kViscosity, Q::kViscosity, false},
    {"KMX", Q::kThermalConductivity, Q::kThermalConductivity, false},
    {"SIGMAMX", Q::kSurfaceTension, Q::kSurfaceTension, false},
    {"PCMX", Q::kPressure, Q::kPressure, false},
    {"MASSFLMX", Q::kMassFlow, Q::kMassFlow, false},
    {"MASSVFRA", std::nullopt, std::nullopt, false},
    {"MWMX", std::nullopt, std::nullopt, false},
};

// The table's names have no trailing blanks: the name is trimmed once, and
// only a name of its length is compared (this runs for every profile).
static_assert([] {
  for (const PropertyRow& r : kProperties)
    if (trimmed_length(r.name) != r.name.size()) return false;
  return true;
}());

}  // namespace

// A linear search; the pointer returned is into static storage, so it stays valid and callers own
// nothing.
const PropertyRow* FindProperty(std::string_view name) {
  name = name.substr(0, trimmed_length(name));
  for (const PropertyRow& r : kProperties)
    if (r.name.size() == name.size() && r.name == name) return &r;
  return nullptr;
}

bool BasisCounts(std::string_view name) {
  const PropertyRow* r = FindProperty(name);
  return r && r->basis_counts;
}

std::optional<Quantity> PropertyQuantity(std::string_view name, std::string_view basis) {
  const PropertyRow* r = FindProperty(name);
  if (!r) return std::nullopt;
  // The basis is read only where it counts: HMX with MOLE gives mole enthalpy, MUMX with MOLE
  // still viscosity. A basis that is not MOLE falls through to the mass quantity.
  if (r->basis_counts && same_text(basis, "MOLE")) return r->mole;
  return r->mass;
}

}  // namespace curvex::toolkit

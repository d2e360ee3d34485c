// Unit sets of the toolkit: the quantities it converts, the units it knows for
// each, the three named sets and the overrides a caller lays over a set.
// Summary files hold SI values; a value is delivered as (SI - b) / a.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "text/text.h"

namespace curvex::toolkit {

enum class Quantity : std::uint8_t {
  kTemperature,
  kPressure,
  kEnthalpyFlow,
  kMassFlow,
  kMassDensity,
  kMoleDensity,
  kViscosity,
  kThermalConductivity,
  kMassHeatCapacity,
  kMoleHeatCapacity,
  kMassEnthalpy,
  kMoleEnthalpy,
  kSurfaceTension,
};
inline constexpr std::size_t kQuantityCount = 13;

// SI value = a * value + b.
struct Unit {
  Quantity quantity;
  std::string_view label;
  double a;
  double b;
};

enum class UnitSetName : std::uint8_t { kSi, kEng, kMet };

// The quantity of a 12-character quantity name ("ENTHALPY-FLO"); trailing
// blanks ignored, case as the callers pass it (upper case).
std::optional<Quantity> FindQuantity(std::string_view name);
// The caller's name of a quantity, as FindQuantity takes it.
std::string_view QuantityName(Quantity q);
// A unit of a quantity by its label ("KJ/KG-K"); nullptr when the quantity has
// no such unit.
const Unit* FindUnit(Quantity q, std::string_view label);
// "SI  ", "ENG ", "MET " (trailing blanks ignored).
std::optional<UnitSetName> FindUnitSet(std::string_view name);
// The unit of a quantity in a named set.
const Unit& SetUnit(UnitSetName set, Quantity q);

// The value of an SI value in a unit; values above the missing threshold
// are the caller's business (they are never converted).
inline double FromSi(double si, const Unit& u) { return (si - u.b) / u.a; }

// The units values are delivered in: a named set with some quantities
// overridden.
class UnitSelection {
 public:
  UnitSelection() { reset(UnitSetName::kSi); }

  // The plain named set, no overrides.
  void reset(UnitSetName set);
  // The named set (kept as it is when `set_name` is unknown) with the first
  // `count` quantities of `names` in the units of `labels`, replacing earlier
  // overrides. False when the set name, a quantity name or a label is unknown,
  // or the count exceeds the lists; the known entries apply all the same.
  bool select(std::string_view set_name, std::int64_t count, std::span<const Text<12>> names,
              std::span<const Text<16>> labels);

  UnitSetName set() const { return set_; }
  const Unit& unit(Quantity q) const { return *units_[static_cast<std::size_t>(q)]; }

 private:
  UnitSetName set_ = UnitSetName::kSi;
  std::array<const Unit*, kQuantityCount> units_{};
};

}  // namespace curvex::toolkit

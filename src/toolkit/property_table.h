// The properties the toolkit converts: which quantity each is, and whether the
// basis (MASS or MOLE) tells two profiles of it apart. Any other property is
// delivered as stored, without a unit label.
#pragma once

#include <optional>
#include <string_view>

#include "toolkit/unit_sets.h"

namespace curvex::toolkit {

struct PropertyRow {
  std::string_view name;
  std::optional<Quantity>
      mass;  // quantity of a MASS profile (or of any, when the basis does not count)
  std::optional<Quantity> mole;  // quantity of a MOLE profile
  bool basis_counts;
};

// The row of a property name (trailing blanks ignored); nullptr for a name the
// table does not hold.
const PropertyRow* FindProperty(std::string_view name);

// Whether profiles of this property are told apart by their basis; false for
// a property the table does not hold.
bool BasisCounts(std::string_view name);

// The quantity a profile's values are, by property name and stored basis;
// nothing for a dimensionless or unknown property.
std::optional<Quantity> PropertyQuantity(std::string_view name, std::string_view basis);

}  // namespace curvex::toolkit

// Unit sets and the interface unit tables handed to the toolkit with TKUNIT.
#pragma once

#include <array>
#include <cstdint>

#include "text/text.h"

namespace curvex {

inline constexpr std::size_t kMaxUnitTableEntries = 7;

struct UnitTable {
  std::int64_t count = 0;
  std::array<Text<12>, kMaxUnitTableEntries> quantity_names;
  std::array<Text<16>, kMaxUnitTableEntries> unit_labels;
};

// "SI  ", "ENG ", "MET " for unit sets 1 to 3.
Text<4> UnitSetName(std::int64_t unit_set);

// The table for an interface kind (1 QELS, 2 QERN, 3 D-RAX, 4 M-QELS) and an
// output unit set; M-QELS has none (count 0).
UnitTable BuildUnitTable(std::int64_t interface_kind, std::int64_t output_unit_set);

}  // namespace curvex

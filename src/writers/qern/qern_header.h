// The heading of a new QERN file: where the data came from, the problem and
// case descriptions the user types, and the units system of the file.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/interface_file.h"

namespace curvex {

struct QernUnitsSystem {
  std::string_view name;  // as the file's comment names it
  std::int64_t code;      // as the CONT card carries it
};

// The units system of output unit set 1 (SI), 2 (ENG) or 3 (MET).
QernUnitsSystem QernUnitsSystemOf(std::int64_t output_unit_set);

// Writes the heading records and asks for the two descriptions. EXIT and QUIT
// are taken as descriptions; "?" shows the help and asks again.
void WriteQernHeader(Console& console, InterfaceFile& file, std::int64_t output_unit_set);

}  // namespace curvex

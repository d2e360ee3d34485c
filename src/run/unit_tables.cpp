/*
 * Gives a unit set its four-character name and copies the unit entries in an interface's row into
 * the fixed-size table for the toolkit; an unknown number gives a blank name or an empty table.
 */
#include "run/unit_tables.h"

#include "run/interfaces.h"
#include "run/run_record.h"

namespace curvex {

Text<4> UnitSetName(std::int64_t unit_set) {
  switch (unit_set) {
    case kSi:
      return Text<4>("SI  ");
    case kEng:
      return Text<4>("ENG ");
    case kMet:
      return Text<4>("MET ");
    default:
      return Text<4>();
  }
}

UnitTable BuildUnitTable(std::int64_t interface_kind, std::int64_t output_unit_set) {
  UnitTable table;
  const Interface* interface = FindInterface(interface_kind);
  if (interface == nullptr || output_unit_set < kSi || output_unit_set > kMet) return table;
  // Sets 1 to 3 select rows 0 to 2. A row must hold at most kMaxUnitTableEntries entries, which
  // interfaces_test.cpp checks.
  for (const UnitEntry& entry :
       interface->unit_rows[static_cast<std::size_t>(output_unit_set - 1)]) {
    table.quantity_names[table.count] = entry.quantity;
    table.unit_labels[table.count] = entry.label;
    ++table.count;
  }
  return table;
}

}  // namespace curvex

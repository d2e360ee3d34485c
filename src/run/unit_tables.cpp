#include "run/unit_tables.h"

#include <span>
#include <string_view>

#include "run/run_record.h"

namespace curvex {
namespace {

struct UnitEntry {
  std::string_view quantity;
  std::string_view label;
};

// The quantities whose units an interface file wants other than the plain named
// set, per interface and output unit set. Names are the toolkit's quantity names
// cut to 12 characters.
constexpr UnitEntry kDraxSi[] = {{"TEMPERATURE", "C"},
                                 {"PRESSURE", "BAR"},
                                 {"MASS-HEAT-CA", "KJ/KG-K"},
                                 {"VISCOSITY", "MN-SEC/SQM"}};
constexpr UnitEntry kDraxEng[] = {{"SURFACE-TENS", "LBF/FT"}};
constexpr UnitEntry kDraxMet[] = {{"TEMPERATURE", "C"},
                                  {"PRESSURE", "KG/SQCM"},
                                  {"ENTHALPY-FLO", "KCAL/HR"},
                                  {"MASS-DENSITY", "KG/CUM"}};
constexpr UnitEntry kQelsSi[] = {{"TEMPERATURE", "C"},        {"PRESSURE", "BAR"},
                                 {"MASS-HEAT-CA", "KJ/KG-K"}, {"VISCOSITY", "CP"},
                                 {"MASS-ENTHALP", "KJ/KG"},   {"SURFACE-TENS", "DYNE/CM"},
                                 {"MASS-FLOW", "KG/HR"}};
constexpr UnitEntry kQelsMet[] = {{"TEMPERATURE", "C"},
                                  {"PRESSURE", "KG/SQCM"},
                                  {"MASS-DENSITY", "KG/CUM"},
                                  {"ENTHALPY-FLO", "KCAL/HR"}};
constexpr UnitEntry kQernSi[] = {{"TEMPERATURE", "C"},       {"PRESSURE", "KPA"},
                                 {"MASS-DENSITY", "KG/CUM"}, {"MASS-HEAT-CA", "KJ/KG-K"},
                                 {"MASS-ENTHALP", "KJ/KG"},  {"SURFACE-TENS", "MN/M"},
                                 {"VISCOSITY", "MN-SEC/SQM"}};
constexpr UnitEntry kQernEng[] = {{"MASS-FLOW", "MLB/HR"}};
constexpr UnitEntry kQernMet[] = {{"MASS-FLOW", "TONNE/HR"},
                                  {"TEMPERATURE", "C"},
                                  {"PRESSURE", "KG/SQCM"},
                                  {"MASS-DENSITY", "KG/CUM"}};

struct TableRow {
  std::int64_t interface_kind;
  std::int64_t unit_set;
  std::span<const UnitEntry> entries;
};

// QELS with ENG and every M-QELS set have no entries: the plain named set serves.
constexpr TableRow kUnitTables[] = {
    {kDrax, kSi, kDraxSi},   {kDrax, kEng, kDraxEng}, {kDrax, kMet, kDraxMet},
    {kQels, kSi, kQelsSi},   {kQels, kMet, kQelsMet}, {kQern, kSi, kQernSi},
    {kQern, kEng, kQernEng}, {kQern, kMet, kQernMet},
};

}  // namespace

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
  for (const TableRow& row : kUnitTables) {
    if (row.interface_kind != interface_kind || row.unit_set != output_unit_set) continue;
    for (const UnitEntry& entry : row.entries) {
      table.quantity_names[table.count] = entry.quantity;
      table.unit_labels[table.count] = entry.label;
      ++table.count;
    }
  }
  return table;
}

}  // namespace curvex

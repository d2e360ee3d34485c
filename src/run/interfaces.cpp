/*
 * Holds one constant table row per interface, with its answer prefix, limits, unit lists, closing
 * records and curve writer, and offers lookups by kind and by typed answer. Set-up code copies
 * settings out of the row it finds. The lookups return pointers into the table itself, which lives
 * for the whole program, so callers neither free nor outlive them.
 */
#include "run/interfaces.h"

#include "run/run_record.h"
#include "writers/drax/drax_writer.h"
#include "writers/mqels/mqels_writer.h"
#include "writers/qels/qels_writer.h"
#include "writers/qern/qern_writer.h"

namespace curvex {
namespace {

// Each entry pairs a quantity with its unit. No quantity name in these lists exceeds 12
// characters, hence cut forms such as MASS-HEAT-CA; a new entry should keep to the same spelling.
constexpr UnitEntry kDraxSi[] = {{"TEMPERATURE", "C"},
                                 {"PRESSURE", "BAR"},
                                 {"MASS-HEAT-CA", "KJ/KG-K"},
                                 {"VISCOSITY", "MN-SEC/SQM"}};
constexpr UnitEntry kDraxEng[] = {{"SURFACE-TENS", "LBF/FT"}};
constexpr UnitEntry kDraxMet[] = {{"TEMPERATURE", "C"},
                                  {"PRESSURE", "KG/SQCM"},
                                  {"ENTHALPY-FLO", "KCAL/HR"},
                                  {"MASS-DENSITY", "KG/CUM"}};
// The SI lists differ between interfaces and cannot be merged: viscosity is CP here but MN-SEC/SQM
// for D-RAX and QERN.
constexpr UnitEntry kQelsSi[] = {{"TEMPERATURE", "C"},        {"PRESSURE", "BAR"},
                                 {"MASS-HEAT-CA", "KJ/KG-K"}, {"VISCOSITY", "CP"},
                                 {"MASS-ENTHALP", "KJ/KG"},   {"SURFACE-TENS", "DYNE/CM"},
                                 {"MASS-FLOW", "KG/HR"}};
constexpr UnitEntry kQelsMet[] = {{"TEMPERATURE", "C"},
                                  {"PRESSURE", "KG/SQCM"},
                                  {"MASS-DENSITY", "KG/CUM"},
                                  {"ENTHALPY-FLO", "KCAL/HR"}};
// Pressure is KPA here, not BAR as in the other SI lists; 1 bar is 100 kPa.
constexpr UnitEntry kQernSi[] = {{"TEMPERATURE", "C"},       {"PRESSURE", "KPA"},
                                 {"MASS-DENSITY", "KG/CUM"}, {"MASS-HEAT-CA", "KJ/KG-K"},
                                 {"MASS-ENTHALP", "KJ/KG"},  {"SURFACE-TENS", "MN/M"},
                                 {"VISCOSITY", "MN-SEC/SQM"}};
constexpr UnitEntry kQernEng[] = {{"MASS-FLOW", "MLB/HR"}};
constexpr UnitEntry kQernMet[] = {{"MASS-FLOW", "TONNE/HR"},
                                  {"TEMPERATURE", "C"},
                                  {"PRESSURE", "KG/SQCM"},
                                  {"MASS-DENSITY", "KG/CUM"}};

// Fills a place in unit_rows where an interface lists no units for that set.
constexpr std::span<const UnitEntry> kNone;

// The raw strings keep the double quotes as part of each record's text.
constexpr std::string_view kQelsClosing[] = {R"("EXEC")", R"("FINI")"};

// Row order matters to RecogniseInterface, which takes the first match. The present prefixes
// exclude one another, but a new one such as "Q" would have to come after QELS and QERN. Each
// unit_rows holds SI, ENG and MET in that order.
const Interface kInterfaces[] = {
    {.kind = kMqels,
     .name = "M-QELS",
     .answer_prefix = "M",
     .extension = ".mqf",
     .point_limit = 12,
     .curve_limit = 6,
     .always_si = true,
     .takes_non_isobaric = false,
     .eng_keeps_display_units = false,
     .unit_rows = {kNone, kNone, kNone},
     .closing_records = {},
     .write = WriteMqelsCurve},
    {.kind = kQels,
     .name = "QELS",
     .answer_prefix = "QEL",
     .extension = ".dat",
     .point_limit = 12,
     .curve_limit = 10,
     .always_si = false,
     .takes_non_isobaric = false,
     .eng_keeps_display_units = true,
     .unit_rows = {kQelsSi, kNone, kQelsMet},
     .closing_records = kQelsClosing,
     .write = WriteQelsCurve},
    {.kind = kDrax,
     .name = "D-RAX",
     .answer_prefix = "D",
     .extension = ".dri",
     .point_limit = 13,
     .curve_limit = 6,
     .always_si = false,
     .takes_non_isobaric = true,
     .eng_keeps_display_units = false,
     .unit_rows = {kDraxSi, kDraxEng, kDraxMet},
     .closing_records = {},
     .write = WriteDraxCurve},
    {.kind = kQern,
     .name = "QERN",
     .answer_prefix = "QER",
     .extension = ".dat",
     .point_limit = 0,
     .curve_limit = 24,
     .always_si = false,
     .takes_non_isobaric = false,
     .eng_keeps_display_units = true,
     .unit_rows = {kQernSi, kQernEng, kQernMet},
     .closing_records = {},
     .write = WriteQernCurve},
};

}  // namespace

std::span<const Interface> Interfaces() { return kInterfaces; }

// Null when no row has this kind, so the result needs a check before use.
const Interface* FindInterface(std::int64_t kind) {
  for (const Interface& row : kInterfaces)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Expects capitals and no leading blank. "QELSX" matches the prefix "QEL", whereas an empty answer
// matches nothing because no prefix is empty.
const Interface* RecogniseInterface(std::string_view upper_answer) {
  for (const Interface& row : kInterfaces)
    if (upper_answer.starts_with(row.answer_prefix)) return &row;
  return nullptr;
}

}  // namespace curvex

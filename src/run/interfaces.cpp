#include "run/interfaces.h"

#include "run/run_record.h"
#include "writers/drax/drax_writer.h"
#include "writers/mqels/mqels_writer.h"
#include "writers/qels/qels_writer.h"
#include "writers/qern/qern_writer.h"

namespace curvex {
namespace {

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

constexpr std::span<const UnitEntry> kNone;

constexpr std::string_view kQelsClosing[] = {R"("EXEC")", R"("FINI")"};

const Interface kInterfaces[] = {
    {kMqels,
     "M-QELS",
     "M",
     ".mqf",
     12,
     6,
     true,
     false,
     false,
     {kNone, kNone, kNone},
     {},
     WriteMqelsCurve},
    {kQels,
     "QELS",
     "QEL",
     ".dat",
     12,
     10,
     false,
     false,
     true,
     {kQelsSi, kNone, kQelsMet},
     kQelsClosing,
     WriteQelsCurve},
    {kDrax,
     "D-RAX",
     "D",
     ".dri",
     13,
     6,
     false,
     true,
     false,
     {kDraxSi, kDraxEng, kDraxMet},
     {},
     WriteDraxCurve},
    {kQern,
     "QERN",
     "QER",
     ".dat",
     0,
     24,
     false,
     false,
     true,
     {kQernSi, kQernEng, kQernMet},
     {},
     WriteQernCurve},
};

}  // namespace

std::span<const Interface> Interfaces() { return kInterfaces; }

const Interface* FindInterface(std::int64_t kind) {
  for (const Interface& row : kInterfaces)
    if (row.kind == kind) return &row;
  return nullptr;
}

const Interface* RecogniseInterface(std::string_view upper_answer) {
  for (const Interface& row : kInterfaces)
    if (upper_answer.starts_with(row.answer_prefix)) return &row;
  return nullptr;
}

}  // namespace curvex

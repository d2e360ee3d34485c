// A complex application: thirteen properties, each written at the points of
// the curve's slot list.
#include <algorithm>
#include <span>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/drax/drax_curve.h"
#include "writers/drax/drax_slot_list.h"
#include "writers/drax/drax_slot_records.h"

namespace curvex {

namespace {

enum class Source { Temperature, Duty, Request };

struct ComplexProperty {
  const char* code;  // nullptr: FRVA on a hot curve, FRLI on a cold one
  Source source;
  const char* name;
  const char* phase;  // nullptr: VAPOR on a hot curve, LIQUID on a cold one
  const char* basis;
};

constexpr ComplexProperty kComplexProperties[] = {
    {"TEFL", Source::Temperature, "", "", ""},
    {nullptr, Source::Request, "MASSFLMX", nullptr, ""},
    {"WMVA", Source::Request, "MWMX", "VAPOR", ""},
    {"HECU", Source::Duty, "", "", ""},
    {"SHVA", Source::Request, "CPMX", "VAPOR", "MASS"},
    {"SHLI", Source::Request, "CPMX", "LIQUID", "MASS"},
    {"DEVA", Source::Request, "RHOMX", "VAPOR", "MASS"},
    {"DELI", Source::Request, "RHOMX", "LIQUID", "MASS"},
    {"TCVA", Source::Request, "KMX", "VAPOR", ""},
    {"TCLI", Source::Request, "KMX", "LIQUID", ""},
    {"VIVA", Source::Request, "MUMX", "VAPOR", ""},
    {"VILI", Source::Request, "MUMX", "LIQUID", ""},
    {"STLI", Source::Request, "SIGMAMX", "LIQUID", ""},
};

}  // namespace

void WriteDraxComplexRecords(DraxCurve& curve) {
  const bool hot = SFT_HIPHSE.IHOT == 1;
  const DraxSlotList slots =
      MakeDraxSlotList(curve.usable_points, SFT_HIPHSE.IBUBBLE, SFT_HIPHSE.IDEW, SFT_HIPHSE.IHOT);
  const std::span<double> request(curve.request);

  for (const ComplexProperty& property : kComplexProperties) {
    const Text<4> code(property.code ? property.code : (hot ? "FRVA" : "FRLI"));
    const Text<12> name(property.name);
    const Text<8> phase(property.phase ? property.phase : (hot ? "VAPOR" : "LIQUID"));
    const Text<4> basis(property.basis);
    std::span<double> values = request;

    switch (property.source) {
      case Source::Temperature: {
        // The temperatures are already compacted by the bubble point check:
        // they must not lose their error points a second time.
        WriteDraxSlotRecords(curve.console, curve.file, slots, SFT_HIPROP.TEMP, curve.usable_points,
                             curve.chosen.raw_point_count, curve.side, code, name, phase, basis,
                             false, curve.chosen);
        continue;
      }
      case Source::Duty:
        if (hot) {
          // A hot stream gives heat away: its duties go in with their signs
          // changed. A missing duty stays missing rather than turning into a
          // huge negative number that would pass for a value.
          std::transform(std::begin(SFT_HIPROP.DUTY), std::end(SFT_HIPROP.DUTY), request.begin(),
                         [](double duty) { return duty < kPresentBelow ? -duty : duty; });
        } else {
          values = SFT_HIPROP.DUTY;
        }
        break;
      case Source::Request:
        if (!curve.request_property(name, phase, basis)) continue;
        break;
    }
    WriteDraxSlotRecords(curve.console, curve.file, slots, values, curve.usable_points,
                         curve.chosen.raw_point_count, curve.side, code, name, phase, basis,
                         curve.drop_error_points, curve.chosen);
  }
}

}  // namespace curvex

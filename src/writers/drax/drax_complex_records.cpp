// A complex application: thirteen properties, each written at the points of
// the curve's slot list.
#include <algorithm>
#include <span>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/drax/drax_curve.h"
#include "writers/drax/drax_property_tables.h"
#include "writers/drax/drax_slot_list.h"
#include "writers/drax/drax_slot_records.h"

namespace curvex {

void WriteDraxComplexRecords(DraxCurve& curve) {
  const bool hot = SFT_HIPHSE.IHOT == 1;
  const DraxSlotList slots =
      MakeDraxSlotList(curve.usable_points, SFT_HIPHSE.IBUBBLE, SFT_HIPHSE.IDEW, SFT_HIPHSE.IHOT);
  const std::span<double> request(curve.request);

  for (const DraxComplexProperty& property : kDraxComplexProperties) {
    const Text<4> code(property.code ? property.code : (hot ? "FRVA" : "FRLI"));
    const Text<12> name(property.name);
    const Text<8> phase(property.phase ? property.phase : (hot ? "VAPOR" : "LIQUID"));
    const Text<4> basis(property.basis);
    std::span<double> values = request;

    switch (property.source) {
      case DraxSource::Temperature: {
        // The temperatures are already compacted by the bubble point check:
        // they must not lose their error points a second time.
        WriteDraxSlotRecords(curve.console, curve.file, slots, SFT_HIPROP.TEMP, curve.usable_points,
                             curve.chosen.raw_point_count, curve.side, code, name, phase, basis,
                             false, curve.chosen);
        continue;
      }
      case DraxSource::Duty:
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
      case DraxSource::Request:
        if (!curve.request_property(name, phase, basis)) continue;
        break;
    }
    WriteDraxSlotRecords(curve.console, curve.file, slots, values, curve.usable_points,
                         curve.chosen.raw_point_count, curve.side, code, name, phase, basis,
                         curve.drop_error_points, curve.chosen);
  }
}

}  // namespace curvex

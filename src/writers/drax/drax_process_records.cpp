// The process data of a curve (flows, temperatures, phase changes, inlet
// pressure) and the property table of the simple application types.
#include <span>
#include <string_view>

#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/drax/drax_curve.h"
#include "writers/drax/drax_property_tables.h"
#include "writers/drax/format_value12.h"

namespace curvex {

namespace {

const Text<4> kNoBasis;
const Text<4> kMass("MASS");

// TEMP of a point in the usable numbering (1-based).
double PointTemperature(std::int64_t point) {
  if (point < 1 || point > static_cast<std::int64_t>(kMaxCurvePoints)) return kMissingValue;
  return SFT_HIPROP.TEMP[point - 1];
}

// The ends of a flow profile: a missing end is written as no flow.
double FlowEnd(double value) { return value > kPresentBelow ? 0.0 : value; }

// First and last present value of the request array over the raw point count;
// false when none is present.
bool FirstLastPresent(const DraxCurve& curve, double& first, double& last) {
  const std::int64_t n = curve.point_span();
  if (n < 1) return false;
  bool found = false;
  for (std::int64_t i = 0; i < n && !found; ++i) found = curve.request[i] < kPresentBelow;
  if (!found) return false;
  FindFirstLastValid(std::span<const double>(curve.request.data(), n), first, last);
  return true;
}

// Value records: property code, side letter, position and the value text.
constexpr std::string_view kInlet = R"(A4, A1, "SIN=", A12)";
constexpr std::string_view kOutlet = R"(A4, A1, "SOU=", A12)";
constexpr std::string_view kFirstPoint = R"(A4, A1, "SXX=", A12)";
constexpr std::string_view kLastPoint = R"(A4, A1, "SYY=", A12)";

void WriteValue(DraxCurve& curve, std::string_view code, std::string_view layout, double value) {
  curve.file.write(layout, {code, curve.side, FormatValue12(value)});
}

}  // namespace

void WriteDraxProcessRecords(DraxCurve& curve) {
  const std::int64_t n = curve.point_span();
  const Text<12> mass_flow(kDraxFlowProperty);

  // Flows: vapour and liquid at both ends of a two-phase curve, the total flow otherwise.
  if (SFT_HIPHSE.IPHASE == 2) {
    for (const auto& [code, phase] : kDraxTwoPhaseFlows) {
      if (!curve.request_property(mass_flow, Text<8>(phase), kNoBasis)) continue;
      const double inlet = n >= 1 ? curve.request[0] : kMissingValue;
      const double outlet = n >= 1 ? curve.request[n - 1] : kMissingValue;
      WriteValue(curve, code, kInlet, FlowEnd(inlet));
      WriteValue(curve, code, kOutlet, FlowEnd(outlet));
    }
  } else {
    const Text<8> total(kDraxTotalFlow.phase);
    if (curve.request_property(mass_flow, total, kNoBasis)) {
      double first = 0.0, last = 0.0;
      if (FirstLastPresent(curve, first, last))
        WriteValue(curve, kDraxTotalFlow.code, kFirstPoint, first);
      else
        curve.report_unfound(mass_flow, total, kNoBasis);
    }
  }

  WriteValue(curve, "TEFL", kInlet, SFT_HIPHSE.TIN);
  WriteValue(curve, "TEFL", kOutlet, SFT_HIPHSE.TOUT);

  // Phase changes: a hot curve starts at its dew point when it shows none, a
  // cold curve at its bubble point.
  if (SFT_HIPHSE.IPHASE == 2) {
    const std::int64_t dew = SFT_HIPHSE.IDEW;
    const std::int64_t bubble = SFT_HIPHSE.IBUBBLE;
    if (SFT_HIPHSE.IHOT == 1) {
      curve.file.write(R"("TEFLHSDP=", A12)",
                       {FormatValue12(dew < 1 ? SFT_HIPHSE.TIN : PointTemperature(dew))});
      if (bubble >= 1)
        curve.file.write(R"("TEFLHSBP=", A12)", {FormatValue12(PointTemperature(bubble))});
    } else {
      if (dew >= 1) curve.file.write(R"("TEFLCSDP=", A12)", {FormatValue12(PointTemperature(dew))});
      curve.file.write(R"("TEFLCSBP=", A12)",
                       {FormatValue12(bubble < 1 ? SFT_HIPHSE.TIN : PointTemperature(bubble))});
    }
  }

  WriteValue(curve, "OPFL", kInlet, SFT_HIPROP.PRES[0]);
}

void WriteDraxPropertyTable(DraxCurve& curve) {
  WriteValue(curve, "TERE", kFirstPoint, SFT_HIPHSE.TIN);
  WriteValue(curve, "TERE", kLastPoint, SFT_HIPHSE.TOUT);

  const bool simple_two_phase = curve.application_type == kTwoPhaseSimple;
  const std::span<const DraxTableRow> rows =
      simple_two_phase ? std::span<const DraxTableRow>(kDraxTwoPhaseTable)
                       : std::span<const DraxTableRow>(kDraxSinglePhaseTable);
  const char* single_phase = curve.application_type == kLiquidOnly ? "LIQUID" : "VAPOR";
  for (const DraxTableRow& row : rows) {
    const Text<12> name(row.name);
    const Text<8> phase(row.phase ? row.phase : single_phase);
    const Text<4>& basis = row.mass_basis ? kMass : kNoBasis;
    if (!curve.request_property(name, phase, basis)) continue;
    // A profile without any present value has nothing to write: it is told
    // like a property that is not there, never filled with an earlier value.
    double first = 0.0, last = 0.0;
    if (!FirstLastPresent(curve, first, last)) {
      curve.report_unfound(name, phase, basis);
      continue;
    }
    WriteValue(curve, row.code, kFirstPoint, first);
    WriteValue(curve, row.code, kLastPoint, last);
  }
}

}  // namespace curvex

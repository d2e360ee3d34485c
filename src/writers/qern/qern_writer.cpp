/*
 * Writes one chosen curve to a QERN interface file. WriteQernCurve starts a new file with its
 * header, lets the bubble point check settle the point counts, and takes the next reference number
 * of the hot or cold side. The first curve of a side also gets a fluid name and the process data
 * block. The property data follow: reference pressure, temperature, enthalpy and quality, then the
 * vapour and liquid sections the phase code calls for. A QernCall carries the settled curve, the
 * point lists and a missing-property flag through these steps, while counters, pressures and
 * temperatures live in the shared records.
 */
#include "writers/qern/qern_writer.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "curves/bubble_point_check.h"
#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"
#include "writers/common/property_request.h"
#include "writers/common/writer_questions.h"
#include "writers/qern/qern_header.h"
#include "writers/qern/qern_point_lists.h"
#include "writers/qern/qern_profile.h"
#include "writers/qern/qern_properties.h"

namespace curvex {

namespace {

// The texts and card codes in which the two sides differ, so that the writing code needs no hot or
// cold branches of its own.
struct QernSide {
  std::string_view name;
  std::string_view process_code;
  std::string_view fluid_code;
  std::string_view reference_code;
  std::string_view liquid_code;
  std::string_view vapour_code;
  std::string_view fluid_prompt;
  std::size_t blanks_before_prompt;
};

constexpr QernSide kHotSide = {"HOT STREAM",
                               "HPRO",
                               "HFLU",
                               "HOTQ",
                               "HPLI",
                               "HPVA",
                               "Enter the hot fluid name. 12 characters maximum",
                               1};
constexpr QernSide kColdSide = {"COLD STREAM",
                                "CPRO",
                                "CFLU",
                                "COLQ",
                                "CPLI",
                                "CPVA",
                                "Enter the cold fluid name. 12 characters maximum.",
                                29};

// The unit labels of the comment records; a file is written in one unit set.
struct QernLabels {
  Text<16> flow;
  Text<16> temperature;
  Text<16> pressure;
};

// The labels come back in the order of the quantities and fill QernLabels by position, so the
// array and the struct's fields must be kept in the same order.
QernLabels FetchLabels() {
  const std::array<Text<12>, 3> quantities = {"MASS-FLOW", "TEMPERATURE", "PRESSURE"};
  std::array<Text<16>, 3> labels;
  TKLABL(3, quantities, labels);
  return {labels[0], labels[1], labels[2]};
}

// What one call works with.
struct QernCall {
  Console& console;
  InterfaceFile& file;
  // A copy taken after the bubble point check, so its raw point count is the settled one.
  ChosenCurve curve;
  const QernSide& side;
  QernLabels labels;
  bool drop_error_points;  // the user chose to suppress the points with calculation errors
  std::int64_t usable_point_count;
  // Empty until BuildQernPointLists has run; a profile written before that would have no points.
  QernPointLists lists;
  // Collects over the whole curve: a property not found sets it to -1 and later successes do not
  // clear it.
  std::int64_t missing_property_flag = 0;
};

// False for an empty span too, so a curve without points counts as having no value.
bool HasPresentValue(std::span<const double> values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return v < kPresentBelow; });
}

// The span points into the caller's array, which must outlive it. The count is clamped, so a
// negative one gives an empty span.
std::span<double> CurveSpan(std::array<double, kMaxCurvePoints>& values, std::int64_t raw) {
  return {values.data(),
          static_cast<std::size_t>(std::clamp<std::int64_t>(raw, 0, kMaxCurvePoints))};
}

// "* <TITLE> FROM VELMOR BLOCK ID= ..., CURVE TYPE=..., CURVE ID=" and the id in I3.
void WriteCurveAddress(InterfaceFile& file, std::string_view title, const ChosenCurve& curve) {
  std::string text = "* ";
  text += title;
  text += " FROM VELMOR BLOCK ID= ";
  text += curve.block_id.cut();
  text += ", CURVE TYPE=";
  text += curve.curve_kind.cut();
  text += ", CURVE ID=";
  file.write("A, I3", {text, curve.curve_id});
}

// The format puts nothing between side and title, so a title must bring its own leading blank:
// "HOT STREAM" and " PROCESS DATA".
void WriteSectionTitle(InterfaceFile& file, const QernSide& side, std::string_view title) {
  file.write(R"("* ")");
  file.write(R"("* ", A, A)", {side.name, title});
}

Text<76> AskFluidName(Console& console, const QernSide& side) {
  const std::string blanks(side.blanks_before_prompt, ' ');
  return AskText(console, side.fluid_prompt, 12, blanks);
}

// The process data block of the first curve of a side.
void WriteProcessData(QernCall& call, const Text<76>& fluid_name, std::span<const double> quality,
                      bool quality_found) {
  InterfaceFile& file = call.file;
  // A profile without any present value counts as a failed request: its fields
  // stay empty rather than carry another curve's values.
  const bool quality_known = quality_found && HasPresentValue(quality);
  // The zeros are placeholders: without a known quality, the layouts chosen below leave these two
  // fields empty.
  double inlet_quality = 0.0;
  double outlet_quality = 0.0;
  if (quality_known) FindFirstLastValid(quality, inlet_quality, outlet_quality);

  std::array<double, kMaxCurvePoints> flow_values{};
  std::span<double> flow = CurveSpan(flow_values, call.curve.raw_point_count);
  // The values are looked at only when the request succeeded. As with the quality, a profile with
  // nothing present counts as unknown.
  const bool flow_known =
      RequestProfile(call.curve, kQernFlow.name, kQernFlow.phase, kQernFlow.basis, flow) &&
      HasPresentValue(flow);
  double inlet_flow = 0.0;
  double outlet_flow = 0.0;
  if (flow_known) FindFirstLastValid(flow, inlet_flow, outlet_flow);

  WriteSectionTitle(file, call.side, " PROCESS DATA");
  WriteCurveAddress(file, "PROCESS DATA", call.curve);

  const QernLabels& labels = call.labels;
  file.write(R"("*   TOTAL FLOW RATE ", A)", {labels.flow});
  file.write(R"("*   WEIGHT FRACTION VAPOR AT INLET")");
  file.write(R"("*   WEIGHT FRACTION VAPOR AT OUTLET")");
  file.write(R"("*   TEMPERATURE AT INLET ", A)", {labels.temperature});
  file.write(R"("*   TEMPERATURE AT OUTLET ", A)", {labels.temperature});
  file.write(R"("*   ABSOLUTE PRESSURE AT INLET ", A)", {labels.pressure});

  const std::string_view code = call.side.process_code;
  const double tin = SFT_HIPHSE.TIN;
  const double tout = SFT_HIPHSE.TOUT;
  const double inlet_pressure = SFT_HIPROP.PRES[0];
  // The fields are positional: flow, inlet and outlet quality, inlet and outlet temperature, inlet
  // pressure. An unknown one keeps its comma so that the rest do not shift. With all six known,
  // the pressure moves to a continuation line.
  if (quality_known && flow_known) {
    file.write(R"(A4, ",", E12.5, 4(",", E12.5))",
               {code, inlet_flow, inlet_quality, outlet_quality, tin, tout});
    file.write(R"("    ,", E12.5)", {inlet_pressure});
  } else if (flow_known) {
    // The two empty fields between the flow and the inlet temperature stand for the qualities.
    file.write(R"(A4, ",", E12.5, ", , ", 3(",", E12.5))",
               {code, inlet_flow, tin, tout, inlet_pressure});
  } else if (quality_known) {
    file.write(R"(A4, ", ,", E12.5, 4(",", E12.5))",
               {code, inlet_quality, outlet_quality, tin, tout, inlet_pressure});
  } else {
    file.write(R"(A4, ", , , ,", E12.5, 2(",", E12.5))", {code, tin, tout, inlet_pressure});
  }

  WriteSectionTitle(file, call.side, " PROPERTY DATA");
  // Cuts the answer to the twelve characters that the quoted A12 field holds.
  const Text<12> fluid(fluid_name);
  // A limit of 30 points is stated on the fluid card itself, after empty fields; for other limits
  // the card ends with the name.
  if (SFT_HIHEAT.MAXPTS == 30)
    file.write(R"(A4, ", '", A12, "'", ", , , , , ", I2)", {call.side.fluid_code, fluid, 30});
  else
    file.write(R"(A4, ", '", A12, "'")", {call.side.fluid_code, fluid});
}

// The returned span points into call.lists, so it is valid only until the lists are built anew.
// Kept leaves the switch for the final return.
std::span<const std::int64_t> PointsOf(const QernCall& call, QernPoints which) {
  switch (which) {
    case QernPoints::Vapour:
      return call.lists.vapour_points();
    case QernPoints::Liquid:
      return call.lists.liquid_points();
    case QernPoints::Kept:
      break;
  }
  return call.lists.kept_points();
}

// Request, comment with the request's unit label, card.
void WriteProperty(QernCall& call, const QernProperty& property) {
  std::array<double, kMaxCurvePoints> values{};
  std::span<double> curve_values = CurveSpan(values, call.curve.raw_point_count);
  const Text<12> name(property.name);
  const Text<8> phase(property.phase);
  const Text<4> basis(property.basis);
  Text<16> unit_label;
  // Comes before the comment record, because the request supplies the unit label printed there.
  // After a failed request the comment is still written, followed by an empty card.
  const bool found = RequestProfile(call.curve, name, phase, basis, curve_values, unit_label);
  call.file.write("A, A", {property.comment, unit_label});
  WriteQernProfile(call.console, call.file, call.curve, call.usable_point_count,
                   PointsOf(call, property.points), curve_values, found, name, phase, basis,
                   Text<16>(property.label), call.drop_error_points, call.missing_property_flag);
}

// The reference number repeats the one on the curve's reference pressure card and so ties the
// section to that pressure.
void WritePhaseHeading(InterfaceFile& file, const QernSide& side, std::string_view title,
                       std::string_view code, std::int64_t reference) {
  WriteSectionTitle(file, side, title);
  file.write(R"("*   REFERENCE PRESSURE NUMBER")");
  file.write(R"(A4, ", ", I2)", {code, reference});
}

}  // namespace

void WriteQernCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen) {
  // Tests the low bit, so a NEWFILE of -1 counts as new: -1 & 1 is 1.
  if ((SFT_HIHEAT.NEWFILE & 1) != 0) WriteQernHeader(console, file, chosen.output_unit_set);

  ChosenCurve curve = chosen;  // the bubble point check settles its raw point count
  std::int64_t usable_point_count = 0;
  std::int64_t two_phase_marker = 0;
  // Must run before the call record and the point lists are built, since both take the counts it
  // settles.
  CheckBubblePoints(console, curve.block_id, curve.column_id, curve.curve_kind, curve.curve_id,
                    curve.raw_point_count, usable_point_count, two_phase_marker);
  const std::int64_t raw_point_count = curve.raw_point_count;

  const bool hot = SFT_HIPHSE.IHOT == 1;
  const QernSide& side = hot ? kHotSide : kColdSide;
  // A reference to the shared counter, so the increment lasts into the next curve. A count of 0
  // becomes 1, which marks the first curve of the side.
  std::int64_t& side_count = hot ? SFT_HIHEAT.NHOT : SFT_HIHEAT.NCOLD;
  ++side_count;
  const std::int64_t reference = side_count;
  const bool first_of_side = reference == 1;

  QernCall call{
      console, file, curve, side, FetchLabels(), SFT_HIPROP.SUPPRESS == 1, usable_point_count,
      {},      0};

  Text<76> fluid_name;
  if (first_of_side) fluid_name = AskFluidName(console, side);

  // Requested once and used twice, for the process data of a first curve and for the quality card.
  std::array<double, kMaxCurvePoints> quality_values{};
  std::span<double> quality = CurveSpan(quality_values, raw_point_count);
  const Text<12> quality_name(kQernQuality.name);
  const Text<8> quality_phase(kQernQuality.phase);
  const Text<4> quality_basis;
  const bool quality_found =
      RequestProfile(call.curve, quality_name, quality_phase, quality_basis, quality);

  // Must come before the quality card: writing that card may remove error points from the same
  // array, and the inlet and outlet values are taken from the full profile.
  if (first_of_side) WriteProcessData(call, fluid_name, quality, quality_found);

  // The property data set of the curve.
  WriteCurveAddress(file, "PROPERTY DATA", call.curve);
  file.write(R"("*   REFERENCE PRESSURE NUMBER, REFERENCE PRESSURE ", A)", {call.labels.pressure});
  file.write(R"(A4, ", ", I2, ", ", E15.5)", {side.reference_code, reference, SFT_HIPROP.PRES[0]});

  // Needed before the first profile below, as each card takes its points from these lists.
  call.lists = BuildQernPointLists(usable_point_count, SFT_HIHEAT.MAXPTS, hot, SFT_HIPHSE.IBUBBLE,
                                   SFT_HIPHSE.IDEW);

  // The temperatures were compacted by the bubble point check already: no
  // second removal of error points.
  file.write(R"("*   TEMPERATURE ", A)", {call.labels.temperature});
  // The values are already in the shared record, so found is simply true. The blank phase keeps
  // the profile out of the liquid phase choice, and the span has the clamped raw count of the
  // quality values.
  WriteQernProfile(console, file, call.curve, usable_point_count, call.lists.kept_points(),
                   std::span<double>(SFT_HIPROP.TEMP, quality.size()), true, "TEMP", Text<8>(), "",
                   "TEMPERATURE", false, call.missing_property_flag);
  WriteProperty(call, kEnthalpy);
  file.write(R"("*   QUALITY")");
  WriteQernProfile(console, file, call.curve, usable_point_count, call.lists.kept_points(), quality,
                   quality_found, quality_name, quality_phase, quality_basis, "QUALITY",
                   call.drop_error_points, call.missing_property_flag);

  // Together with the test for liquid below, 0 gives the liquid section alone, 1 the vapour
  // section alone and 2 both, with the critical pressure added.
  if (SFT_HIPHSE.IPHASE != 0) {
    WritePhaseHeading(file, side, " VAPOR PROPERTIES PROFILE", side.vapour_code, reference);
    for (const QernProperty& property : kVapourProperties) WriteProperty(call, property);
  }
  if (SFT_HIPHSE.IPHASE != 1) {
    WritePhaseHeading(file, side, " LIQUID PROPERTIES PROFILE", side.liquid_code, reference);
    for (const QernProperty& property : kLiquidProperties) WriteProperty(call, property);
    if (SFT_HIPHSE.IPHASE == 2) WriteProperty(call, kCriticalPressure);
  }

  // One notice for the whole curve, after its cards are written; each missing property has already
  // been reported by name.
  if (call.missing_property_flag != 0) {
    console.blank_line();
    console.message({"Some properties could not be obtained from the summary file."});
    console.message({"Please check the definition of the Hcurve property set."});
  }
}

}  // namespace curvex

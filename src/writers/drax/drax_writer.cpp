// The start of a D-RAX curve: the records that open a new file, the fluid
// name, the side, the application type and the unit system; then the process
// and property records.
#include "writers/drax/drax_writer.h"

#include <cmath>
#include <string>
#include <vector>

#include "console/ask.h"
#include "curves/bubble_point_check.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"
#include "writers/common/writer_questions.h"
#include "writers/drax/drax_curve.h"
#include "writers/drax/drax_property_tables.h"

namespace curvex {

namespace {

constexpr int kHeadingLines = 5;

constexpr std::string_view kHeadingIntro[] = {
    "You may provide an optional heading for the problem.",
    "This may up to five lines of up to 75 characters per line.",
    "A blank line terminates the heading.",
};

// The optional heading of a new file: up to five lines, ended by a blank one.
void WriteHeading(Console& console, InterfaceFile& file) {
  const std::vector<Text<76>> lines = AskHeadingLines(console, kHeadingIntro, 75, kHeadingLines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string letter(1, "ABCDE"[i]);
    file.write(R"("HEADING", A1, "=")", {letter});
    file.write("A76", {lines[i]});
  }
}

// The fluid name, asked for the side the curve counts on; a blank name writes nothing.
void WriteFluidName(Console& console, InterfaceFile& file, bool hot) {
  const std::string_view prompt = hot ? "Enter the hot fluid name. 19 characters maximum."
                                      : "Enter the cold fluid name. 19 characters maximum.";
  const Text<76> name = AskText(console, prompt, 19, " ");
  if (name.blank()) return;
  file.write(hot ? R"("NAFLHSXX=")" : R"("NAFLCSXX=")");
  file.write("A20", {name});
}

// A two-phase curve is complex when its temperature changes by more than the
// limit; below it the user decides.
std::int64_t ApplicationType(Console& console, std::int64_t output_unit_set) {
  if (SFT_HIPHSE.IPHASE == 0) return kLiquidOnly;
  if (SFT_HIPHSE.IPHASE == 1) return kVapourOnly;
  const double limit = DraxComplexLimit(output_unit_set);
  if (std::fabs(SFT_HIPHSE.TIN - SFT_HIPHSE.TOUT) > limit) return kTwoPhaseComplex;
  Text<4> answer;
  Text<76> pause;
  for (;;) {
    console.blank_line();
    console.message(
        {"This Hcurve has two phases, but a temperature ", "difference of less than 6 deg C. "});
    if (ask(console, "Do you want the application to be complex? (Y/N)", 3, answer) == kHelpShown)
      continue;
    TKUPPR(answer);
    if (answer[0] == 'N') return kTwoPhaseSimple;
    if (answer[0] == 'Y') return kTwoPhaseComplex;
    console.message({std::string(16, ' ')});
    console.message({"*** INCORRECT VALUE ENTERED"});
    console.message({std::string(26, ' ')});
    wait_for_return(console, pause);
  }
}

// The code by which the design programs know the unit set of the file.
std::int64_t UnitSystemCode(std::int64_t output_unit_set) {
  switch (output_unit_set) {
    case 2:
      return 1;  // ENG
    case 3:
      return 3;  // MET
    default:
      return 2;  // SI
  }
}

}  // namespace

void WriteDraxCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen) {
  const std::int64_t output_unit_set = chosen.output_unit_set;
  const bool new_file = (SFT_HIHEAT.NEWFILE & 1) != 0;
  if (new_file) {
    file.write(R"("KORVENXX=1")");
    file.write(R"("BRAVIKON=1")");
    WriteHeading(console, file);
  }

  std::int64_t usable_point_count = 0;
  std::int64_t two_phase_marker = 0;
  DraxCurve curve(console, file, chosen);
  CheckBubblePoints(console, chosen.block_id, chosen.column_id, chosen.curve_kind, chosen.curve_id,
                    curve.chosen.raw_point_count, usable_point_count, two_phase_marker);

  const bool hot = SFT_HIPHSE.IHOT == 1;
  if (hot)
    ++SFT_HIHEAT.NHOT;
  else
    ++SFT_HIHEAT.NCOLD;
  WriteFluidName(console, file, hot);

  curve.usable_points = usable_point_count;
  curve.side = hot ? "H" : "C";
  curve.drop_error_points = SFT_HIPROP.SUPPRESS == 1;
  curve.application_type = ApplicationType(console, output_unit_set);

  file.write(R"("TYAP", A1, "SXX=", I1)", {curve.side, curve.application_type});
  if (new_file) file.write(R"("XMEASURE=", I1)", {UnitSystemCode(output_unit_set)});

  WriteDraxProcessRecords(curve);
  if (curve.application_type == kTwoPhaseComplex)
    WriteDraxComplexRecords(curve);
  else
    WriteDraxPropertyTable(curve);

  if (curve.missing_property) {
    console.blank_line();
    console.message({"Some properties could not be obtained from the summary file."});
    console.message({"Please check the definition of the Hcurve property set."});
  }
}

}  // namespace curvex

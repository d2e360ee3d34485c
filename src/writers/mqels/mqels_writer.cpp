/*
 * Appends one curve to an M-QELS card file, filling in with console answers what the curve itself
 * does not hold. A new file first gets its description, then the bubble point check settles the
 * point counts that the flow and the profiles are read with. The counters of hot and cold curves
 * live in a shared record across calls, so the process cards come out only for the first curve of
 * each side.
 */
#include "writers/mqels/mqels_writer.h"

#include <string>
#include <vector>

#include "curves/bubble_point_check.h"
#include "curves/shared_records.h"
#include "writers/common/writer_questions.h"
#include "writers/qels/property_profiles.h"
#include "writers/qels/stream_totals.h"

namespace curvex {

namespace {

constexpr int kDescriptionLines = 5;

// Pressures go into the file in kPa.
constexpr double kPressureDivisor = 1000.0;

constexpr std::string_view kDescriptionIntro[] = {
    "You may provide an optional description of the problem.",
    "(Up to 5 lines and up to 39 characters per line.)",
    "A blank line terminates the description.",
};

// Numbers the lines from 1, giving records that start 001, 002 and so on; with five lines at most
// the number fits the single digit of I1.
void take_description(Console& console, InterfaceFile& file) {
  const std::vector<Text<76>> lines =
      AskHeadingLines(console, kDescriptionIntro, 39, kDescriptionLines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    file.write(R"("00", I1, 1X, A76)", {static_cast<std::int64_t>(i + 1), lines[i]});
}

}  // namespace

void WriteMqelsCurve(Console& console, InterfaceFile& file, const ChosenCurve& chosen) {
  std::int64_t missing_property_flag = 0;
  ChosenCurve curve = chosen;  // the bubble point check settles its raw point count
  std::int64_t& raw_point_count = curve.raw_point_count;

  if (SFT_HIHEAT.NEWFILE & 1) take_description(console, file);

  std::int64_t usable_point_count = 0, two_phase_marker = 0;
  // raw_point_count refers into curve, so the count settled by this call reaches the flow fetch
  // and the profiles below through curve.
  CheckBubblePoints(console, curve.block_id, curve.column_id, curve.curve_kind, curve.curve_id,
                    raw_point_count, usable_point_count, two_phase_marker);

  const bool hot = SFT_HIPHSE.IHOT == 1;
  const std::int64_t side_number = hot ? 1 : 2;
  // Raised before the test for the process cards, which therefore compares with 1 and not 0; a
  // second cold curve finds NCOLD at 2 and gets none.
  if (hot)
    ++SFT_HIHEAT.NHOT;
  else
    ++SFT_HIHEAT.NCOLD;

  const double flow = FetchTotalMassFlow(curve);
  const double inlet_pressure = SFT_HIPROP.PRES[0] / kPressureDivisor;
  console.blank_line();

  if ((hot && SFT_HIHEAT.NHOT == 1) || (!hot && SFT_HIHEAT.NCOLD == 1)) {
    const Text<76> process_name = AskProcessName(console, hot, std::nullopt);
    file.write(R"("201", 1X, A76)", {process_name});
    // Card 202 carries IHOT itself (0 for cold), not the side number of card 302.
    file.write(R"("202", 1X, I12, 1X, E12.5)", {SFT_HIPHSE.IHOT, flow});
    file.write(R"("204", 1X, 3(E12.5, 1X))", {SFT_HIPHSE.TIN, SFT_HIPHSE.TOUT, inlet_pressure});
    console.blank_line();
  }

  const Text<76> identifying_text = AskText(
      console, "Please enter text (up to 20 characters) to identify the data from this curve.", 20,
      std::nullopt);
  file.write(R"("301", 1X, A76)", {identifying_text});
  file.write(R"("302", 1X, I12, 1X, I12)", {side_number, SFT_HIPHSE.IPHASE});
  file.write(R"("303", 1X, E12.5)", {inlet_pressure});

  WritePropertyProfiles(console, file, CardFile::kMqels, curve, usable_point_count,
                        SFT_HIPROP.SUPPRESS == 1, Text<16>(), missing_property_flag);
}

}  // namespace curvex

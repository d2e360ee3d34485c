#include "writers/qern/qern_profile.h"

#include <algorithm>
#include <array>

#include "console/ask.h"
#include "console/record.h"
#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"

namespace curvex {

namespace {

constexpr std::int64_t kFieldsPerLine = 5;

std::span<const std::int64_t> Marks(std::int64_t count) {
  auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kMaxCurvePoints));
  return {SFT_HIPROP.ERRMARK, n};
}

std::span<const std::int64_t> Statuses(std::int64_t count) {
  auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kMaxCurvePoints));
  return {SFT_HIPROP.PTSTAT, n};
}

// Phase 1 or 2, as the user chooses when both liquid phases have values.
int AskLiquidPhase(Console& console, const Text<12>& name) {
  for (;;) {
    console.blank_line();
    console.message({" Two liquid phases are available for propert", "y ", name});
    Text<255> answer;
    ask(console, " Do you wish to write LIQUID phase 1 or 2 ? (1/2)", 3, answer);
    if (answer[0] == '1') return 1;
    if (answer[0] == '2') return 2;
  }
}

void ReportNotFound(Console& console, const Text<12>& name, const Text<8>& phase,
                    const Text<4>& basis) {
  if (basis.blank())
    console.message({"Unable to find property", " name=", name.cut(), " phase=", phase.cut()});
  else
    console.message({"Unable to find property", " name=", name.cut(), " phase=", phase.cut(),
                     " basis=", basis.cut()});
}

}  // namespace

std::int64_t RequestQernProperty(const ChosenCurve& curve, const Text<12>& name,
                                 const Text<8>& phase, const Text<4>& basis,
                                 std::span<double> values, Text<16>& label) {
  std::int64_t status = 0;
  Text<12> unused;
  TKHCPR(curve.block_id, curve.column_id, curve.curve_kind, curve.curve_id, curve.raw_point_count,
         name, Text<8>(), phase, Text<8>(), Text<4>(), basis, values, unused, label, status);
  return status;
}

std::string QernCardLines(std::span<const double> values, std::span<const std::int64_t> points,
                          std::int64_t point_limit) {
  const auto m = static_cast<std::int64_t>(points.size());
  const std::int64_t lines = (m - 1) / kFieldsPerLine + 1;
  std::string out;
  for (std::int64_t line = 0; line < lines; ++line) {
    out += "    ";
    const std::int64_t end = std::min(m, (line + 1) * kFieldsPerLine);
    for (std::int64_t i = line * kFieldsPerLine; i < end; ++i) {
      const std::int64_t p = points[static_cast<std::size_t>(i)];
      const bool known = p >= 1 && p <= static_cast<std::int64_t>(values.size());
      const double v = known ? values[static_cast<std::size_t>(p - 1)] : kMissingValue;
      out += ',';
      out += v <= 1e30 ? format_field("G12.5", v) : std::string(12, ' ');
    }
    if (line == lines - 1 && m < point_limit) {
      out += ',';
      out += format_field("I2", point_limit - m);
      out += '*';
    }
    out += '\n';
  }
  return out;
}

std::string QernEmptyCard(std::int64_t m, std::int64_t point_limit) {
  std::string out;
  if (m > kFieldsPerLine) {
    out += "    ,  ,  ,  ,  ,\n";
    out += "  ";
    for (std::int64_t i = kFieldsPerLine; i < m; ++i) out += "  ,";
    if (m < point_limit) out += " $";
  } else {
    out += "  ";
    for (std::int64_t i = 0; i < m; ++i) out += "  ,";
  }
  out += '\n';
  return out;
}

void WriteQernProfile(Console& console, InterfaceFile& file, const ChosenCurve& curve,
                      std::int64_t usable_point_count, std::span<const std::int64_t> points,
                      std::span<double> values, std::int64_t request_status, const Text<12>& name,
                      Text<8>& phase, const Text<4>& basis, const Text<16>& label,
                      std::int64_t& missing_property_flag) {
  const std::int64_t point_limit = SFT_HIHEAT.MAXPTS;
  const auto m = static_cast<std::int64_t>(points.size());
  const auto raw = static_cast<std::size_t>(
      std::clamp<std::int64_t>(curve.raw_point_count, 0, static_cast<std::int64_t>(values.size())));
  std::span<double> curve_values = values.first(raw);

  bool found = request_status == 0;
  bool report_missing = false;
  if (found && phase == "LIQUID") {
    const int missing = ClassifyMissing(curve_values, points);
    if (missing == 2) {
      report_missing = true;
    } else if (missing == 1) {
      // No total liquid result at any listed point: the simulator may hold the
      // property for two separate liquid phases instead.
      std::array<double, kMaxCurvePoints> second{};
      std::span<double> second_values(second.data(), raw);
      Text<16> ignored_label;
      phase = "LIQUID1";
      const std::int64_t first_status =
          RequestQernProperty(curve, name, phase, basis, curve_values, ignored_label);
      phase = "LIQUID2";
      const std::int64_t second_status =
          RequestQernProperty(curve, name, phase, basis, second_values, ignored_label);
      phase = "LIQUID";
      const bool first_available = first_status == 0 && ClassifyMissing(curve_values, points) != 1;
      const bool second_available =
          second_status == 0 && ClassifyMissing(second_values, points) != 1;
      bool take_second = false;
      if (first_available && second_available)
        take_second = AskLiquidPhase(console, name) == 2;
      else if (second_available)
        take_second = true;
      else if (!first_available)
        found = false;
      if (take_second) std::copy(second_values.begin(), second_values.end(), curve_values.begin());
    }
  }

  if (!found) {
    missing_property_flag = -1;
    ReportNotFound(console, name, phase, basis);
    file.write_raw(QernEmptyCard(m, point_limit));
    return;
  }

  if (SFT_HIPROP.SUPPRESS == 1)
    DropErrorPoints(static_cast<std::int64_t>(raw), usable_point_count, curve_values,
                    Statuses(static_cast<std::int64_t>(raw)), Marks(usable_point_count));

  file.write_raw(QernCardLines(curve_values, points, point_limit));
  if (report_missing)
    console.message({"Some ", label.cut(), " values are missing from the Hcurve"});
}

}  // namespace curvex

/*
 * Turns one property's values into card text and appends it to the interface file.
 * WriteQernProfile first settles whose values to use, since a LIQUID profile with nothing at the
 * listed points may give way to one of two separate liquid phases. A property still not found gets
 * the empty fields of QernEmptyCard and sets the caller's flag; a found one may lose its error
 * points before QernCardLines formats it. The point limit, error marks and point statuses come
 * from the shared records, which must be filled beforehand.
 */
#include "writers/qern/qern_profile.h"

#include <algorithm>
#include <array>

#include "console/number_fields.h"
#include "console/record.h"
#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/common/property_request.h"

namespace curvex {

namespace {

constexpr std::int64_t kFieldsPerLine = 5;

// A view of the shared marks, not a copy. A negative count gives an empty span and a large one
// stops at kMaxCurvePoints.
std::span<const std::int64_t> Marks(std::int64_t count) {
  auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kMaxCurvePoints));
  return {SFT_HIPROP.ERRMARK, n};
}

std::span<const std::int64_t> Statuses(std::int64_t count) {
  auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kMaxCurvePoints));
  return {SFT_HIPROP.PTSTAT, n};
}

}  // namespace

std::string QernCardLines(std::span<const double> values, std::span<const std::int64_t> points,
                          std::int64_t point_limit) {
  const auto m = static_cast<std::int64_t>(points.size());
  // Rounds up: 12 points give 11 / 5 + 1 = 3 lines. With no points, -1 / 5 truncates to 0, so one
  // line is still written and can carry the repeat count.
  const std::int64_t lines = (m - 1) / kFieldsPerLine + 1;
  std::string out;
  for (std::int64_t line = 0; line < lines; ++line) {
    out += "    ";
    const std::int64_t end = std::min(m, (line + 1) * kFieldsPerLine);
    for (std::int64_t i = line * kFieldsPerLine; i < end; ++i) {
      const std::int64_t p = points[static_cast<std::size_t>(i)];
      // Points count from 1; one outside the values is treated as missing instead of being read
      // past the span.
      const bool known = p >= 1 && p <= static_cast<std::int64_t>(values.size());
      const double v = known ? values[static_cast<std::size_t>(p - 1)] : kMissingValue;
      out += ',';
      // G12.5, formatted directly: a run's profiles are thousands of fields.
      out += v <= 1e30 ? format_general(v, 12, 5) : std::string(12, ' ');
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
    // The fields after the fifth share the second line however many there are: m = 30 puts 25 on
    // it.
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
                      std::span<double> values, bool found, const Text<12>& name,
                      const Text<8>& phase, const Text<4>& basis, const Text<16>& label,
                      bool drop_error_points, std::int64_t& missing_property_flag) {
  const std::int64_t point_limit = SFT_HIHEAT.MAXPTS;
  const auto m = static_cast<std::int64_t>(points.size());
  const auto raw = static_cast<std::size_t>(
      std::clamp<std::int64_t>(curve.raw_point_count, 0, static_cast<std::int64_t>(values.size())));
  std::span<double> curve_values = values.first(raw);

  bool report_missing = false;
  if (found && phase == "LIQUID") {
    const MissingValues missing = ClassifyMissing(curve_values, points);
    if (missing == MissingValues::kSome) {
      report_missing = true;
    } else if (missing == MissingValues::kAll) {
      // No total liquid result at any listed point: the simulator may hold the
      // property for two separate liquid phases instead.
      std::array<double, kMaxCurvePoints> second{};
      // raw can reach values.size(), so the caller's span must not be longer than kMaxCurvePoints.
      std::span<double> second_values(second.data(), raw);
      const LiquidPhase choice = ChooseLiquidPhase(
          console, curve, name, basis, curve_values, second_values,
          [&](std::span<const double> v) {
            return ClassifyMissing(v, points) != MissingValues::kAll;
          },
          kLiquidPhaseLead);
      // Leads into the not-found branch below, which reports the phase as LIQUID.
      if (choice == LiquidPhase::kNeither) found = false;
      if (choice == LiquidPhase::kSecond)
        std::copy(second_values.begin(), second_values.end(), curve_values.begin());
    }
  }

  if (!found) {
    missing_property_flag = -1;
    ReportUnfoundProperty(console, name, phase, basis);
    file.write_raw(QernEmptyCard(m, point_limit));
    return;
  }

  // Comes after the liquid choice, whose copy would otherwise overwrite the compacted values. The
  // points are positions in the values after this removal.
  if (drop_error_points)
    DropErrorPoints(static_cast<std::int64_t>(raw), usable_point_count, curve_values,
                    Statuses(static_cast<std::int64_t>(raw)), Marks(usable_point_count));

  file.write_raw(QernCardLines(curve_values, points, point_limit));
  if (report_missing)
    console.message({"Some ", label.cut(), " values are missing from the Hcurve"});
}

}  // namespace curvex

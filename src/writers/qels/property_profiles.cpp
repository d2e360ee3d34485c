/*
 * Writes the property cards group by group: liquid, whole stream, then vapour, leaving out groups
 * that CardGroupWritten rejects for the curve's phase. A group's points are thinned once, and the
 * same kept list then serves each of its rows in kCards. The temperature row is written from the
 * shared SFT_HIPROP record, while the other rows are fetched through RequestProfile into one
 * reused buffer. The shared phase, temperature and point limit records must therefore be filled
 * before the call.
 */
#include "writers/qels/property_profiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "curves/point_thinning.h"
#include "curves/shared_records.h"
#include "writers/common/property_request.h"
#include "writers/qels/property_card_table.h"

namespace curvex {

namespace {

// Liquid exists from the first special point of a hot curve on and up to the
// second special point of a cold one; vapour the other way round.
ThinningMode thinning_mode(Group group, bool hot) {
  switch (group) {
    case Group::kLiquid:
      return hot ? ThinningMode::kFromFirstSpecial : ThinningMode::kToSecondSpecial;
    case Group::kVapour:
      return hot ? ThinningMode::kToSecondSpecial : ThinningMode::kFromFirstSpecial;
    // The whole stream exists at every point, so neither special point bounds it.
    default:
      return ThinningMode::kWholeCurve;
  }
}

// Builds one raw record including its newline. A temperature row gets only the first character of
// its label, a units row the whole label.
std::string comment_record(const CardRow& row, const Text<16>& temperature_label,
                           const Text<16>& units_label) {
  std::string record = row.comment;
  if (row.label == CommentLabel::kTemperature) record += temperature_label[0];
  if (row.label == CommentLabel::kUnits) record += units_label.view();
  record += '\n';
  return record;
}

}  // namespace

void WritePropertyProfiles(Console& console, InterfaceFile& file, CardFile kind,
                           const ChosenCurve& curve, std::int64_t usable_count,
                           bool drop_error_points, const Text<16>& temperature_label,
                           std::int64_t& missing_property_flag) {
  const std::int64_t raw_count = curve.raw_point_count;
  const SftHiphse& phase = SFT_HIPHSE;
  const bool hot = phase.IHOT == 1;
  // Special points are ordered along the curve, which swaps them between hot and cold. A hot curve
  // with dew point 2, bubble point 12 and 14 points thins liquid over 2 to 14 and vapour over 1 to
  // 12.
  const std::int64_t first_special = hot ? phase.IDEW : phase.IBUBBLE;
  const std::int64_t second_special = hot ? phase.IBUBBLE : phase.IDEW;
  const bool qels = kind == CardFile::kQels;
  // A negative raw count gives an empty span, and a count above kMaxCurvePoints cannot run past
  // the buffers.
  const auto points = static_cast<std::size_t>(
      std::clamp<std::int64_t>(raw_count, 0, static_cast<std::int64_t>(kMaxCurvePoints)));

  std::vector<double> values(kMaxCurvePoints, kMissingValue);
  std::array<std::int64_t, 20> kept_list{};

  for (Group group : {Group::kLiquid, Group::kWholeStream, Group::kVapour}) {
    if (!CardGroupWritten(group, phase.IPHASE)) continue;
    const std::int64_t kept_count =
        ThinPoints(first_special, second_special, usable_count, SFT_HIHEAT.MAXPTS,
                   thinning_mode(group, hot), kept_list);
    // This view points into kept_list, which the next group's thinning overwrites.
    const std::span<const std::int64_t> kept(kept_list.data(),
                                             static_cast<std::size_t>(kept_count));

    for (const CardRow& row : kCards) {
      if (row.group != group) continue;
      const char form = qels ? kGeneralForm : row.mqels_form;
      const double divisor = qels ? 0.0 : row.mqels_divisor;

      if (row.property == nullptr) {
        // The temperatures were freed of error points by the bubble point check.
        if (qels) file.write_raw(comment_record(row, temperature_label, Text<16>()));
        WritePropertyCards(console, file, usable_count, kept,
                           std::span<double>(SFT_HIPROP.TEMP, points), true, Text<12>(), Text<8>(),
                           Text<4>(), false, missing_property_flag, curve, row.code, divisor, form);
        continue;
      }

      const Text<12> property = row.property;
      const Text<8> fetch_phase = row.phase;
      const Text<4> basis = row.basis;
      Text<16> units_label;
      // The fetch has to come before the comment record, because it supplies the units label that
      // the record prints.
      const bool found = RequestProfile(curve, property, fetch_phase, basis, values, units_label);
      if (qels) file.write_raw(comment_record(row, temperature_label, units_label));
      // Kept indices count usable points, while the fetched values still cover the raw ones. With
      // 5 raw points and point 3 suppressed, the indices run over 4 points.
      WritePropertyCards(console, file, usable_count, kept,
                         std::span<double>(values.data(), points), found, property, fetch_phase,
                         basis, drop_error_points, missing_property_flag, curve, row.code, divisor,
                         form);
    }
  }

  // The flag is not reset here, so a -1 already present on entry also brings up the warning.
  if (missing_property_flag == -1) {
    console.blank_line();
    console.message({"Some properties could not be obtained from the summary file."});
    console.message({"Please check the definition of the Hcurve property set."});
  }
}

}  // namespace curvex

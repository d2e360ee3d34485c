/*
 * Turns one property profile into a numbered card of fixed-width fields and, past six points, a
 * continuation card. The phase and the missing values decide the route: an undelivered profile
 * leaves bare codes, a liquid one without a value at the kept points is replaced by one of two
 * liquid phases, and the rest is written as it stands. Kept point numbers count from 1 and index
 * the values after suppressed error points have been taken out.
 */
#include "writers/qels/property_cards.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "console/record.h"
#include "curves/curve_values.h"
#include "curves/shared_records.h"
#include "writers/common/property_request.h"

namespace curvex {

namespace {

// Six values fit on a card; the seventh to twelfth kept points go on the
// continuation card.
constexpr std::size_t kValuesPerCard = 6;

// Divisors up to the single-precision 1e-4 leave the values alone.
constexpr double kSmallestDivisor = static_cast<double>(1e-4f);

struct NumberForm {
  const char* descriptor;
  std::size_t width;
  std::size_t prefix;  // card code, and for the general form one more blank
};

NumberForm number_form_of(char letter) {
  if (letter == kFixedForm) return {"F10.5", 10, 4};
  if (letter == kExponentialForm) return {"E12.5", 12, 4};
  return {"G10.4", 10, 5};
}

// Replaces the fourth character, so "312 " becomes "312A" and keeps the width of a card code.
std::string continuation_code(const Text<4>& card_code) {
  return std::string(card_code.view().substr(0, 3)) + "A";
}

bool missing_value(double v) { return v > kPresentBelow; }

// One card: the code, then each value in its field followed by a blank. A
// missing value is the word MISSING, left-aligned in the field.
std::string card(std::string_view code, const NumberForm& form, std::span<const double> values,
                 std::span<const std::int64_t> points, double divisor) {
  std::string line(code);
  line.resize(form.prefix, ' ');
  for (std::int64_t point : points) {
    // A point number outside 1 to the size of values is written as MISSING instead of being read.
    const bool inside = point >= 1 && static_cast<std::size_t>(point) <= values.size();
    const double v = inside ? values[static_cast<std::size_t>(point - 1)] : kMissingValue;
    std::string field;
    if (missing_value(v)) {
      field = "MISSING";
      field.resize(form.width, ' ');
    } else {
      // A divisor of 0 or below also fails this test, so 0 can stand for no division and is never
      // divided by.
      field = format_field(form.descriptor, divisor > kSmallestDivisor ? v / divisor : v);
    }
    line += field;
    line += ' ';
  }
  line += '\n';
  return line;
}

void write_cards(Console& console, InterfaceFile& file, std::int64_t usable_count,
                 std::int64_t raw_count, std::span<const std::int64_t> kept,
                 std::span<double> values, const Text<4>& card_code, double divisor,
                 char number_form, bool drop_error_points, bool report_missing) {
  // Must come before the cards are built: dropping shifts the later values down in place, so with
  // point 3 of 10, 20, 30, 40 dropped, kept point 3 reads 40.
  if (drop_error_points)
    DropErrorPoints(raw_count, usable_count, values, SFT_HIPROP.PTSTAT, SFT_HIPROP.ERRMARK);

  const NumberForm form = number_form_of(number_form);
  // Seven kept points give six here and one on the continuation card; six or fewer give no
  // continuation card.
  const std::size_t on_main = std::min(kept.size(), kValuesPerCard);
  file.write_raw(card(card_code.view(), form, values, kept.first(on_main), divisor));
  if (kept.size() > kValuesPerCard)
    file.write_raw(
        card(continuation_code(card_code), form, values, kept.subspan(kValuesPerCard), divisor));

  if (report_missing) console.message({"Card ", card_code, " has missing values"});
}

// Keeps the cards in the file as codes without values, with the continuation code under the same
// condition as in write_cards.
void not_found(Console& console, InterfaceFile& file, std::span<const std::int64_t> kept,
               const Text<12>& property_name, const Text<8>& phase, const Text<4>& basis,
               std::int64_t& missing_property_flag, const Text<4>& card_code) {
  file.write("A4", {card_code});
  if (kept.size() > kValuesPerCard) file.write("A4", {continuation_code(card_code)});
  missing_property_flag = -1;
  ReportUnfoundProperty(console, property_name, phase, basis);
}

}  // namespace

void WritePropertyCards(Console& console, InterfaceFile& file, std::int64_t usable_count,
                        std::span<const std::int64_t> kept, std::span<double> values, bool found,
                        const Text<12>& property_name, const Text<8>& phase, const Text<4>& basis,
                        bool drop_error_points, std::int64_t& missing_property_flag,
                        const ChosenCurve& curve, const Text<4>& card_code, double divisor,
                        char number_form) {
  const std::int64_t raw_count = curve.raw_point_count;
  // Points past the twelfth are cut off here, so one continuation card is enough.
  kept = kept.first(std::min(kept.size(), 2 * kValuesPerCard));
  auto write = [&](bool report) {
    write_cards(console, file, usable_count, raw_count, kept, values, card_code, divisor,
                number_form, drop_error_points, report);
  };

  if (!found) {
    not_found(console, file, kept, property_name, phase, basis, missing_property_flag, card_code);
    return;
  }
  if (!(phase == "LIQUID")) {
    // Missing vapour, whole-stream and temperature values stand as MISSING silently.
    write(false);
    return;
  }
  // Only the kept points count, so a gap elsewhere in a liquid profile brings no message.
  switch (ClassifyMissing(values, kept)) {
    case MissingValues::kNone:
      write(false);
      return;
    case MissingValues::kSome:
      write(true);
      return;
    case MissingValues::kAll:
      break;
  }

  // No liquid value at any kept point: the simulator may have found two
  // liquid phases instead.
  const std::size_t points =
      std::min(values.size(), static_cast<std::size_t>(std::max<std::int64_t>(raw_count, 0)));
  // Starts as missing at every point and is never longer than values, which keeps the copy back
  // into values within bounds.
  std::vector<double> second(points, kMissingValue);
  // The test passed in accepts a phase as soon as one kept point has a value.
  const LiquidPhase choice = ChooseLiquidPhase(
      console, curve, property_name, basis, values, second,
      [&](std::span<const double> v) { return ClassifyMissing(v, kept) != MissingValues::kAll; },
      kLiquidPhaseLead);
  if (choice == LiquidPhase::kNeither) {
    not_found(console, file, kept, property_name, phase, basis, missing_property_flag, card_code);
    return;
  }
  if (choice == LiquidPhase::kSecond) std::copy(second.begin(), second.end(), values.begin());
  write(false);
}

}  // namespace curvex

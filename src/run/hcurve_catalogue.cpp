/*
 * Runs the step in which the user picks one heat curve of a block, and leaves the points of that
 * curve loaded for the writer. SelectHcurve loops over heading, catalogue and prompt;
 * ShowCatalogue fetches the curve list, loads the candidates one after the other and records which
 * may be chosen, and ShowPoints prints the curve now loaded. They share the record SFT_HIPROP,
 * which holds the points of one curve at a time. Drawing the catalogue overwrites it, so a chosen
 * curve has to be loaded again before it is viewed or handed over.
 */
#include "run/hcurve_catalogue.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "console/ask.h"
#include "curves/catalogue_rules.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

// Signed copy of the limit, so that it compares with the toolkit's signed counts without a
// conversion. A curve of exactly this many points is still accepted.
constexpr std::int64_t kMaxPoints = static_cast<std::int64_t>(kMaxCurvePoints);

// Catalogue table.
constexpr std::string_view kBorder =
    R"(" +----------------------------------------------------", "------------------------+")";
// The quoted items are written one after the other, so their widths must match the fields of
// kCurveRow: "| Side " is 7 characters, as are "|", 1X, A4, 1X together.
constexpr std::string_view kHeader =
    R"(" |Number", "| Side ", "| Type ", "|    Pressure range    ", "|   Temp. range    ", "| Vfrac range ", "|")";
// Indexed by UnitIndex, so the rows must stay in the order of the unit set numbers 1, 2, 3. The
// same holds for kPointUnits.
constexpr std::string_view kUnitRows[] = {
    R"(" |      ", "|      ", "|      ", "|       (N/SQM)        ", "|       (K)        ", "|             ", "|")",
    R"(" |      ", "|      ", "|      ", "|       (PSI)          ", "|       (F)        ", "|             ", "|")",
    R"(" |      ", "|      ", "|      ", "|       (ATM)          ", "|       (K)        ", "|             ", "|")",
};
constexpr std::string_view kSeparator =
    R"(" +------", "+------", "+------", "+----------------------", "+------------------", "+-------------", "+")";
constexpr std::string_view kCurveRow =
    R"(" |", A1, I3, 2X, "|", 1X, A4, 1X, "|", 1X, A4, 1X, "|", E10.3, 1X, E10.3, 1X, "|", F8.3, 1X, F8.3, 1X, "|", 1X, F5.3, 1X, F5.3, 1X, "|")";

// Point view.
constexpr std::string_view kPointBorder[] = {" +----------+--------------+---------------+",
                                             "-----------+"};
// These pieces go through message, which puts one blank before the joined text, while the row
// layouts below go through write and carry both leading blanks themselves. That is how the bars
// line up.
constexpr std::string_view kPointHeader[] = {" |   TEMP   |     DUTY     |     PRES      |",
                                             "    VFRAC  |"};
constexpr std::string_view kPointUnits[][2] = {
    {" |   (K)    |    (WATT)    |    (N/SQM)    |", "           |"},
    {" |   (F)    |   (BTU/HR)   |     (PSI)     |", "           |"},
    {" |   (K)    |   (CAL/SEC)  |     (ATM)     |", "           |"},
};
constexpr std::string_view kPointRow =
    R"("  |", A1, F8.3, 1X, "|", 1X, E12.5, 1X, "|", 1X, E12.5, 2X, "|", 3X, F5.3, 3X, "|")";
// Has the same column widths as kPointRow: 1X and 8 characters stand where A1 and F8.3 would be.
constexpr std::string_view kPointStars =
    R"("  |", 1X, " *******", 1X, "|", 1X, " ***********", 1X, "|", 1X, " ***********", 2X, "|", 3X, "*****", 3X, "|")";
// The first page holds 14 points below the four heading lines, later pages 15.
constexpr int kPointPageLines = 18;
constexpr int kPointHeadingLines = 4;

// The block's Hcurves as the toolkit lists them; a curve's list number is its
// position here from 1.
struct Catalogue {
  // The three lists run in parallel and are filled by one TKLHCR call; entry i of each describes
  // the same curve.
  std::vector<Text<8>> column_ids;
  std::vector<Text<16>> curve_kinds;
  std::vector<std::int64_t> curve_ids;
  // Number of entries valid in all the lists; an index must be below it before any of them is
  // read.
  std::size_t listed = 0;
  // Set for the curves shown in the last display only.
  std::vector<bool> selectable;
  // Blank for a curve that is not shown, so a hidden curve cannot run into the per-side limit
  // check.
  std::vector<Text<4>> sides;
};

// Turns unit set 1 to 3 into row 0 to 2; any other number falls back to row 0, the N/SQM and K
// row.
std::size_t UnitIndex(std::int64_t display_unit_set) {
  return display_unit_set >= 1 && display_unit_set <= 3
             ? static_cast<std::size_t>(display_unit_set - 1)
             : 0;
}

// Loads a curve's points into SFT_HIPROP; returns its point count.
std::int64_t LoadPoints(const Text<128>& block_id, const Text<8>& column_id,
                        const Text<16>& curve_kind, std::int64_t curve_id, std::int64_t points) {
  // The point count is a by-value parameter, so whatever the toolkit does with it, the caller
  // keeps its raw count. The result is capped at kMaxPoints and is the count to use for reading
  // the arrays.
  std::int64_t status = 0;
  TKHCUR(block_id, column_id, curve_kind, curve_id, points, SFT_HIPROP.PTSTAT, SFT_HIPROP.TEMP,
         SFT_HIPROP.PRES, SFT_HIPROP.VFRAC, SFT_HIPROP.DUTY, status);
  return std::min(points, kMaxPoints);
}

// Looks at the curve loaded last, so LoadPoints must have run for the curve in question. The count
// must not be negative, because it is cast to an unsigned size.
bool HasErrorPoints(std::int64_t points) {
  const std::span<const std::int64_t> status(SFT_HIPROP.PTSTAT, static_cast<std::size_t>(points));
  return std::find(status.begin(), status.end(), 1) != status.end();
}

// Shows the catalogue; false when it holds no curve to choose (message written).
bool ShowCatalogue(Console& console, const Text<128>& block_id, const Text<8>& column_id,
                   std::int64_t display_unit_set, const Interface& interface,
                   Catalogue& catalogue) {
  console.blank_line();
  console.write(kBorder);
  console.write(kHeader);
  console.write(kUnitRows[UnitIndex(display_unit_set)]);
  console.write(kSeparator);

  std::int64_t count = 0;
  std::int64_t status = 0;
  TKLHCR(block_id, count, catalogue.column_ids, catalogue.curve_kinds, catalogue.curve_ids, status);
  // Takes the smallest of the reported count and the three list sizes, so an index below it is
  // valid in each list. A count of zero or less gives an empty catalogue.
  catalogue.listed = count <= 0
                         ? 0
                         : std::min({static_cast<std::size_t>(count), catalogue.column_ids.size(),
                                     catalogue.curve_kinds.size(), catalogue.curve_ids.size()});
  // Both lists are rebuilt at each display, so nothing chosen from an earlier display stays
  // selectable by accident.
  catalogue.selectable.assign(catalogue.listed, false);
  catalogue.sides.assign(catalogue.listed, Text<4>());

  std::int64_t shown = 0;
  std::int64_t non_isobaric = 0;
  std::int64_t error_points = 0;
  for (std::size_t i = 0; i < catalogue.listed; ++i) {
    // Curves of other columns are passed over but keep their place in the numbering, so a column's
    // list may start at 2. A blank column_id matches only curves whose own column id is blank.
    if (!(catalogue.column_ids[i] == column_id)) continue;
    const Text<8>& column = catalogue.column_ids[i];
    const Text<16>& kind = catalogue.curve_kinds[i];
    const std::int64_t id = catalogue.curve_ids[i];
    std::int64_t points = 0;
    std::int64_t properties = 0;
    TKSHCR(block_id, column, kind, id, points, properties);
    // Tested before the points are loaded, so an oversized curve is never fetched here. Its
    // message appears between the table rows.
    if (points > kMaxPoints) {
      console.blank_line();
      console.message({"Heat curve exceeds ", kMaxPoints, " points."});
      continue;
    }
    if (points < 1) continue;  // nothing the toolkit can show
    const std::int64_t n = LoadPoints(block_id, column, kind, id, points);
    if (n < 1) continue;  // the toolkit delivered no points (the file changed)
    const std::size_t last = static_cast<std::size_t>(n - 1);
    // Compares the first and last pressures only, and exactly; with 0.300E+06 at one end and
    // 0.280E+06 at the other the curve is not isobaric.
    const bool isobaric = SFT_HIPROP.PRES[0] == SFT_HIPROP.PRES[last];
    if (!isobaric && !interface.takes_non_isobaric) {
      ++non_isobaric;
      continue;
    }
    // Comes after the pressure test, so a sloping curve without properties is counted as
    // non-isobaric when the interface takes isobaric curves only. That count picks the closing
    // message.
    if (properties <= 0) continue;

    ++shown;
    catalogue.selectable[i] = true;
    // The last duty goes in with the end temperatures, which may be almost equal, as in a curve
    // from 350.000 to 350.050.
    catalogue.sides[i] =
        CurveSide(SFT_HIPROP.TEMP[0], SFT_HIPROP.TEMP[last], SFT_HIPROP.DUTY[last]);
    const std::span<const std::int64_t> point_status(SFT_HIPROP.PTSTAT,
                                                     static_cast<std::size_t>(n));
    const auto errors = std::count(point_status.begin(), point_status.end(), 1);
    error_points += errors;
    // The number printed is the list position, not the toolkit's curve id; SelectHcurve turns it
    // back into an index by subtracting 1.
    console.write(kCurveRow, {errors > 0 ? "*" : " ", static_cast<std::int64_t>(i + 1),
                              catalogue.sides[i], CurveTypeText(kind), SFT_HIPROP.PRES[0],
                              SFT_HIPROP.PRES[last], SFT_HIPROP.TEMP[0], SFT_HIPROP.TEMP[last],
                              SFT_HIPROP.VFRAC[0], SFT_HIPROP.VFRAC[last]});
  }
  console.write(kBorder);

  // One note covers the whole table, and only curves that were shown have been counted.
  if (error_points != 0) {
    console.blank_line();
    console.message({"There were calculation errors for some heat curves"});
  }
  if (shown == 0) {
    // A single curve hidden for its pressures is enough to select this message over the one about
    // PROP-SETs.
    if (non_isobaric > 0) {
      console.blank_line();
      console.message({"** None of the Hcurves for this block are isobaric. **"});
      console.blank_line();
    } else {
      console.blank_line();
      console.message({"No PROP-SETs were specified for any of the heat curves"});
    }
    return false;
  }
  return true;
}

// The points of the current curve, page by page, marking those with
// calculation errors in ERRMARK.
void ShowPoints(Console& console, std::int64_t display_unit_set, std::int64_t points) {
  const auto& units = kPointUnits[UnitIndex(display_unit_set)];
  console.blank_line();
  console.message({kPointBorder[0], kPointBorder[1]});
  console.message({kPointHeader[0], kPointHeader[1]});
  console.message({units[0], units[1]});
  console.message({kPointBorder[0], kPointBorder[1]});

  // Counted afresh for each view; SelectHcurve reads it afterwards to decide whether to ask about
  // suppressing.
  SFT_HIPROP.NERRPT = 0;
  std::int64_t dew_points = 0;
  std::int64_t bubble_points = 0;
  int lines = kPointHeadingLines;
  Text<76> reply;
  for (std::size_t k = 0; k < static_cast<std::size_t>(points); ++k) {
    // Starting from 4, the 15th point makes the count 19 and pauses. The reset to 4 leaves the
    // point about to be printed uncounted, so the next pause comes 15 points later, before the
    // 30th.
    if (++lines > kPointPageLines) {
      console.blank_line();
      wait_for_return(console, reply);
      console.blank_line();
      lines = kPointHeadingLines;
    }
    const double temperature = SFT_HIPROP.TEMP[k];
    const double duty = SFT_HIPROP.DUTY[k];
    const double pressure = SFT_HIPROP.PRES[k];
    const double vfrac = SFT_HIPROP.VFRAC[k];
    std::string_view flag = " ";
    switch (SFT_HIPROP.PTSTAT[k]) {
      case 1:
        flag = "*";
        ++SFT_HIPROP.NERRPT;
        SFT_HIPROP.ERRMARK[k] = -1;
        // Written as a negated "all below the limit" so that a NaN, which fails every comparison,
        // also gets the row of stars. The point has been counted and marked by then; continue
        // skips only the normal row.
        if (!(temperature < 1e30 && duty < 1e30 && pressure < 1e30 && vfrac < 2.0)) {
          console.write(kPointStars);
          continue;
        }
        break;
      case 2:
        flag = "D";
        ++dew_points;
        break;
      case 3:
        flag = "B";
        ++bubble_points;
        break;
      default:
        break;
    }
    console.write(kPointRow, {flag, temperature, duty, pressure, vfrac});
  }
  console.message({" +------------------------------------------", "-----------+"});
  console.blank_line();

  // A blank text still comes out of cut() as one blank, so a curve without special points ends
  // with a line of blanks.
  const Text<30> dew(dew_points > 0 ? " D = Dew point." : "");
  const Text<30> bubble(bubble_points > 0 ? " B = Bubble point." : "");
  const Text<30> errors(SFT_HIPROP.NERRPT > 0 ? " * = Calculations errors." : "");
  console.message({dew.cut(), bubble.cut(), errors.cut()});
}

}  // namespace

CatalogueOutcome SelectHcurve(Console& console, const Text<128>& block_id, const Text<8>& column_id,
                              std::int64_t display_unit_set, const Interface& interface,
                              ChosenCurve& curve) {
  constexpr CatalogueOutcome kChosen = CatalogueOutcome::kChosen;
  constexpr CatalogueOutcome kBack = CatalogueOutcome::kBack;
  constexpr CatalogueOutcome kExit = CatalogueOutcome::kExit;
  Text<16>& curve_kind = curve.curve_kind;
  std::int64_t& curve_id = curve.curve_id;
  std::int64_t& raw_point_count = curve.raw_point_count;
  curve.block_id = block_id;
  curve.column_id = column_id;
  // Cleared at once, so that leaving at the first prompt does not return an id the caller had in
  // there before.
  curve_id = 0;
  SFT_HIPROP.SUPPRESS = 0;
  // Integer division: a limit of 7 allows 3 curves per side.
  const std::int64_t per_side = SFT_HIHEAT.MAXCRV / 2;

  Catalogue catalogue;
  Text<80> answer;
  // The step says how much is shown again before the next question: heading and catalogue,
  // catalogue only, or the prompt alone.
  enum class Step { kHeading, kCatalogue, kPrompt };
  Step step = Step::kHeading;
  std::int64_t hcurves = 0;

  while (true) {
    if (step == Step::kHeading) {
      TKNHCR(block_id, hcurves);
      if (hcurves <= 0) {
        console.blank_line();
        console.message({"There are no Hcurves for this block."});
        return kBack;
      }
      console.blank_line();
      if (column_id.blank())
        console.message({"The Hcurves for block ", block_id.cut(), " are as follows."});
      else
        console.message(
            {"The Hcurves for block ", block_id.cut(), " ", column_id.cut(), " are as follows."});
      step = Step::kCatalogue;
    }
    if (step == Step::kCatalogue &&
        !ShowCatalogue(console, block_id, column_id, display_unit_set, interface, catalogue))
      return kBack;

    console.blank_line();
    const AskResult code =
        ask(console, "Please select an Hcurve from the list by entering its number.", 3, answer);
    if (code == kExitTyped) return kExit;
    // The count is read again and the heading repeated, since the help text has pushed the table
    // away.
    if (code == kHelpShown) {
      step = Step::kHeading;
      continue;
    }
    if (answer.blank()) return kBack;
    // Leading blanks are skipped and reading stops at the next blank, so "1 2" gives 1, while "1A"
    // and "-1" give no number.
    const std::optional<std::int64_t> number = ReadCurveNumber(answer.view());
    if (!number) {
      console.message({"Integer value or EXIT expected."});
      step = Step::kPrompt;
      continue;
    }

    // Every refusal shows the catalogue again before the prompt.
    step = Step::kCatalogue;
    if (*number < 1 || *number > hcurves) {
      console.blank_line();
      console.message({"Not a recognised heat curve number."});
      continue;
    }
    const std::size_t i = static_cast<std::size_t>(*number - 1);
    // The upper bound above comes from TKNHCR, the lists from TKLHCR; a number within the first
    // but beyond the second is refused below instead of being used as an index.
    const bool listed = i < catalogue.listed;
    const Text<4> side = listed ? catalogue.sides[i] : Text<4>();
    // Both limit checks come before the curve is loaded, so a refusal leaves `curve` as it was.
    if (side == "HOT " && SFT_HIHEAT.NHOT >= per_side) {
      console.blank_line();
      console.message({"The maximum number of hot side curves have ", "already been specified."});
      continue;
    }
    if (side == "COLD" && SFT_HIHEAT.NCOLD >= per_side) {
      console.blank_line();
      console.message({"The maximum number of cold side curves have ", "already been specified."});
      continue;
    }
    if (!listed || !catalogue.selectable[i]) {
      console.blank_line();
      console.message(
          {"The selected Hcurve is non-isobaric and may not ", "be used with this interface."});
      console.message({"Instead select one from the list displayed."});
      continue;
    }

    // Reload the chosen curve: it becomes the toolkit's current curve and its
    // points stay in SFT_HIPROP for the writer.
    curve_kind = catalogue.curve_kinds[i];
    curve_id = catalogue.curve_ids[i];
    const Text<8>& column = catalogue.column_ids[i];
    std::int64_t properties = 0;
    // The raw count goes to the caller uncapped; `points` from the next call is the one used for
    // viewing.
    TKSHCR(block_id, column, curve_kind, curve_id, raw_point_count, properties);
    const std::int64_t points = LoadPoints(block_id, column, curve_kind, curve_id, raw_point_count);
    // A suppress answer given for a curve looked at earlier in this call does
    // not carry over to this one.
    SFT_HIPROP.SUPPRESS = 0;
    if (properties <= 0) {
      console.blank_line();
      console.message({"No properties available for selected heat curve."});
      continue;
    }
    // Only a note: the curve can still be taken, with its error points.
    if (HasErrorPoints(points)) {
      console.blank_line();
      console.message({"Selected heat curve has calculation errors."});
    }

    const YesNo view = ask_yes_no(console, "Do you wish to view data points for this curve? (Y/N)");
    if (view == YesNo::kExit) return kExit;
    // Without a view the curve is taken at once; the suppress and write questions are not asked
    // and SUPPRESS stays 0.
    if (view == YesNo::kNo) return kChosen;

    ShowPoints(console, display_unit_set, points);
    if (SFT_HIPROP.NERRPT != 0) {
      const YesNo suppress = ask_yes_no(
          console,
          "Do you want data for the points with calculation errors to be suppressed? (Y/N)");
      if (suppress == YesNo::kExit) return kExit;
      if (suppress == YesNo::kYes) SFT_HIPROP.SUPPRESS = 1;
    }
    const YesNo write =
        ask_yes_no(console, "Do you want this Hcurve to be written to the interface file? (Y/N)");
    if (write == YesNo::kExit) return kExit;
    // A no falls through to the top of the loop, where step is still kCatalogue, so the table is
    // drawn again without its heading.
    if (write == YesNo::kYes) return kChosen;
  }
}

}  // namespace curvex

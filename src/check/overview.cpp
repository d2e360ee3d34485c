/*
 * Prints what a summary file offers as indented text: the run's own fields, the block and curve
 * counts, then each block with its curves and their profiles. The names and counts come from the
 * file's index, while side, pressure range and error points are worked out from the stored values
 * by FactsOf. Curves the catalogue would refuse are still listed, with the reason beside them.
 */
#include "check/overview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "check/curve_facts.h"
#include "check/value_array.h"
#include "text/text.h"

namespace curvex::check {

namespace {

using toolkit::CurveEntry;

const char* plural(std::size_t n) { return n == 1 ? "" : "s"; }

}  // namespace

// Expects a file that has passed the format check, as its first line calls the file valid without
// testing it.
void WriteOverview(std::FILE* out, const SummaryFile& file) {
  const toolkit::SummaryIndex& index = file.index();
  std::fprintf(out, "%s: valid summary file\n", file.path().c_str());
  std::fprintf(out, "  release \"%s\", runid \"%s\", date \"%s\"\n", Plain(index.release).c_str(),
               Plain(index.runid).c_str(), Plain(index.date).c_str());
  std::fprintf(out, "  text \"%s\"\n", Plain(index.text).c_str());
  std::size_t with_curves = 0;
  for (const auto& b : index.blocks) with_curves += b.curve_count > 0 ? 1 : 0;
  std::fprintf(out, "  %zu block%s, %zu with Hcurves, %zu Hcurve%s\n", index.blocks.size(),
               plural(index.blocks.size()), with_curves, index.curves.size(),
               plural(index.curves.size()));
  for (const auto& b : index.blocks) {
    std::fprintf(out, "  block %s, model %s: ", Plain(b.id).c_str(),
                 b.model.blank() ? "(none)" : Plain(b.model).c_str());
    if (b.curve_count == 0) {
      std::fprintf(out, "no Hcurves\n");
      continue;
    }
    std::fprintf(out, "%u Hcurve%s\n", b.curve_count, plural(b.curve_count));
    for (std::uint32_t i = 0; i < b.curve_count; ++i) {
      // A block owns a run of neighbouring entries in the common curve list: with first_curve 4
      // and curve_count 3 it has entries 4, 5 and 6. Profiles hang on a curve in the same way.
      const CurveEntry& c = index.curves[b.first_curve + i];
      const CurveFacts f = FactsOf(file, c);
      std::string pressure;
      if (!f.any_pressure)
        pressure = "pressure missing";
      else if (f.pressure_low == f.pressure_high)
        pressure = "pressure " + Number(f.pressure_low) + " N/SQM";
      else
        pressure =
            "pressure " + Number(f.pressure_low) + " to " + Number(f.pressure_high) + " N/SQM";
      // Isobaric compares just the two ends, so a curve can show a range here and still lack this
      // remark.
      if (!f.isobaric) pressure += " (not isobaric: offered for D-RAX only)";
      std::fprintf(out, "    curve %lld %s, column %s, %lld point%s, %s, %s",
                   static_cast<long long>(c.id), Plain(c.kind).c_str(),
                   c.column.blank() ? "(none)" : Plain(c.column).c_str(),
                   static_cast<long long>(c.points), plural(static_cast<std::size_t>(c.points)),
                   f.side.c_str(), pressure.c_str());
      if (f.error_points > 0)
        std::fprintf(out, ", %lld point%s with calculation errors",
                     static_cast<long long>(f.error_points),
                     plural(static_cast<std::size_t>(f.error_points)));
      if (c.points > kCatalogueMaxPoints)
        std::fprintf(out, ", more than %lld points: not offered",
                     static_cast<long long>(kCatalogueMaxPoints));
      std::fprintf(out, "\n");
      // Ends the curve here, as there is no property list to print.
      if (c.profile_count == 0) {
        std::fprintf(out, "      no property profiles: not offered\n");
        continue;
      }
      std::string list;
      for (std::uint32_t k = 0; k < c.profile_count; ++k) {
        if (!list.empty()) list += ", ";
        list += ProfileText(index.profiles[c.first_profile + k]);
      }
      std::fprintf(out, "      properties: %s\n", list.c_str());
    }
  }
}

}  // namespace curvex::check

// curvex-check FILE...: checks summary files with the reader CURVEX itself
// uses. For a file that breaks the format it prints every problem the reader
// finds, one a line, as "file:line:column: message"; for a valid file an
// overview of what CURVEX will offer from it: the run texts, the blocks with
// their model types, and per Hcurve its kind, column, points, side, pressure
// range and the property profiles it holds.
//
// Exit status: 0 when every file is valid, 1 when one breaks the format, 2 when
// one cannot be read (or no file is named); the highest applies.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "curves/catalogue_rules.h"
#include "platform/files.h"
#include "text/text.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_reader.h"
#include "toolkit/summary_source.h"

namespace {

using curvex::toolkit::ArrayReader;
using curvex::toolkit::CurveEntry;
using curvex::toolkit::SummaryCheck;
using curvex::toolkit::SummaryIndex;
using curvex::toolkit::SummarySource;

constexpr int kValid = 0;
constexpr int kInvalid = 1;
constexpr int kUnreadable = 2;

// Values above this mark a point without a result, as null does.
constexpr double kMissingAbove = 1e30;
// What the dialogue receives for a missing value.
constexpr double kMissingValue = 1e35;
// The catalogue does not offer a curve of more points.
constexpr std::int64_t kCatalogueMaxPoints = 1000;

bool missing(double v) { return std::isnan(v) || v > kMissingAbove; }

// The shortest digits that give the value back, in plain form for the
// magnitudes of pressures (101325, 450000.5), in exponent form beyond.
std::string number(double v) {
  char buf[64];
  const double a = std::fabs(v);
  const auto format =
      a == 0 || (a >= 1e-3 && a < 1e12) ? std::chars_format::fixed : std::chars_format::scientific;
  auto res = std::to_chars(buf, buf + sizeof buf, v, format);
  return std::string(buf, res.ptr);
}

// A text field without its trailing blanks; nothing for a blank one.
std::string text(std::string_view field) {
  return curvex::is_blank(field) ? std::string() : std::string(curvex::cut(field));
}

const char* plural(std::size_t n) { return n == 1 ? "" : "s"; }

struct CurveFacts {
  std::string side;  // HOT or COLD, as the catalogue would show it; "?" without values
  std::string pressure;
  std::int64_t error_points = 0;
};

CurveFacts facts_of(const SummarySource& file, ArrayReader& reader, const CurveEntry& c) {
  const std::size_t n = static_cast<std::size_t>(c.points);
  std::vector<double> t(n), p(n), d(n);
  std::size_t got = 0;
  reader.numbers(file, c.temperature, t, got);
  reader.numbers(file, c.pressure, p, got);
  reader.numbers(file, c.duty, d, got);
  CurveFacts f;
  if (n > 0) {
    // The catalogue sees a missing value as the missing value itself.
    auto seen = [](double v) { return missing(v) ? kMissingValue : v; };
    f.side =
        std::string(curvex::cut(curvex::CurveSide(seen(t[0]), seen(t[n - 1]), seen(d[n - 1]))));
  }
  double lo = 0, hi = 0;
  bool any = false;
  for (double v : p) {
    if (missing(v)) continue;
    lo = any ? std::min(lo, v) : v;
    hi = any ? std::max(hi, v) : v;
    any = true;
  }
  if (!any) {
    f.pressure = "pressure missing";
  } else if (lo == hi) {
    f.pressure = "pressure " + number(lo) + " N/SQM";
  } else {
    f.pressure = "pressure " + number(lo) + " to " + number(hi) + " N/SQM";
  }
  // Isobaric for the catalogue means the first and the last point agree exactly.
  if (n > 0 && p[0] != p[n - 1] && !(std::isnan(p[0]) && std::isnan(p[n - 1])))
    f.pressure += " (not isobaric: offered for D-RAX only)";
  if (c.has_status) {
    std::vector<std::int64_t> status(n);
    reader.integers(file, c.status, status, got);
    f.error_points = std::count(status.begin(), status.end(), 1);
  }
  return f;
}

void overview(const std::string& file, const SummarySource& source, const SummaryIndex& index) {
  std::printf("%s: valid summary file\n", file.c_str());
  std::printf("  release \"%s\", runid \"%s\", date \"%s\"\n", text(index.release).c_str(),
              text(index.runid).c_str(), text(index.date).c_str());
  std::printf("  text \"%s\"\n", text(index.text).c_str());
  std::size_t with_curves = 0;
  for (const auto& b : index.blocks) with_curves += b.curve_count > 0 ? 1 : 0;
  std::printf("  %zu block%s, %zu with Hcurves, %zu Hcurve%s\n", index.blocks.size(),
              plural(index.blocks.size()), with_curves, index.curves.size(),
              plural(index.curves.size()));
  ArrayReader reader;
  for (const auto& b : index.blocks) {
    std::printf("  block %s, model %s: ", text(b.id).c_str(),
                b.model.blank() ? "(none)" : text(b.model).c_str());
    if (b.curve_count == 0) {
      std::printf("no Hcurves\n");
      continue;
    }
    std::printf("%u Hcurve%s\n", b.curve_count, plural(b.curve_count));
    for (std::uint32_t i = 0; i < b.curve_count; ++i) {
      const CurveEntry& c = index.curves[b.first_curve + i];
      const CurveFacts f = facts_of(source, reader, c);
      std::printf("    curve %lld %s, column %s, %lld point%s, %s, %s",
                  static_cast<long long>(c.id), text(c.kind).c_str(),
                  c.column.blank() ? "(none)" : text(c.column).c_str(),
                  static_cast<long long>(c.points), plural(static_cast<std::size_t>(c.points)),
                  f.side.c_str(), f.pressure.c_str());
      if (f.error_points > 0)
        std::printf(", %lld point%s with calculation errors",
                    static_cast<long long>(f.error_points),
                    plural(static_cast<std::size_t>(f.error_points)));
      if (c.points > kCatalogueMaxPoints)
        std::printf(", more than %lld points: not offered",
                    static_cast<long long>(kCatalogueMaxPoints));
      std::printf("\n");
      if (c.profile_count == 0) {
        std::printf("      no property profiles: not offered\n");
        continue;
      }
      std::string list;
      for (std::uint32_t k = 0; k < c.profile_count; ++k) {
        const auto& prof = index.profiles[c.first_profile + k];
        if (!list.empty()) list += ", ";
        list += text(prof.name) + " " + text(prof.phase);
        if (!prof.basis.blank()) list += " " + text(prof.basis);
      }
      std::printf("      properties: %s\n", list.c_str());
    }
  }
}

int check_file(const std::string& file) {
  curvex::toolkit::FileSource source;
  SummaryIndex index;
  const SummaryCheck check = curvex::toolkit::CheckSummaryFile(file, source, index);
  if (check.status == curvex::toolkit::kSummaryUnreadable) {
    std::fflush(stdout);
    std::fprintf(stderr, "curvex-check: %s: cannot be read: %s\n", file.c_str(),
                 check.unreadable.c_str());
    return kUnreadable;
  }
  if (!check.problems.empty() || check.status != curvex::toolkit::kSummaryReady) {
    for (const auto& problem : check.problems)
      std::printf("%s\n", curvex::toolkit::DescribeProblem(file, problem).c_str());
    return kInvalid;
  }
  overview(file, source, index);
  return kValid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: curvex-check FILE...\n"
                 "Checks summary files; prints every problem as file:line:column: message,\n"
                 "or an overview of a valid file. Exit status 0 valid, 1 not, 2 unreadable.\n");
    return kUnreadable;
  }
  int status = kValid;
  for (int i = 1; i < argc; ++i) status = std::max(status, check_file(argv[i]));
  return status;
}

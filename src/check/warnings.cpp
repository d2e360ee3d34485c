/*
 * Looks through a summary file for contents that can be read but are of no use or make no physical
 * sense, and words a warning for each. Finder goes block by block and curve by curve, first over
 * the texts, then over the values, and gathers everything in one list. Value warnings know their
 * byte offset at once; text warnings get theirs in a single walk at the end, before the list is
 * sorted by offset. DescribeWarnings then turns the offsets into lines and columns.
 */
#include "check/warnings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "check/text_places.h"
#include "check/value_array.h"
#include "curves/catalogue_rules.h"
#include "text/text.h"
#include "toolkit/property_table.h"

namespace curvex::check {

namespace {

using toolkit::BlockEntry;
using toolkit::CurveEntry;
using toolkit::ProfileEntry;
using toolkit::ValueSpan;

// Serves both the check of a profile's phase and the list of phases printed in the warning.
constexpr std::string_view kPhases[] = {"TOTAL", "VAPOR", "LIQUID", "LIQUID1", "LIQUID2"};
constexpr std::string_view kPositive[] = {"RHOMX", "MUMX", "KMX", "CPMX", "MWMX", "MASSFLMX"};

// Values of the status array. An error point is left out of the shape and phase checks; the other
// two mark where the vapour fraction may leave or reach 1 and 0.
constexpr std::int64_t kErrorPoint = 1;
constexpr std::int64_t kDewPoint = 2;
constexpr std::int64_t kBubblePoint = 3;

std::string Quoted(std::string_view text) { return "\"" + std::string(cut(text)) + "\""; }

// Looks at the ASCII letters a to z only.
bool HasLowerCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string Points(std::size_t n) {
  return n == 1 ? "1 more point" : std::to_string(n) + " more points";
}

// " (and 3 more points)" after the first of several.
std::string More(std::size_t count) {
  // The count includes the point already named in the message: 4 gives " (and 3 more points)", 1
  // gives nothing.
  return count > 1 ? " (and " + Points(count - 1) + ")" : std::string();
}

std::string ProfileName(const ProfileEntry& p) {
  std::string s = std::string(cut(p.name.view())) + " " + std::string(cut(p.phase.view()));
  if (!p.basis.blank()) s += " " + std::string(cut(p.basis.view()));
  return s;
}

std::string PhaseList() {
  std::string s;
  for (std::string_view p : kPhases) s += (s.empty() ? "" : ", ") + std::string(p);
  return s;
}

std::string NameList() {
  std::string s;
  for (const std::string& p : KnownPropertyNames()) s += (s.empty() ? "" : ", ") + p;
  return s;
}

bool KnownPhase(std::string_view phase) {
  return std::any_of(std::begin(kPhases), std::end(kPhases),
                     [&](std::string_view p) { return same_text(p, phase); });
}

bool MustBePositive(std::string_view name) {
  return std::any_of(std::begin(kPositive), std::end(kPositive),
                     [&](std::string_view p) { return same_text(p, name); });
}

bool IsVapour(std::string_view phase) { return same_text(phase, "VAPOR"); }
bool IsLiquid(std::string_view phase) {
  return same_text(phase, "LIQUID") || same_text(phase, "LIQUID1") || same_text(phase, "LIQUID2");
}

// The values of one curve, held while it is checked. All arrays are indexed by point, and n is the
// length of the temperature array; the others may be shorter, so their length is tested before
// they are read.
struct Curve {
  ValueArray status, temperature, pressure, vfrac, duty;
  std::vector<ValueArray> profiles;
  std::size_t n = 0;

  // Without a status array, or with null in it, the status is 0, which is none of the marks, so
  // the point counts as usable.
  std::int64_t point_status(std::size_t i) const {
    return i < status.values.size() && !std::isnan(status.values[i])
               ? static_cast<std::int64_t>(status.values[i])
               : 0;
  }
  // A point the writers use: no calculation error.
  bool usable(std::size_t i) const { return point_status(i) != kErrorPoint; }
  // Empty means that nothing is known of the phases here: an error point, a missing value or a
  // fraction out of range.
  std::optional<double> vf(std::size_t i) const {
    if (!usable(i) || i >= vfrac.values.size() || std::isnan(vfrac.values[i])) return std::nullopt;
    const double v = vfrac.values[i];
    // A fraction outside 0 to 1 is warned of as such and tells nothing of the phases.
    if (v < -kVapourFractionTolerance || v > 1 + kVapourFractionTolerance) return std::nullopt;
    return v;
  }
  // Also false where the fraction is unknown, so "not present" alone does not prove the phase
  // absent; test vf() first where that matters. Between the tolerances, say at 0.5, both this and
  // liquid_present() are true.
  bool vapour_present(std::size_t i) const {
    auto v = vf(i);
    return v && *v > kVapourFractionTolerance;
  }
  bool liquid_present(std::size_t i) const {
    auto v = vf(i);
    return v && *v < 1 - kVapourFractionTolerance;
  }
};

// Holds references to the file and its index, so the file must outlive it. run() moves the list
// out, so a Finder is good for one run.
class Finder {
 public:
  explicit Finder(const SummaryFile& file) : file_(file), index_(file.index()) {}

  std::vector<Warning> run() {
    for (std::size_t b = 0; b < index_.blocks.size(); ++b) {
      const BlockEntry& block = index_.blocks[b];
      if (HasLowerCase(block.id.view()))
        text(b, kWholeBlock, -1, "id",
             "block id " + Quoted(block.id.view()) +
                 " holds lower-case letters: CURVEX upper-cases the block id the user types, so "
                 "this block can never be chosen");
      for (std::uint32_t k = 0; k < block.curve_count; ++k) curve(b, block.first_curve + k);
    }
    // Must come before the sort: the pending texts refer to their warnings by position in out_,
    // and sorting moves those.
    place_texts();
    // Stable, so warnings at the same offset keep the order in which they were found.
    std::stable_sort(out_.begin(), out_.end(),
                     [](const Warning& a, const Warning& b) { return a.offset < b.offset; });
    return std::move(out_);
  }

 private:
  // A text warning that still lacks its offset: its position in out_ and the address to look up.
  struct PendingText {
    std::size_t warning;
    TextAddress address;
  };

  // A warning about a text, placed once the texts have been looked for.
  void text(std::size_t block, std::ptrdiff_t curve, std::ptrdiff_t profile_in_curve,
            const char* member, std::string message) {
    TextAddress address;
    address.block = static_cast<std::ptrdiff_t>(block);
    // Curves are numbered through the whole file in the index but from 0 within each block in an
    // address. With first_curve 5, curve 7 becomes 2. The warning itself keeps the file-wide
    // number.
    if (curve != kWholeBlock)
      address.curve = curve - static_cast<std::ptrdiff_t>(index_.blocks[block].first_curve);
    address.profile = profile_in_curve;
    address.member = member;
    // Taken before the warning is added, so the size is the position the warning is about to get;
    // the two lines must stay in this order.
    pending_.push_back({out_.size(), address});
    out_.push_back({0, std::move(message), block, curve});
  }

  void value(std::size_t block, std::size_t curve, const ValueArray& array, std::size_t point,
             std::string message) {
    // The point must be an index into this same array, since the offset is taken from it. Beyond
    // its end the offset is 0.
    const std::uint64_t at = point < array.offsets.size() ? array.offsets[point] : 0;
    out_.push_back({at, std::move(message), block, static_cast<std::ptrdiff_t>(curve)});
  }

  void place_texts() {
    // The whole file is read and walked only when there is a text warning to place.
    if (pending_.empty()) return;
    const std::string json = file_.bytes(0, file_.size());
    const auto places = FindTextPlaces(json);
    for (const PendingText& p : pending_) {
      const auto it = places.find(p.address);
      // An address that is not found leaves the offset at 0, which sorts the warning to the front.
      if (it != places.end()) out_[p.warning].offset = it->second;
    }
  }

  // Cuts one array out of bytes that begin at file offset origin. The offsets are unsigned, so a
  // span that starts before origin is refused before the subtraction could wrap. Such a span, or
  // an empty one, gives an array without elements.
  ValueArray read(const std::string& bytes, std::uint64_t origin, ValueSpan span) {
    if (span.end <= span.begin || span.begin < origin) return {};
    return ReadValueArray(
        std::string_view(bytes).substr(span.begin - origin, span.end - span.begin), span.begin);
  }

  // Checks one curve; ci is its number in the whole index, not in the block.
  void curve(std::size_t b, std::size_t ci) {
    const CurveEntry& c = index_.curves[ci];
    texts_of(b, ci, c);

    std::vector<ValueSpan> spans = {c.temperature, c.pressure, c.vfrac, c.duty};
    if (c.has_status) spans.push_back(c.status);
    for (std::uint32_t k = 0; k < c.profile_count; ++k)
      spans.push_back(index_.profiles[c.first_profile + k].values);
    // One read covers all arrays of the curve, from the lowest begin to the highest end. Arrays at
    // 100 to 200 and 300 to 450 give one read of 100 to 450, in which the second starts at
    // position 200.
    std::uint64_t lo = UINT64_MAX, hi = 0;
    for (const ValueSpan& s : spans) {
      lo = std::min(lo, s.begin);
      hi = std::max(hi, s.end);
    }
    const std::string bytes = file_.bytes(lo, hi);
    Curve cv;
    cv.temperature = read(bytes, lo, c.temperature);
    cv.pressure = read(bytes, lo, c.pressure);
    cv.vfrac = read(bytes, lo, c.vfrac);
    cv.duty = read(bytes, lo, c.duty);
    if (c.has_status) cv.status = read(bytes, lo, c.status);
    // An empty result is added as well, so that cv.profiles[k] always belongs to the index entry
    // first_profile + k.
    for (std::uint32_t k = 0; k < c.profile_count; ++k)
      cv.profiles.push_back(read(bytes, lo, index_.profiles[c.first_profile + k].values));
    cv.n = cv.temperature.values.size();

    physical(b, ci, cv);
    shape(b, ci, cv);
    phases(b, ci, c, cv);
  }

  void texts_of(std::size_t b, std::size_t ci, const CurveEntry& c) {
    const auto curve = static_cast<std::ptrdiff_t>(ci);
    if (HasLowerCase(c.column.view()))
      text(b, curve, -1, "column",
           "column id " + Quoted(c.column.view()) +
               " holds lower-case letters: CURVEX upper-cases the column id the user types, so "
               "this column can never be chosen");
    if (HasLowerCase(c.kind.view()))
      text(b, curve, -1, "kind",
           "curve kind " + Quoted(c.kind.view()) +
               " holds lower-case letters: the catalogue knows kinds in upper case only "
               "(HCURVE, REBOILER, STRIPPERREBOILER) and shows this one as " +
               Quoted(CurveTypeText(c.kind).view()));
    // Each profile is checked for name, phase and basis separately, so one profile can bring up to
    // three warnings. For phase and basis the lower-case test comes first and shuts out the test
    // for unknown words, which keeps it to one warning for each.
    for (std::uint32_t k = 0; k < c.profile_count; ++k) {
      const ProfileEntry& p = index_.profiles[c.first_profile + k];
      const auto at = static_cast<std::ptrdiff_t>(k);
      if (!toolkit::FindProperty(p.name.view()))
        text(b, curve, at, "name",
             "property " + Quoted(p.name.view()) +
                 " is not in the property table, so no interface asks for it (it knows " +
                 NameList() + ")");
      if (HasLowerCase(p.phase.view()))
        text(b, curve, at, "phase",
             "phase " + Quoted(p.phase.view()) +
                 " holds lower-case letters: the writers ask for phases in upper case and never "
                 "find this profile");
      else if (!KnownPhase(p.phase.view()))
        text(b, curve, at, "phase",
             "phase " + Quoted(p.phase.view()) + " is not one the property table knows (" +
                 PhaseList() + "), so no interface asks for it");
      if (HasLowerCase(p.basis.view()))
        text(b, curve, at, "basis",
             "basis " + Quoted(p.basis.view()) +
                 " holds lower-case letters: the writers ask for bases in upper case and never "
                 "find this profile");
      else if (!p.basis.blank() && !same_text(p.basis.view(), "MASS") &&
               !same_text(p.basis.view(), "MOLE"))
        text(b, curve, at, "basis",
             "basis " + Quoted(p.basis.view()) +
                 " is not one the property table knows (MASS, MOLE, or none)");
    }
  }

  // The first point of an array where `bad` holds, and how many there are.
  template <typename Bad>
  void each_bad(std::size_t b, std::size_t ci, const ValueArray& array, Bad bad,
                const std::string& what, const std::string& rule) {
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < array.values.size(); ++i) {
      const double v = array.values[i];
      // Missing values are passed over before the test, so bad never sees NaN.
      if (std::isnan(v) || !bad(i, v)) continue;
      if (count++ == 0) first = i;
    }
    if (count == 0) return;
    // Points are counted from 0 in the arrays and from 1 in messages: bad values at indexes 2 and
    // 5 give "at point 3" and "(and 1 more point)".
    value(b, ci, array, first,
          what + " " + Number(array.values[first]) + " at point " + std::to_string(first + 1) +
              " is " + rule + More(count));
  }

  // Checks values one by one against their physical limits, without comparing neighbours. The
  // status is not asked for directly, so values at error points are checked too.
  void physical(std::size_t b, std::size_t ci, const Curve& cv) {
    each_bad(
        b, ci, cv.temperature, [](std::size_t, double v) { return v <= 0; }, "temperature",
        "at or below 0 K");
    each_bad(
        b, ci, cv.pressure, [](std::size_t, double v) { return v <= 0; }, "pressure",
        "at or below 0 N/SQM");
    each_bad(
        b, ci, cv.vfrac,
        [](std::size_t, double v) {
          return v < -kVapourFractionTolerance || v > 1 + kVapourFractionTolerance;
        },
        "vapour fraction", "outside 0 to 1");
    const CurveEntry& c = index_.curves[ci];
    for (std::uint32_t k = 0; k < c.profile_count; ++k) {
      const ProfileEntry& p = index_.profiles[c.first_profile + k];
      if (!MustBePositive(p.name.view())) continue;
      const bool flow = same_text(p.name.view(), "MASSFLMX");
      const bool vapour = IsVapour(p.phase.view()), liquid = IsLiquid(p.phase.view());
      // A phase that is absent at a point has no flow there: 0 is right.
      each_bad(
          b, ci, cv.profiles[k],
          [&](std::size_t i, double v) {
            // A zero flow is excused where its phase is not present, which includes points whose
            // vapour fraction is unknown. A negative flow is never excused, nor is a zero in a
            // TOTAL profile.
            if (v > 0) return false;
            if (flow && v == 0 &&
                ((vapour && !cv.vapour_present(i)) || (liquid && !cv.liquid_present(i))))
              return false;
            return true;
          },
          ProfileName(p), "at or below 0; it must be positive");
    }
  }

  // Compares neighbouring points: duty must run one way, temperature must follow the side of the
  // curve, and phase changes must be marked. Points left out of pts are bridged, so a step joins
  // the usable points on either side of the gap.
  void shape(std::size_t b, std::size_t ci, const Curve& cv) {
    std::vector<std::size_t> pts;  // usable points with temperature and duty
    for (std::size_t i = 0; i < cv.n; ++i)
      if (cv.usable(i) && i < cv.duty.values.size() && !std::isnan(cv.duty.values[i]) &&
          !std::isnan(cv.temperature.values[i]))
        pts.push_back(i);
    if (pts.size() >= 2) {
      const auto& d = cv.duty.values;
      const auto& t = cv.temperature.values;
      const double first = d[pts.front()], last = d[pts.back()];
      double range = 0;
      // The tolerance scales with the largest distance of a duty from the first one, so it is
      // independent of the size of the duties. If all are equal it is 0, and no step exceeds it.
      for (std::size_t i : pts) range = std::max(range, std::fabs(d[i] - first));
      const double tol = kDutyTolerance * range;
      // The two ends set the direction. Duties 0, 100, 90, 200 count as rising with a range of
      // 200; the step of -10 is reported if it is larger than kDutyTolerance times 200.
      const bool rising = last >= first;
      std::size_t count = 0, at = 0, from = 0;
      for (std::size_t k = 1; k < pts.size(); ++k) {
        const double step = d[pts[k]] - d[pts[k - 1]];
        if (rising ? step < -tol : step > tol) {
          // Keeps the numbers of the points in the curve, not in pts, because the arrays and the
          // message need those.
          if (count++ == 0) at = pts[k], from = pts[k - 1];
        }
      }
      if (count > 0)
        value(b, ci, cv.duty, at,
              "duty " + std::string(rising ? "falls" : "rises") + " from " + Number(d[from]) +
                  " to " + Number(d[at]) + " W at point " + std::to_string(at + 1) +
                  ", against the rest of the curve: duty must change one way along a curve" +
                  More(count));

      const bool hot = CurveSide(t[0], t[cv.n - 1], d[cv.n - 1]) == "HOT ";
      // The count starts again for temperature; at and from are set anew by the first hit. Here
      // the tolerance is a fixed temperature difference, not a share of the range.
      count = 0;
      for (std::size_t k = 1; k < pts.size(); ++k) {
        const double step = t[pts[k]] - t[pts[k - 1]];
        if (hot ? step > kTemperatureTolerance : step < -kTemperatureTolerance) {
          if (count++ == 0) at = pts[k], from = pts[k - 1];
        }
      }
      if (count > 0)
        value(b, ci, cv.temperature, at,
              "temperature " + std::string(hot ? "rises" : "falls") + " from " + Number(t[from]) +
                  " to " + Number(t[at]) + " K at point " + std::to_string(at + 1) + " on a " +
                  (hot ? "hot" : "cold") + " curve" + More(count));
    }

    // Phase changes: where the vapour fraction leaves or reaches 0 (1), a
    // point of the step is the bubble (dew) point.
    std::optional<std::size_t> prev;
    // Each point with a known vapour fraction is compared with the last such point before it.
    // Points without one are stepped over and leave prev as it is.
    for (std::size_t i = 0; i < cv.n; ++i) {
      if (!cv.vf(i)) continue;
      if (prev) {
        const double a = *cv.vf(*prev), v = *cv.vf(i);
        // Looks at both ends of the step and at the points between them, including those stepped
        // over, since the marked point may have no usable fraction of its own.
        auto marked = [&](std::int64_t status) {
          for (std::size_t k = *prev; k <= i; ++k)
            if (cv.point_status(k) == status) return true;
          return false;
        };
        // Each limit is tested apart. A step from 0 to 0.3, with 0.3 beyond the tolerance, changes
        // only the test at 0 and asks for a bubble point; a step from 0 straight to 1 changes both
        // and can bring two warnings.
        const bool a0 = a <= kVapourFractionTolerance, v0 = v <= kVapourFractionTolerance;
        const bool a1 = a >= 1 - kVapourFractionTolerance, v1 = v >= 1 - kVapourFractionTolerance;
        const std::string step = " between points " + std::to_string(*prev + 1) + " and " +
                                 std::to_string(i + 1) + " (" + Number(a) + " to " + Number(v) +
                                 ")";
        if (a0 != v0 && !marked(kBubblePoint))
          value(b, ci, cv.vfrac, i,
                std::string("the vapour fraction ") + (a0 ? "leaves" : "reaches") + " 0" + step +
                    " without a bubble point (status 3) there");
        if (a1 != v1 && !marked(kDewPoint))
          value(b, ci, cv.vfrac, i,
                std::string("the vapour fraction ") + (a1 ? "leaves" : "reaches") + " 1" + step +
                    " without a dew point (status 2) there");
      }
      prev = i;
    }
  }

  // Works in two passes: first over the curve as a whole, for a phase that is present but has no
  // profile at all, then over each profile, point by point, for values that are lacking or out of
  // place.
  void phases(std::size_t b, std::size_t ci, const CurveEntry& c, const Curve& cv) {
    // Where a phase is present but a profile of it has no value, and the reverse.
    bool has_vapour_profiles = false, has_liquid_profiles = false;
    for (std::uint32_t k = 0; k < c.profile_count; ++k) {
      const ProfileEntry& p = index_.profiles[c.first_profile + k];
      has_vapour_profiles |= IsVapour(p.phase.view());
      has_liquid_profiles |= IsLiquid(p.phase.view());
    }
    // A curve without any profiles gets no warning here; only one that has some but none for a
    // phase that is present.
    if (c.profile_count > 0) {
      for (const bool vapour : {true, false}) {
        if (vapour ? has_vapour_profiles : has_liquid_profiles) continue;
        std::size_t count = 0, first = 0;
        for (std::size_t i = 0; i < cv.n; ++i)
          if (vapour ? cv.vapour_present(i) : cv.liquid_present(i))
            if (count++ == 0) first = i;
        if (count > 0)
          value(b, ci, cv.vfrac, first,
                std::string(vapour ? "vapour" : "liquid") + " is present at point " +
                    std::to_string(first + 1) + " (vapour fraction " +
                    Number(cv.vfrac.values[first]) + ") but the curve has no " +
                    (vapour ? "VAPOR" : "LIQUID") + " profiles" + More(count));
      }
    }
    for (std::uint32_t k = 0; k < c.profile_count; ++k) {
      const ProfileEntry& p = index_.profiles[c.first_profile + k];
      const bool vapour = IsVapour(p.phase.view());
      // Profiles of other phases, such as TOTAL, are not tied to the presence of vapour or liquid.
      if (!vapour && !IsLiquid(p.phase.view())) continue;
      const ValueArray& values = cv.profiles[k];
      const bool flow = same_text(p.name.view(), "MASSFLMX");
      // A LIQUID profile without values where both liquid phases have theirs.
      auto split_liquid = [&](std::size_t i) {
        // Only a LIQUID profile can be excused this way; LIQUID1 and LIQUID2 need their own values
        // wherever liquid is present.
        if (!same_text(p.phase.view(), "LIQUID")) return false;
        int found = 0;
        for (std::uint32_t j = 0; j < c.profile_count; ++j) {
          const ProfileEntry& q = index_.profiles[c.first_profile + j];
          if (same_text(q.name.view(), p.name.view()) &&
              (same_text(q.phase.view(), "LIQUID1") || same_text(q.phase.view(), "LIQUID2")) &&
              i < cv.profiles[j].values.size() && !std::isnan(cv.profiles[j].values[i]))
            ++found;
        }
        return found >= 2;
      };
      std::size_t lacking = 0, lacking_at = 0, extra = 0, extra_at = 0;
      for (std::size_t i = 0; i < values.values.size() && i < cv.n; ++i) {
        // Needed because an unknown fraction makes both phases read as not present: without this
        // line every value at such a point would be reported as out of place.
        if (!cv.vf(i)) continue;
        const bool present = vapour ? cv.vapour_present(i) : cv.liquid_present(i);
        const bool has = !std::isnan(values.values[i]);
        if (present && !has && !split_liquid(i)) {
          if (lacking++ == 0) lacking_at = i;
        }
        // At a dew point the liquid values describe the first drop, at a
        // bubble point the vapour values the first bubble; an absent phase
        // has no flow.
        const std::int64_t status = cv.point_status(i);
        const bool edge = vapour ? status == kBubblePoint : status == kDewPoint;
        // Example: at vapour fraction 0 a vapour density is accepted with status 3 and reported
        // with status 0, while a vapour mass flow of exactly 0 passes with either.
        if (!present && has && !edge && !(flow && values.values[i] == 0)) {
          if (extra++ == 0) extra_at = i;
        }
      }
      const std::string phase_word = vapour ? "vapour" : "liquid";
      if (lacking > 0)
        value(b, ci, values, lacking_at,
              ProfileName(p) + " has no value at point " + std::to_string(lacking_at + 1) +
                  ", where " + phase_word + " is present (vapour fraction " +
                  Number(cv.vfrac.values[lacking_at]) + ")" + More(lacking));
      if (extra > 0)
        value(b, ci, values, extra_at,
              ProfileName(p) + " has a value at point " + std::to_string(extra_at + 1) +
                  ", where there is no " + phase_word + " (vapour fraction " +
                  Number(cv.vfrac.values[extra_at]) + ")" + More(extra));
    }
  }

  const SummaryFile& file_;
  const toolkit::SummaryIndex& index_;
  // Only grows until the sort, which keeps the positions held in pending_ valid.
  std::vector<Warning> out_;
  std::vector<PendingText> pending_;
};

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays good. Names
// the property table does not know are dropped, so a message never offers one that would itself be
// warned of.
const std::vector<std::string>& KnownPropertyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const char* n :
         {"HMX", "RHOMX", "CPMX", "MUMX", "KMX", "SIGMAMX", "PCMX", "MASSFLMX", "MASSVFRA", "MWMX"})
      if (toolkit::FindProperty(n)) out.emplace_back(n);
    return out;
  }();
  return names;
}

std::vector<Warning> FindWarnings(const SummaryFile& file) { return Finder(file).run(); }

// Gives one line of text for each warning, in the same order, as path:line:column. The offsets are
// handed over in one call, and places[i] is taken as the answer for warnings[i], so both lists
// must keep their order.
std::vector<std::string> DescribeWarnings(const SummaryFile& file,
                                          const std::vector<Warning>& warnings) {
  std::vector<std::uint64_t> offsets;
  for (const Warning& w : warnings) offsets.push_back(w.offset);
  const std::vector<Place> places = file.places(offsets);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < warnings.size(); ++i)
    out.push_back(file.path() + ":" + std::to_string(places[i].line) + ":" +
                  std::to_string(places[i].column) + ": warning: " + warnings[i].message);
  return out;
}

}  // namespace curvex::check

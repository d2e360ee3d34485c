/*
 * Lists, curve by curve, the property profiles an interface's writer asks for that fall short.
 * Needs::run goes through the blocks, drops the curves that Offered refuses, runs the bubble point
 * check for phase state and side, and gets the requests from WriterNeeds. That function picks a
 * builder, which turns the writer's own tables into ProfileNeed records. Evaluate compares each
 * request with the stored values, and run prints the shortages with their effect on the interface
 * file. Phase state and side arrive through the shared record SFT_HIPHSE, so the check has to run
 * before they are read.
 */
#include "check/interface_needs.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <tuple>

#include "check/curve_facts.h"
#include "check/curve_values.h"
#include "check/value_array.h"
#include "console/console.h"
#include "curves/bubble_point_check.h"
#include "curves/shared_records.h"
#include "text/text.h"
#include "toolkit/property_table.h"
#include "writers/drax/drax_property_tables.h"
#include "writers/qels/property_card_table.h"
#include "writers/qels/stream_totals.h"
#include "writers/qern/qern_properties.h"

namespace curvex::check {

namespace {

using toolkit::BlockEntry;
using toolkit::CurveEntry;
using toolkit::ProfileEntry;

// A vapour fraction within 1E-6 of 0 or 1 counts as all liquid or all vapour, so a small rounding
// error does not bring in a second phase.
constexpr double kVapourTolerance = 1e-6;
// The curves are read in SI: temperature differences in K.
constexpr std::int64_t kSiUnitSet = 1;
constexpr std::int64_t kErrorPoint = 1;
// A dew point also counts as a point with liquid, and a bubble point as one with vapour, whatever
// the vapour fraction there; see PhaseAt.
constexpr std::int64_t kDewPoint = 2;
constexpr std::int64_t kBubblePoint = 3;

std::string Trim(std::string_view s) { return std::string(cut(s)); }

// The flow request has an empty when_missing, so a flow lacking at some points goes unreported,
// while the cards do report it. Without any value a LIQUID card is described as empty, one of
// another phase as a card of empty fields.
void QernNeeds(std::vector<ProfileNeed>& out, int phase_state, bool first_of_side) {
  auto card = [&](const QernProperty& p) {
    out.push_back({std::string(p.name), std::string(p.phase), std::string(p.basis),
                   std::string(p.label) + " card", "an empty card",
                   p.phase == "LIQUID" ? "an empty card" : "a card of empty fields",
                   "empty fields there"});
  };
  if (first_of_side)
    out.push_back({std::string(kQernFlow.name), std::string(kQernFlow.phase),
                   std::string(kQernFlow.basis),
                   "process card of the first curve of a side, total flow",
                   "no flow in the process card", "no flow in the process card", ""});
  card(kEnthalpy);
  out.push_back(
      {std::string(kQernQuality.name), std::string(kQernQuality.phase),
       std::string(kQernQuality.basis), "QUALITY card",
       first_of_side ? "an empty card, and no qualities in the process card" : "an empty card",
       first_of_side ? "a card of empty fields, and no qualities in the process card"
                     : "a card of empty fields",
       "empty fields there"});
  // State 0 adds the liquid cards, state 1 the vapour cards, and state 2 both sets and the
  // critical pressure.
  if (phase_state != 0)
    for (const QernProperty& p : kVapourProperties) card(p);
  if (phase_state != 1) {
    for (const QernProperty& p : kLiquidProperties) card(p);
    if (phase_state == 2) card(kCriticalPressure);
  }
}

// With qels false, as for M-QELS, the qualities of card 202 are not asked for; the flow and the
// cards of the table are the same for both interfaces.
void QelsNeeds(std::vector<ProfileNeed>& out, int phase_state, bool first_of_side, bool qels) {
  if (first_of_side) {
    out.push_back({std::string(kTotalFlowProperty), std::string(kWholeStreamPhase), "",
                   "card 202 of the first curve of a side, total flow",
                   "card 202 with the missing value (1E+35) as the flow",
                   "card 202 with the missing value (1E+35) as the flow", ""});
    if (qels)
      out.push_back({std::string(kQualityProperty), std::string(kWholeStreamPhase), "",
                     "card 202 of the first curve of a side, qualities",
                     "card 202 without qualities", "card 202 without qualities", ""});
  }
  for (const CardRow& row : kCards) {
    // A row without a property has no profile to look up, and its null name could not become a
    // string. The group test drops the cards that are not written in this phase state.
    if (!row.property || !CardGroupWritten(row.group, phase_state)) continue;
    const std::string code = Trim(row.code);
    // A LIQUID card without values is taken from the two liquid phases, or
    // written as one not found; other cards show MISSING.
    out.push_back({row.property, row.phase, row.basis, "card " + code,
                   "card " + code + " with its code only",
                   std::string_view(row.phase) == "LIQUID" ? "card " + code + " with its code only"
                                                           : "card " + code + " of MISSING fields",
                   "MISSING in card " + code + " there"});
  }
}

// The flow follows phase_state, the other records follow application: 4 takes the complex table
// and returns early, 3 the two-phase table, 1 and 2 the single-phase one. The caller must pass a
// pair that fits, such as state 2 with 3 or 4.
void DraxNeeds(std::vector<ProfileNeed>& out, int phase_state, bool hot, int application) {
  const std::string flow(kDraxFlowProperty);
  if (phase_state == 2) {
    for (const DraxFlow& f : kDraxTwoPhaseFlows)
      out.push_back({flow, f.phase, "", std::string(f.code) + " records",
                     std::string("no ") + f.code + " records",
                     std::string(f.code) + " records of 0 at both ends",
                     "0 as the flow at a missing end"});
  } else {
    out.push_back({flow, kDraxTotalFlow.phase, "", std::string(kDraxTotalFlow.code) + " record",
                   std::string("no ") + kDraxTotalFlow.code + " record",
                   std::string("no ") + kDraxTotalFlow.code + " record", ""});
  }
  if (application == 4) {
    for (const DraxComplexProperty& p : kDraxComplexProperties) {
      if (p.source != DraxSource::Request) continue;
      // A null code or phase in the table leaves the choice to the side: a hot curve gives FRVA
      // and VAPOR, a cold one FRLI and LIQUID.
      const std::string code = p.code ? p.code : (hot ? "FRVA" : "FRLI");
      const std::string phase = p.phase ? p.phase : (hot ? "VAPOR" : "LIQUID");
      out.push_back({p.name, phase, p.basis, code + " records", "no " + code + " records",
                     "no " + code + " records",
                     "no " + code + " record at the slots of those points"});
    }
    return;
  }
  const bool two_phase = application == 3;
  // Stands in for a row whose phase is null, so one table serves liquid (application 1) and vapour
  // (application 2) alike.
  const char* single = application == 1 ? "LIQUID" : "VAPOR";
  for (const DraxTableRow& row : two_phase ? std::span<const DraxTableRow>(kDraxTwoPhaseTable)
                                           : std::span<const DraxTableRow>(kDraxSinglePhaseTable)) {
    const std::string code = row.code;
    out.push_back({row.name, row.phase ? row.phase : single, row.mass_basis ? "MASS" : "",
                   code + " records", "no " + code + " records", "no " + code + " records", ""});
  }
}

// The outcome for one request. The two counts cover the points that matter for the phase, not the
// whole curve, so a curve of 20 points can give 2 missing of 5.
struct Evaluation {
  enum class Kind { kThere, kLacking, kAllMissing, kSomeMissing, kOtherLiquid } kind = Kind::kThere;
  std::size_t missing = 0, counted = 0;
  std::string other;  // the liquid phases that stand in
};

ValueArray Read(const SummaryFile& file, toolkit::ValueSpan span) {
  return ReadValueArray(file.bytes(span.begin, span.end), span.begin);
}

// Keeps references to the summary file and its index, so both must outlive the object;
// WriteInterfaceNeeds uses it as a temporary within one statement.
class Needs {
 public:
  Needs(std::FILE* out, const SummaryFile& file, const std::string& name)
      : out_(out), file_(file), index_(file.index()), name_(name) {}

  void run() {
    const bool drax = name_ == "D-RAX";
    // No curve is read through this object here. It keeps the summary channel open in SI until run
    // returns, and its destructor closes it.
    ToolkitValues toolkit;
    if (!toolkit.open(file_.path(), "SI")) {
      std::fprintf(out_, "%s: the toolkit cannot read the file\n", file_.path().c_str());
      return;
    }
    std::fprintf(out_, "%s: what %s asks for\n", file_.path().c_str(), name_.c_str());
    for (const BlockEntry& block : index_.blocks) {
      if (block.curve_count == 0) continue;
      for (std::uint32_t k = 0; k < block.curve_count; ++k) {
        const CurveEntry& c = index_.curves[block.first_curve + k];
        const std::string name = Plain(block.id) + (c.column.blank() ? "" : " " + Plain(c.column)) +
                                 " " + Plain(c.kind) + " " + std::to_string(c.id);
        const CurveFacts facts = FactsOf(file_, c);
        if (!Offered(c, facts, drax)) {
          std::fprintf(out_, "  %s: not offered (%s)\n", name.c_str(), NotOffered(c, facts));
          continue;
        }
        // The phase state and side as the writers find them.
        std::istringstream in;
        std::ostringstream discard;
        // The console reads from an empty stream and writes to one whose text is dropped, so the
        // check cannot wait for an answer or mix its messages into the list.
        Console console(in, discard);
        // This is a shared record, so it is set again for each curve and nothing carries over from
        // the one before.
        SFT_HIPROP.SUPPRESS = 0;
        std::int64_t raw = 0, usable = 0, marker = 0;
        BubbleCheck(console, block, c, raw, usable, marker);
        // Copied straight after the check, because SFT_HIPHSE is shared and the next curve goes
        // through the same record.
        const int phase_state = static_cast<int>(SFT_HIPHSE.IPHASE);
        const bool hot = SFT_HIPHSE.IHOT == 1;
        // Which curve comes first on its side is the user's choice: every curve may.
        const bool first_of_side = true;
        // Interfaces other than D-RAX take no notice of the application; the single 0 makes the
        // loop below run once for them.
        std::vector<int> applications = {0};
        std::string state = phase_state == 0   ? "liquid only"
                            : phase_state == 1 ? "vapour only"
                                               : "two-phase";
        if (drax) {
          // A two-phase curve whose end temperatures lie further apart than the limit gets
          // application 4 alone. Up to the limit both 3 and 4 are possible, so the needs of both
          // are gathered.
          const double span = std::fabs(SFT_HIPHSE.TIN - SFT_HIPHSE.TOUT);
          if (phase_state == 0)
            applications = {1};
          else if (phase_state == 1)
            applications = {2};
          else if (span > DraxComplexLimit(kSiUnitSet))
            applications = {4}, state += ", complex";
          else
            applications = {3, 4}, state += ", simple or complex as the user answers";
        }
        std::vector<ProfileNeed> needs;
        // Applications 3 and 4 both ask for the two-phase flows. The same profile for the same use
        // is kept once, whereas one profile with two uses gives two entries.
        std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
        for (int application : applications)
          for (ProfileNeed& n : WriterNeeds(name_, phase_state, hot, first_of_side, application))
            if (seen.insert({n.name, n.phase, n.basis, n.use}).second) needs.push_back(n);
        // Collected before printing, since the curve's heading gives their number.
        std::vector<std::string> lines;
        for (const ProfileNeed& n : needs) {
          const Evaluation e = Evaluate(c, n);
          // The basis shows only where the toolkit tells profiles apart by it.
          const bool basis = !n.basis.empty() && toolkit::BasisCounts(n.name);
          std::string what =
              n.name + " " + n.phase + (basis ? " " + n.basis : "") + " (" + n.use + "): ";
          switch (e.kind) {
            case Evaluation::Kind::kThere:
            // A LIQUID profile replaced by the two liquid phases is no shortage, so it is passed
            // over like one that is there.
            case Evaluation::Kind::kOtherLiquid:
              continue;
            case Evaluation::Kind::kLacking:
              what += "not in the file: " + n.when_lacking;
              break;
            case Evaluation::Kind::kAllMissing:
              what += "only missing values: " + n.when_all_missing;
              break;
            case Evaluation::Kind::kSomeMissing:
              // An empty text means that gaps at some points do not show in the interface file, so
              // there is nothing to report.
              if (n.when_missing.empty()) continue;
              what += "no value at " + std::to_string(e.missing) + " of " +
                      std::to_string(e.counted) + " points: " + n.when_missing;
              break;
          }
          lines.push_back(what);
        }
        std::fprintf(out_, "  %s (%s, %s): %s\n", name.c_str(), hot ? "hot" : "cold", state.c_str(),
                     lines.empty() ? "every profile it asks for is there"
                                   : (std::to_string(lines.size()) + " profile" +
                                      (lines.size() == 1 ? "" : "s") + " short")
                                         .c_str());
        for (const std::string& line : lines) std::fprintf(out_, "    %s\n", line.c_str());
      }
    }
  }

 private:
  // Called after Offered has said no. A curve that passes these tests was refused for having fewer
  // than one point.
  static const char* NotOffered(const CurveEntry& c, const CurveFacts& facts) {
    if (c.points > kCatalogueMaxPoints) return "more than 1000 points";
    if (c.profile_count == 0) return "no property profiles";
    if (!facts.isobaric) return "not isobaric";
    return "no points";
  }

  void BubbleCheck(Console& console, const BlockEntry& block, const CurveEntry& c,
                   std::int64_t& raw, std::int64_t& usable, std::int64_t& marker) {
    CheckBubblePoints(console, block.id, c.column, c.kind, c.id, raw, usable, marker);
  }

  // Whether a point is one at which a profile of the phase is written.
  static bool PhaseAt(const std::string& phase, double vfrac, std::int64_t status) {
    // Without a vapour fraction the phase cannot be told, so the point is left out. At vfrac 0.5
    // both VAPOR and LIQUID count; at vfrac 0 only LIQUID does, unless status 3 marks a bubble
    // point, which adds VAPOR. The prefix test takes in LIQUID1 and LIQUID2, and a phase of
    // another name counts at each point with a vapour fraction.
    if (std::isnan(vfrac)) return false;
    if (phase == "VAPOR") return vfrac > kVapourTolerance || status == kBubblePoint;
    if (phase.rfind("LIQUID", 0) == 0) return vfrac < 1 - kVapourTolerance || status == kDewPoint;
    return true;
  }

  // Looks up the profile and counts its gaps at the points where the phase is written. Points with
  // calculation errors are not counted, so gaps there do not make a profile short.
  Evaluation Evaluate(const CurveEntry& c, const ProfileNeed& n) {
    Evaluation e;
    const ProfileEntry* p = index_.find_profile(c, n.name, n.phase, n.basis);
    if (!p) {
      e.kind = Evaluation::Kind::kLacking;
      return e;
    }
    const ValueArray v = Read(file_, p->values);
    const ValueArray vf = Read(file_, c.vfrac);
    const ValueArray st = c.has_status ? Read(file_, c.status) : ValueArray{};
    auto status = [&](std::size_t i) {
      // A curve without a status array, or a point past its end, is treated as an ordinary point
      // of status 0.
      return i < st.values.size() ? static_cast<std::int64_t>(st.values[i]) : 0;
    };
    auto count = [&](const ValueArray& values, std::size_t& missing, std::size_t& counted) {
      missing = counted = 0;
      // Stops at the shorter array, since a value without a vapour fraction beside it cannot be
      // given to a phase.
      for (std::size_t i = 0; i < values.values.size() && i < vf.values.size(); ++i) {
        if (status(i) == kErrorPoint) continue;
        if (!PhaseAt(n.phase, vf.values[i], status(i))) continue;
        ++counted;
        if (std::isnan(values.values[i])) ++missing;
      }
    };
    count(v, e.missing, e.counted);
    // This also holds when no point counts for the phase: 0 missing of 0 leaves the profile as
    // there. The test below would otherwise call it all missing.
    if (e.missing == 0) return e;
    if (e.missing < e.counted) {
      e.kind = Evaluation::Kind::kSomeMissing;
      return e;
    }
    e.kind = Evaluation::Kind::kAllMissing;
    if (n.phase == "LIQUID") {
      // The writers then take the property from the two liquid phases.
      for (const char* other : {"LIQUID1", "LIQUID2"}) {
        const ProfileEntry* q = index_.find_profile(c, n.name, other, n.basis);
        if (!q) continue;
        std::size_t missing = 0, counted = 0;
        count(Read(file_, q->values), missing, counted);
        if (missing < counted) e.kind = Evaluation::Kind::kOtherLiquid;
      }
    }
    return e;
  }

  std::FILE* out_;
  const SummaryFile& file_;
  const toolkit::SummaryIndex& index_;
  std::string name_;
};

}  // namespace

// A name that matches none of the four gives an empty list, which run would show as nothing short.
// Only D-RAX uses hot and application, and it ignores first_of_side.
std::vector<ProfileNeed> WriterNeeds(std::string_view interface_name, int phase_state, bool hot,
                                     bool first_of_side, int application) {
  std::vector<ProfileNeed> out;
  if (interface_name == "QERN")
    QernNeeds(out, phase_state, first_of_side);
  else if (interface_name == "QELS")
    QelsNeeds(out, phase_state, first_of_side, true);
  else if (interface_name == "M-QELS")
    QelsNeeds(out, phase_state, first_of_side, false);
  else if (interface_name == "D-RAX")
    DraxNeeds(out, phase_state, hot, application);
  return out;
}

void WriteInterfaceNeeds(std::FILE* out, const SummaryFile& file,
                         const std::string& interface_name) {
  Needs(out, file, interface_name).run();
}

}  // namespace curvex::check

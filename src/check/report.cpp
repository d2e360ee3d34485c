/*
 * Builds the HTML report of one summary file and writes it to disk. WriteReport opens the toolkit
 * values in the chosen units and lets Page assemble the whole text in memory: heading, table of
 * curves, warnings, then the diagrams. Each curve gets a diagram of its own, and a block with both
 * a hot and a cold curve gets one more with the two together. Page first gathers facts and warning
 * counts by curve index, and the later sections rely on them. The finished text goes to a partial
 * file that is renamed at the end.
 */
#include "check/report.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "check/approach.h"
#include "check/curve_facts.h"
#include "check/curve_values.h"
#include "check/svg_plot.h"
#include "check/value_array.h"
#include "platform/files.h"
#include "text/text.h"

namespace curvex::check {

namespace {

using toolkit::BlockEntry;
using toolkit::CurveEntry;

constexpr std::int64_t kErrorPoint = 1;
constexpr std::int64_t kDewPoint = 2;
constexpr std::int64_t kBubblePoint = 3;
// Keeps a step between two points of pure vapour or pure liquid from being shaded as two-phase
// when the stored fraction is off by less than 1E-6.
constexpr double kTwoPhaseTolerance = 1e-6;

// The class names here are those the code below gives to cells, bands, lines and labels, so a name
// changed in one place has to change in the other.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 24px; color: #222; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; } h3 { font-size: 15px; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { border: 1px solid #bbb; padding: 2px 7px; font-size: 13px; text-align: left; }
td.n { text-align: right; }
tr.warned td.w { color: #b00000; font-weight: bold; }
ul.warnings { font-family: "DejaVu Sans Mono", monospace; font-size: 12px; }
figure { margin: 12px 0 22px 0; display: inline-block; vertical-align: top; }
figcaption { font-size: 12px; max-width: 720px; }
svg text { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; font-size: 11px; fill: #222; }
svg .area { fill: #ffffff; }
svg .frame { fill: none; stroke: #444; }
svg .grid { stroke: #e2e2e2; }
svg .tick.x, svg .axis-title { text-anchor: middle; }
svg .tick.y { text-anchor: end; }
svg .axis-title { font-size: 12px; }
svg .plot-title { font-size: 13px; font-weight: bold; }
svg .two-phase { fill: #dfeaf7; }
svg .curve { fill: none; stroke-width: 1.7; }
svg .curve.hot { stroke: #c05600; } svg .curve.cold { stroke: #1f5fa8; }
svg circle.point { fill: #555; } svg circle.point.hot { fill: #c05600; }
svg circle.point.cold { fill: #1f5fa8; }
svg circle.point.dew, svg circle.point.bubble { stroke: #000; stroke-width: 1.2; }
svg .special { font-size: 11px; font-style: italic; }
svg .error-point { stroke: #7a1fa2; stroke-width: 2.2; fill: none; }
svg .cross { fill: #ff0000; fill-opacity: 0.2; }
svg .approach { stroke: #e00000; stroke-width: 2.2; }
svg text.red { fill: #e00000; font-weight: bold; }
svg text.end { text-anchor: end; }
svg .legend { font-size: 11px; }
.key { display: inline-block; width: 14px; height: 9px; margin: 0 3px 0 10px; }
)";

// Escapes the text itself, so callers pass it raw; text escaped beforehand would show its entities
// on the page. The class name goes in as it is.
std::string Cell(const std::string& text, const char* css = nullptr) {
  return std::string("<td") + (css ? std::string(" class=\"") + css + "\"" : "") + ">" +
         Escape(text) + "</td>";
}

// Collects the limits of the values given to it and passes over NaN. While any is false, low and
// high are just their initial 0 and no result, so callers test it first.
struct Range {
  bool any = false;
  double low = 0, high = 0;
  void add(double v) {
    if (std::isnan(v)) return;
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  }
};

// The points a diagram draws: all of a curve of up to `most` points, else
// evenly spread ones with the first, the last and every special point.
std::vector<std::size_t> DrawnPoints(const CurveValues& v, std::size_t most) {
  const std::size_t n = v.temperature.size();
  std::vector<std::size_t> out;
  if (n <= most) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(i);
    return out;
  }
  std::vector<bool> special(n, false);
  // More points than most means at least one point, so n - 1 cannot wrap. The ends are kept so
  // that the line spans the whole curve.
  special[0] = special[n - 1] = true;
  std::size_t specials = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (v.status[i] != 0) special[i] = true;
  for (bool s : special) specials += s ? 1 : 0;
  // Evenly spread points besides the special ones; where some fall on a
  // special point, spread more until there are `most` in all.
  std::size_t room = most > specials ? most - specials : 0;
  std::vector<bool> keep;
  for (;;) {
    keep = special;
    // Eleven points with most 5 and no special ones but the ends leave room 3, which adds points
    // 2, 5 and 7 to 0 and 10. A dew point at index 3 leaves room 2; that adds 3 and 6, and since 3
    // is taken already, only four points are kept. The next pass spreads 3 and ends with six, so
    // the result can pass most a little.
    for (std::size_t k = 1; k <= room; ++k) keep[k * (n - 1) / (room + 1)] = true;
    const auto count = static_cast<std::size_t>(std::count(keep.begin(), keep.end(), true));
    // Room grows by at least one in each further pass, so the second test ends the loop at the
    // latest when room reaches the number of points.
    if (count >= most || room >= n) break;
    room += most - count;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(i);
  return out;
}

// Heat along the curve from its first point with a duty.
std::vector<double> Cumulative(const CurveValues& v) {
  // Duties NaN, 100, 80, 50 give NaN, 0, 20, 50. The absolute difference lets hot and cold curves
  // both run to the right from 0. Without any duty the whole result is NaN.
  double first = NAN;
  for (double d : v.duty)
    if (!std::isnan(d)) {
      first = d;
      break;
    }
  std::vector<double> q(v.duty.size(), NAN);
  for (std::size_t i = 0; i < q.size(); ++i)
    if (!std::isnan(v.duty[i])) q[i] = std::fabs(v.duty[i] - first);
  return q;
}

// A value to seven significant digits, as the page shows and keeps it.
std::string Short(double v) {
  char buf[64];
  // Rounds by writing the digits and reading them back: 1234567.89 becomes 1234568. Number then
  // formats the rounded value, so the shown text and the data attributes agree.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  double rounded = v;
  std::from_chars(buf, res.ptr, rounded);
  return Number(rounded);
}

// Starts with a blank, so that several attributes can be joined end to end inside a tag.
std::string Data(const char* name, double value) {
  return std::string(" data-") + name + "=\"" + Short(value) + "\"";
}

// The curve's own title: "E-101 HCURVE 1", with its column where it has one.
std::string CurveName(const BlockEntry& b, const CurveEntry& c) {
  std::string s = Plain(b.id);
  if (!c.column.blank()) s += " " + Plain(c.column);
  return s + " " + Plain(c.kind) + " " + std::to_string(c.id);
}

// Assembles the page for one file. It is meant for a single call of html, which moves the text out
// of the object, and diagrams_written has its count only after that call. What the constructor
// takes by reference must outlive the page.
class Page {
 public:
  Page(const SummaryFile& file, const std::vector<Warning>& warnings,
       const std::vector<std::string>& lines, ToolkitValues& values, const std::string& units)
      : file_(file),
        index_(file.index()),
        warnings_(warnings),
        lines_(lines),
        values_(values),
        units_(units) {}

  std::string html() {
    // Stored in the order of the index, so that one curve index serves facts_, curve_warnings_ and
    // the anchors of the page alike.
    facts_.reserve(index_.curves.size());
    for (const CurveEntry& c : index_.curves) facts_.push_back(FactsOf(file_, c));
    // One diagram a curve, one more for each block with both sides.
    std::size_t count = index_.curves.size();
    for (const BlockEntry& block : index_.blocks) {
      bool hot = false, cold = false;
      for (std::uint32_t k = 0; k < block.curve_count; ++k) {
        const std::size_t ci = block.first_curve + k;
        // Only curves of the block itself make a pair, by the same rule as in diagrams, so that
        // this count matches the diagrams drawn later.
        if (!index_.curves[ci].column.blank()) continue;
        hot |= facts_[ci].side == "HOT";
        cold |= facts_[ci].side == "COLD";
      }
      count += hot && cold ? 1 : 0;
    }
    // Shares one budget of points among all diagrams: the more there are, the fewer points each
    // may draw. The lower limit still holds with very many diagrams, so the total can then pass
    // the budget. Taking at least 1 avoids a division by zero in a file without curves.
    most_drawn_ = std::clamp(kPagePointBudget / std::max<std::size_t>(count, 1), kFewestDrawnPoints,
                             kMostDrawnPoints);
    curve_warnings_.assign(index_.curves.size(), 0);
    block_warnings_.assign(index_.blocks.size(), 0);
    for (const Warning& w : warnings_) {
      // Tested before the cast below, since kWholeBlock is a marker and not a curve index.
      if (w.curve == kWholeBlock)
        ++block_warnings_[w.block];
      else
        ++curve_warnings_[static_cast<std::size_t>(w.curve)];
    }
    std::string runid = Plain(index_.runid);
    out_ +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Heat "
        "curves of run " +
        Escape(runid) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    out_ += "<h1>Heat curves of run " + Escape(runid) + "</h1>\n<table class=\"run\">\n";
    const std::pair<const char*, std::string> texts[] = {
        {"Summary file", file_.path()},
        {"Release", Plain(index_.release)},
        {"Run", runid},
        {"Date", Plain(index_.date)},
        {"Text", Plain(index_.text)},
        {"Units", units_ + " (temperature " + values_.temperature_label() + ", pressure " +
                      values_.pressure_label() + ", duty " + values_.duty_label() + ")"}};
    for (const auto& [name, value] : texts)
      out_ += "<tr><th>" + std::string(name) + "</th>" + Cell(value) + "</tr>\n";
    out_ += "</table>\n";
    table();
    warning_list();
    diagrams();
    out_ += "</body>\n</html>\n";
    // Hands over the text without copying what may be a large page, and leaves the member without
    // it.
    return std::move(out_);
  }

  std::size_t diagrams_written() const { return diagrams_; }

 private:
  void table() {
    out_ +=
        "<h2>Blocks and curves</h2>\n<table class=\"curves\">\n<tr><th>Block</th><th>Model</"
        "th><th>Curve</th><th>Kind</th><th>Column</th><th>Side</th><th>Points</th><th>"
        "Pressure (" +
        Escape(values_.pressure_label()) + ")</th><th>Warnings</th></tr>\n";
    for (std::size_t b = 0; b < index_.blocks.size(); ++b) {
      const BlockEntry& block = index_.blocks[b];
      std::string id = Plain(block.id);
      if (block_warnings_[b] > 0)
        id += " (" + std::to_string(block_warnings_[b]) + " warning" +
              (block_warnings_[b] == 1 ? "" : "s") + ")";
      // Nine columns less block and model leave seven for the remark to span.
      if (block.curve_count == 0) {
        out_ += "<tr>" + Cell(id) + Cell(Plain(block.model)) +
                "<td colspan=\"7\">no Hcurves</td></tr>\n";
        continue;
      }
      for (std::uint32_t k = 0; k < block.curve_count; ++k) {
        const std::size_t ci = block.first_curve + k;
        const CurveEntry& c = index_.curves[ci];
        // Read through the toolkit for the chosen units; the pressures in facts_ come from the
        // file in SI and would not fit the column's heading.
        const CurveValues v = values_.read(block, c);
        Range p;
        for (double x : v.pressure) p.add(x);
        std::string pressure = !p.any            ? "missing"
                               : p.low == p.high ? Short(p.low)
                                                 : Short(p.low) + " to " + Short(p.high);
        const std::size_t w = curve_warnings_[ci];
        // The link leads to the figure of the same curve. curve_diagram builds its id from ci + 1
        // as well, so both must keep the same numbering.
        out_ += std::string(w > 0 ? "<tr class=\"warned\">" : "<tr>") + Cell(id) +
                Cell(Plain(block.model)) + "<td class=\"n\"><a href=\"#curve-" +
                std::to_string(ci + 1) + "\">" + std::to_string(c.id) + "</a></td>" +
                Cell(Plain(c.kind)) + Cell(Plain(c.column)) + Cell(facts_[ci].side) +
                Cell(std::to_string(c.points), "n") + Cell(pressure) +
                Cell(std::to_string(w), "n w") + "</tr>\n";
      }
    }
    out_ += "</table>\n";
  }

  void warning_list() {
    out_ += "<h2>Warnings</h2>\n";
    // The lines arrive already worded, the same ones that are printed on the console; here they
    // are just escaped.
    if (lines_.empty()) {
      out_ += "<p>None: the file holds nothing the dialogue cannot use.</p>\n";
      return;
    }
    out_ += "<ul class=\"warnings\">\n";
    for (const std::string& line : lines_) out_ += "<li>" + Escape(line) + "</li>\n";
    out_ += "</ul>\n";
  }

  void diagrams() {
    out_ +=
        "<h2>Diagrams</h2>\n<p>Temperature against the duty taken from (or given to) the "
        "stream from the curve's first point. <span class=\"key\" style=\"background:"
        "#c05600\"></span>hot curve, <span class=\"key\" style=\"background:#1f5fa8\"></span>"
        "cold curve, <span class=\"key\" style=\"background:#dfeaf7\"></span>two-phase part, "
        "<svg width=\"12\" height=\"12\"><path d=\"M2,2L10,10M2,10L10,2\" stroke=\"#7a1fa2\" "
        "stroke-width=\"2.2\"/></svg> point with calculation errors; dew and bubble points are "
        "labelled. A block's hot and cold curves are drawn once more together, from the "
        "exchanger's cold end, with the minimum approach temperature and any temperature "
        "cross in red.</p>\n";
    for (std::size_t b = 0; b < index_.blocks.size(); ++b) {
      const BlockEntry& block = index_.blocks[b];
      if (block.curve_count == 0) continue;
      out_ += "<section class=\"block\">\n<h3>Block " + Escape(Plain(block.id));
      if (!block.model.blank()) out_ += " (" + Escape(Plain(block.model)) + ")";
      out_ += "</h3>\n";
      // The first hot and the first cold curve make the pair. Further curves of either side keep
      // their own diagrams but do not enter the common one.
      std::optional<std::size_t> hot, cold;
      for (std::uint32_t k = 0; k < block.curve_count; ++k) {
        const std::size_t ci = block.first_curve + k;
        const CurveEntry& c = index_.curves[ci];
        curve_diagram(block, ci);
        // The exchanger's two sides: curves of the block itself, not of a column section.
        if (c.column.blank()) {
          if (facts_[ci].side == "HOT" && !hot) hot = ci;
          if (facts_[ci].side == "COLD" && !cold) cold = ci;
        }
      }
      if (hot && cold) pair_diagram(block, *hot, *cold);
      out_ += "</section>\n";
    }
  }

  std::string duty_title(const char* what) const {
    return std::string(what) + " (" + values_.duty_label() + ")";
  }
  std::string temperature_title() const {
    return "Temperature (" + values_.temperature_label() + ")";
  }

  // Draws one curve in layers: the two-phase bands, the line, then the points with their marks.
  // Ranges and bands use all points of the curve, while line and marks use the thinned set, so
  // thinning changes neither the axes nor the shading.
  void curve_diagram(const BlockEntry& block, std::size_t ci) {
    const CurveEntry& c = index_.curves[ci];
    const CurveValues v = values_.read(block, c);
    const std::vector<double> q = Cumulative(v);
    const std::size_t n = v.temperature.size();
    const bool hot = facts_[ci].side == "HOT";
    const char* side = hot ? "hot" : "cold";
    Range x, y;
    for (std::size_t i = 0; i < n; ++i) {
      // An error point lacking a temperature or duty is placed by rule further down, so what it
      // does have must not stretch the axes.
      if (v.status[i] == kErrorPoint && (std::isnan(v.temperature[i]) || std::isnan(q[i])))
        continue;
      x.add(q[i]);
      y.add(v.temperature[i]);
    }
    // A curve without any duty or temperature still gets a diagram; the 0 gives each axis a
    // defined range.
    if (!x.any) x.add(0);
    if (!y.any) y.add(0);
    SvgPlot plot(std::min(0.0, x.low), x.high, y.low, y.high, duty_title("Cumulative duty"),
                 temperature_title());
    const std::string name = CurveName(block, c);

    // The two-phase part: steps between points of which one holds vapour and one liquid.
    std::optional<std::size_t> prev;
    std::optional<double> band_from;
    double band_to = 0;
    // Closing without an open band does nothing, so it can be called at every step that is not
    // two-phase and once more at the end.
    auto close_band = [&] {
      if (band_from) plot.band(*band_from, band_to, "two-phase");
      band_from.reset();
    };
    for (std::size_t i = 0; i < n; ++i) {
      // Points passed over do not become prev, so the next usable point is compared across the
      // gap.
      if (std::isnan(v.vfrac[i]) || std::isnan(q[i]) || v.status[i] == kErrorPoint) continue;
      if (prev) {
        const double a = v.vfrac[*prev], b = v.vfrac[i];
        // Fractions 1, 0.6, 0, 0 at duties 0, 10, 20, 30 give one band from 0 to 20: the first two
        // steps qualify and the last one, 0 to 0, closes it. A direct step from 1 to 0 also
        // counts, though neither end is two-phase itself.
        const bool two_phase =
            std::max(a, b) > kTwoPhaseTolerance && std::min(a, b) < 1 - kTwoPhaseTolerance;
        if (two_phase) {
          if (!band_from) band_from = q[*prev];
          band_to = q[i];
        } else {
          close_band();
        }
      }
      prev = i;
    }
    close_band();

    const std::vector<std::size_t> drawn = DrawnPoints(v, most_drawn_);
    std::vector<std::pair<double, double>> line;
    for (std::size_t i : drawn) {
      // A missing value ends the line and starts a new one, so that the gap stays visible and is
      // not bridged by a straight line.
      if (std::isnan(q[i]) || std::isnan(v.temperature[i])) {
        plot.polyline(line, std::string("curve ") + side);
        line.clear();
        continue;
      }
      line.emplace_back(q[i], v.temperature[i]);
    }
    plot.polyline(line, std::string("curve ") + side);

    for (std::size_t i : drawn) {
      const std::string point = "point " + std::to_string(i + 1);
      const bool has_t = !std::isnan(v.temperature[i]);
      if (v.status[i] == kErrorPoint) {
        // Marked apart: at its temperature and duty where it has them, else on the
        // duty axis (at its neighbours' duty when it has none).
        double at_q = q[i];
        if (std::isnan(at_q)) {
          // Neighbours at 10 and 30 place the mark at 20; with one known neighbour it takes that
          // duty, with none it goes to 0. The neighbours are those of the full curve, not of the
          // drawn points.
          Range r;
          if (i > 0) r.add(q[i - 1]);
          if (i + 1 < n) r.add(q[i + 1]);
          at_q = r.any ? (r.low + r.high) / 2 : 0;
        }
        const double at_t = has_t ? v.temperature[i] : plot.y_axis().low;
        plot.cross_mark(at_q, at_t, "error-point",
                        " data-point=\"" + std::to_string(i + 1) + "\"" + Data("q", at_q) +
                            (has_t ? Data("t", at_t) : std::string()),
                        point + ": calculation errors" +
                            (has_t ? std::string() : std::string(", no temperature")));
        continue;
      }
      // A point without both coordinates has no place in the diagram; the broken line is its only
      // trace.
      if (!has_t || std::isnan(q[i])) continue;
      std::string css = std::string("point ") + side;
      std::string special;
      if (v.status[i] == kDewPoint) css += " dew", special = "dew point";
      if (v.status[i] == kBubblePoint) css += " bubble", special = "bubble point";
      plot.point(q[i], v.temperature[i], css,
                 " data-point=\"" + std::to_string(i + 1) + "\"" + Data("q", q[i]) +
                     Data("t", v.temperature[i]),
                 point + ": " + Short(v.temperature[i]) + " " + values_.temperature_label() + ", " +
                     Short(q[i]) + " " + values_.duty_label() +
                     (special.empty() ? "" : ", " + special));
      if (!special.empty()) plot.label(q[i], v.temperature[i], special, "special");
    }

    std::string caption = name + ": " + std::to_string(n) + " point" + (n == 1 ? "" : "s") + ", " +
                          (hot ? "hot" : "cold") + " side";
    // Says that points were left out, so the reader does not take the diagram for the full curve.
    if (drawn.size() < n) caption += "; " + std::to_string(drawn.size()) + " of them drawn";
    if (curve_warnings_[ci] > 0)
      caption += "; " + std::to_string(curve_warnings_[ci]) + " warning" +
                 (curve_warnings_[ci] == 1 ? "" : "s");
    // The id is the target of the links in the table and the name that data-hot and data-cold of a
    // pair diagram refer to.
    const std::string attributes =
        " class=\"tq curve\" id=\"curve-" + std::to_string(ci + 1) + "\" data-block=\"" +
        Escape(Plain(block.id)) + "\" data-kind=\"" + Escape(Plain(c.kind)) + "\" data-column=\"" +
        Escape(Plain(c.column)) + "\" data-curve=\"" + std::to_string(c.id) + "\" data-side=\"" +
        side + "\" data-points=\"" + std::to_string(n) + "\" data-drawn=\"" +
        std::to_string(drawn.size()) + "\"";
    out_ += "<figure>\n" + plot.svg(name, attributes) + "<figcaption>" + Escape(caption) +
            "</figcaption>\n</figure>\n";
    ++diagrams_;
  }

  // Lays a hot and a cold curve over a common heat axis that starts at the exchanger's cold end.
  // FromColdEnd puts the points of each in that order, and FindApproach then gives the closest
  // distance and the ranges in which the curves cross.
  void pair_diagram(const BlockEntry& block, std::size_t hot_ci, std::size_t cold_ci) {
    const CurveValues hv = values_.read(block, index_.curves[hot_ci]);
    const CurveValues cv = values_.read(block, index_.curves[cold_ci]);
    // Blanks the temperature at points with calculation errors but keeps the arrays at full
    // length, so temperature and duty still match by index.
    auto usable = [](const CurveValues& v) {
      CurveValues u = v;
      for (std::size_t i = 0; i < u.temperature.size(); ++i)
        if (u.status[i] == kErrorPoint) u.temperature[i] = NAN;
      return u;
    };
    const CurveValues h = usable(hv), c = usable(cv);
    const std::vector<CurvePoint> hot = FromColdEnd(h.temperature, h.duty, true);
    const std::vector<CurvePoint> cold = FromColdEnd(c.temperature, c.duty, false);
    const Approach a = FindApproach(hot, cold);
    Range x, y;
    // The axis begins at the cold end, heat 0, even if no usable point lies there.
    x.add(0);
    for (const auto* curve : {&hot, &cold})
      for (const CurvePoint& p : *curve) x.add(p.q), y.add(p.t);
    if (!y.any) y.add(0);
    SvgPlot plot(x.low, x.high, y.low, y.high, duty_title("Heat exchanged from the cold end"),
                 temperature_title());
    for (const CrossRange& r : a.crosses)
      plot.band(r.q_from, r.q_to, "cross", Data("q-from", r.q_from) + Data("q-to", r.q_to));

    auto draw = [&](const std::vector<CurvePoint>& pts, const char* side) {
      // Thinned as a curve diagram is, on the points in heat order.
      std::vector<std::size_t> drawn;
      if (pts.size() <= most_drawn_) {
        for (std::size_t i = 0; i < pts.size(); ++i) drawn.push_back(i);
      } else {
        // Eleven points with a limit of 5 give 0, 2, 5, 7 and 10, so both ends are kept. The limit
        // must be at least 2, or the divisor would be 0.
        for (std::size_t k = 0; k < most_drawn_; ++k)
          drawn.push_back(k * (pts.size() - 1) / (most_drawn_ - 1));
      }
      std::vector<std::pair<double, double>> line;
      for (std::size_t i : drawn) line.emplace_back(pts[i].q, pts[i].t);
      plot.polyline(line, std::string("curve ") + side);
      for (std::size_t i : drawn)
        plot.point(pts[i].q, pts[i].t, std::string("point ") + side,
                   Data("q", pts[i].q) + Data("t", pts[i].t),
                   std::string(side) + ": " + Short(pts[i].t) + " " + values_.temperature_label() +
                       " at " + Short(pts[i].q) + " " + values_.duty_label());
      return drawn.size();
    };
    draw(hot, "hot");
    draw(cold, "cold");

    const std::string t_unit = values_.temperature_label();
    std::string caption;
    std::string attributes = " class=\"tq pair\" data-block=\"" + Escape(Plain(block.id)) +
                             "\" data-hot=\"curve-" + std::to_string(hot_ci + 1) +
                             "\" data-cold=\"curve-" + std::to_string(cold_ci + 1) + "\"";
    // An approach exists only where the curves share some heat; without that the caption says so
    // and the approach attributes are left out.
    if (a.overlap) {
      plot.vertical(a.q, a.cold_t, a.hot_t, "approach",
                    Data("dt", a.minimum) + Data("q", a.q) + Data("hot-t", a.hot_t) +
                        Data("cold-t", a.cold_t));
      // The caption rounds to two decimals, 9.876 to 9.88, and the heat to a whole number. The
      // data attributes keep seven digits for use by other programs.
      const std::string text = "minimum approach " + Number(std::round(a.minimum * 100) / 100) +
                               " " + t_unit + " at " + Number(std::round(a.q)) + " " +
                               values_.duty_label();
      const double mid = (a.hot_t + a.cold_t) / 2;
      const bool right_half = plot.px(a.q) > SvgPlot::kWidth / 2;
      // Right-aligned in the right half, so the label stays inside the diagram.
      plot.label(a.q, mid, text, right_half ? "red end" : "red", right_half ? -8 : 8, 4);
      attributes += Data("approach", a.minimum) + Data("approach-q", a.q);
      caption = "Hot " + CurveName(block, index_.curves[hot_ci]) + " and cold " +
                CurveName(block, index_.curves[cold_ci]) +
                " as in a counter-current exchanger: " + text;
      if (!a.crosses.empty()) {
        // All crosses are shaded, but the caption gives the limits of the first alone and counts
        // the others: three crosses end in "and in 2 more ranges".
        caption += "; the curves cross (the cold one is above the hot one) from " +
                   Number(std::round(a.crosses[0].q_from)) + " to " +
                   Number(std::round(a.crosses[0].q_to)) + " " + values_.duty_label();
        if (a.crosses.size() > 1)
          caption += " and in " + std::to_string(a.crosses.size() - 1) + " more range" +
                     (a.crosses.size() == 2 ? "" : "s");
        const CrossRange& r = a.crosses[0];
        // Set at the top of the temperature range over the middle of the first cross, moved left
        // to centre the words roughly and down to bring them inside the frame.
        plot.label((r.q_from + r.q_to) / 2, y.high, "temperature cross", "red", -50, 14);
      }
    } else {
      caption = "The hot and cold curves share no range of heat.";
    }
    // Written for each pair, also with 0, so a reader of the attributes can tell no cross from an
    // attribute left out.
    attributes += " data-crosses=\"" + std::to_string(a.crosses.size()) + "\"";
    out_ += "<figure>\n" + plot.svg(Plain(block.id) + ": hot and cold curves", attributes) +
            "<figcaption>" + Escape(caption) + "</figcaption>\n</figure>\n";
    ++diagrams_;
  }

  const SummaryFile& file_;
  const toolkit::SummaryIndex& index_;
  const std::vector<Warning>& warnings_;
  const std::vector<std::string>& lines_;
  ToolkitValues& values_;
  std::string units_;
  std::vector<CurveFacts> facts_;
  std::vector<std::size_t> curve_warnings_, block_warnings_;
  std::string out_;
  std::size_t diagrams_ = 0;
  // Holds only until html has counted the diagrams and set the share of each.
  std::size_t most_drawn_ = kMostDrawnPoints;
};

}  // namespace

// Builds the whole page before it touches the disk, so a toolkit that cannot read the file leaves
// an earlier report as it was. The error is 0 on success, otherwise an errno value with a message
// ready to print.
ReportResult WriteReport(const SummaryFile& file, const std::vector<Warning>& warnings,
                         const std::vector<std::string>& warning_lines, const std::string& units,
                         const std::string& out_path) {
  ReportResult result;
  ToolkitValues values;
  if (!values.open(file.path(), units)) {
    result.error = EIO;
    result.message = "the toolkit cannot read " + file.path();
    return result;
  }
  Page page(file, warnings, warning_lines, values, units);
  const std::string html = page.html();
  // Asked after html, since the diagrams are counted as they are drawn.
  result.diagrams = page.diagrams_written();
  result.bytes = html.size();

  // Written under another name beside the target and renamed when complete, so that a failed write
  // does not leave half a page under the report's own name.
  const std::string partial = out_path + ".partial";
  // Cleared so that an old value is not reported as the cause. Streams need not set errno, hence
  // EIO where it is still 0.
  errno = 0;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (out) out.write(html.data(), static_cast<std::streamsize>(html.size()));
    // Closing flushes the buffer, and a full disk may show only then, so the test comes after it.
    // The stream must also be closed before the rename.
    if (out) out.close();
    if (!out) {
      result.error = errno != 0 ? errno : EIO;
      std::remove(partial.c_str());
      result.message = out_path + ": cannot be written: " + platform::ErrorText(result.error);
      return result;
    }
  }
  // If the rename fails the partial file is removed, so no stray copy is left beside the report.
  if (std::rename(partial.c_str(), out_path.c_str()) != 0) {
    result.error = errno != 0 ? errno : EIO;
    std::remove(partial.c_str());
    result.message = out_path + ": cannot be written: " + platform::ErrorText(result.error);
  }
  return result;
}

}  // namespace curvex::check

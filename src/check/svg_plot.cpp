/*
 * Draws one diagram as SVG text. The constructor widens the given ranges to round axis ends, and
 * these stay fixed, because every mark is turned into pixels as soon as it is added. The drawing
 * methods append their elements to body_ in call order, so later marks lie over earlier ones.
 * svg() then wraps that text in the grid, tick labels, titles and frame.
 */
#include "check/svg_plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace curvex::check {

namespace {

// Margins in pixels around the plot area: the tick labels and axis titles stand in the left and
// bottom ones, the plot title in the top one.
constexpr double kLeft = 78, kRight = 20, kTop = 34, kBottom = 52;
constexpr double kAreaWidth = SvgPlot::kWidth - kLeft - kRight;
constexpr double kAreaHeight = SvgPlot::kHeight - kTop - kBottom;

std::string Attr(std::string_view name, double v) {
  return " " + std::string(name) + "=\"" + Fixed(v) + "\"";
}

// A tick label: as few digits as the tick step needs.
std::string TickText(double v, double step) {
  // Tries more decimals until the step becomes a whole number: 0.25 gives 2.5, then 25, so two
  // decimals. The tolerance absorbs rounding error in the step, and six decimals is the limit.
  int decimals = 0;
  while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                   std::round(step * std::pow(10.0, decimals))) > 1e-6)
    ++decimals;
  if (std::fabs(v) < step * 1e-9) v = 0;
  return Fixed(v, decimals);
}

// Tick labels of large values in thousands or millions, said in the axis title.
struct Scale {
  double factor = 1;
  std::string words;
};
// The axis end farthest from zero decides for the whole axis, so all its labels share one factor.
// An axis from 0 to 250000 is labelled up to 250, with ", thousands" added to its title.
Scale ScaleOf(const Axis& a) {
  const double largest = std::max(std::fabs(a.low), std::fabs(a.high));
  if (largest >= 1e8) return {1e6, ", millions"};
  if (largest >= 1e5) return {1e3, ", thousands"};
  return {};
}

}  // namespace

// Picks a step of 1, 2, 5 or 10 times a power of ten and moves both ends outwards to multiples of
// it. For 0 to 95 with 7 ticks, raw is 15.8, the step 20 and the axis 0 to 100. Moving the ends
// can add a tick: 5 to 125 with 7 becomes 0 to 140, which has 8.
Axis NiceAxis(double low, double high, int most_ticks) {
  Axis a;
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
  if (low > high) std::swap(low, high);
  // A flat range is widened, or the logarithm below would get zero and px() and py() would divide
  // by zero. A constant 50 becomes 49 to 51, a constant 1000 becomes 990 to 1010.
  if (high - low < 1e-12 * std::max(1.0, std::fabs(high))) {
    const double pad = std::max(1.0, std::fabs(high) * 0.01);
    low -= pad;
    high += pad;
  }
  const double raw = (high - low) / std::max(1, most_ticks - 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw) break;
  }
  // The small allowance keeps an end that misses a multiple of the step only by rounding error
  // from gaining a whole extra step.
  a.low = std::floor(low / step + 1e-9) * step;
  a.high = std::ceil(high / step - 1e-9) * step;
  // Repeated adding gathers rounding error, so the limit has some slack; without it the last tick
  // could be lost.
  for (double v = a.low; v <= a.high + step * 1e-6; v += step) a.ticks.push_back(v);
  return a;
}

// Fits element text and attributes in double quotes; a single quote is left as it is. UTF-8 text
// passes through whole, since the bytes of its longer characters never equal these four.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The decimal point is a dot in every locale, as SVG needs, because to_chars ignores the locale.
std::string Fixed(double v, int decimals) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, res.ptr);
  // Zeros are cut only after a decimal point: 12.50 becomes 12.5 and 20.00 becomes 20, but 100
  // without decimals keeps its zeros.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

SvgPlot::SvgPlot(double x_low, double x_high, double y_low, double y_high, std::string x_title,
                 std::string y_title)
    : x_(NiceAxis(x_low, x_high)),
      y_(NiceAxis(y_low, y_high, 7)),
      x_title_(std::move(x_title)),
      y_title_(std::move(y_title)) {}

// Nothing is clipped here: a value beyond the axis lands outside the plot area, so the ranges
// given to the constructor must cover all that is drawn.
double SvgPlot::px(double x) const {
  return kLeft + (x - x_.low) / (x_.high - x_.low) * kAreaWidth;
}
// SVG counts y downwards, so the height is taken away from the bottom edge of the area.
double SvgPlot::py(double y) const {
  return kTop + kAreaHeight - (y - y_.low) / (y_.high - y_.low) * kAreaHeight;
}

// The ends may come in either order, since SVG allows no negative width, and a band of no width is
// still drawn one pixel wide. The data text goes into the tag unescaped, here and in the other
// marks, so it must be ready-made attributes with a leading space.
void SvgPlot::band(double x_from, double x_to, std::string_view css_class, std::string_view data) {
  const double a = px(std::min(x_from, x_to)), b = px(std::max(x_from, x_to));
  body_ += "<rect class=\"" + std::string(css_class) + "\"" + Attr("x", a) + Attr("y", kTop) +
           Attr("width", std::max(b - a, 1.0)) + Attr("height", kAreaHeight) + std::string(data) +
           "/>\n";
}

void SvgPlot::polyline(const std::vector<std::pair<double, double>>& points,
                       std::string_view css_class) {
  // A line needs two points; fewer add nothing to the drawing.
  if (points.size() < 2) return;
  body_ += "<polyline class=\"" + std::string(css_class) + "\" points=\"";
  bool first = true;
  for (const auto& [x, y] : points) {
    if (!first) body_ += ' ';
    body_ += Fixed(px(x)) + "," + Fixed(py(y));
    first = false;
  }
  body_ += "\"/>\n";
}

void SvgPlot::point(double x, double y, std::string_view css_class, std::string_view data,
                    std::string_view title) {
  body_ += "<circle class=\"" + std::string(css_class) + "\" r=\"2.6\"" + Attr("cx", px(x)) +
           Attr("cy", py(y)) + std::string(data) + "><title>" + Escape(title) +
           "</title></circle>\n";
}

void SvgPlot::cross_mark(double x, double y, std::string_view css_class, std::string_view data,
                         std::string_view title) {
  // The arm length is in pixels, so the cross keeps its size whatever the axis scales are.
  const double cx = px(x), cy = py(y), r = 5;
  body_ += "<path class=\"" + std::string(css_class) + "\" d=\"M" + Fixed(cx - r) + "," +
           Fixed(cy - r) + "L" + Fixed(cx + r) + "," + Fixed(cy + r) + "M" + Fixed(cx - r) + "," +
           Fixed(cy + r) + "L" + Fixed(cx + r) + "," + Fixed(cy - r) + "\"" + std::string(data) +
           "><title>" + Escape(title) + "</title></path>\n";
}

void SvgPlot::vertical(double x, double y_from, double y_to, std::string_view css_class,
                       std::string_view data) {
  body_ += "<line class=\"" + std::string(css_class) + "\"" + Attr("x1", px(x)) +
           Attr("y1", py(y_from)) + Attr("x2", px(x)) + Attr("y2", py(y_to)) + std::string(data) +
           "/>\n";
}

// The place is in axis values but dx and dy are pixels, with a positive dy moving the text down.
void SvgPlot::label(double x, double y, std::string_view text, std::string_view css_class,
                    double dx, double dy) {
  body_ += "<text class=\"" + std::string(css_class) + "\"" + Attr("x", px(x) + dx) +
           Attr("y", py(y) + dy) + ">" + Escape(text) + "</text>\n";
}

std::string SvgPlot::svg(std::string_view title, std::string_view attributes) const {
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"400\" "
      "viewBox=\"0 0 720 400\" role=\"img\"";
  // The axis ends go out as data attributes, so that a pixel position in the finished drawing can
  // be turned back into a value. The caller's attributes follow the role directly and need a
  // leading space too.
  s += std::string(attributes) + " data-x-low=\"" + Fixed(x_.low, 6) + "\" data-x-high=\"" +
       Fixed(x_.high, 6) + "\" data-y-low=\"" + Fixed(y_.low, 6) + "\" data-y-high=\"" +
       Fixed(y_.high, 6) + "\">\n<title>" + Escape(title) + "</title>\n";
  s += "<rect class=\"area\"" + Attr("x", kLeft) + Attr("y", kTop) + Attr("width", kAreaWidth) +
       Attr("height", kAreaHeight) + "/>\n";
  // Grid, ticks and their labels.
  const double xstep = x_.ticks.size() > 1 ? x_.ticks[1] - x_.ticks[0] : 1;
  // The axis does not store its step, so it is taken from the first two ticks. It is divided by
  // the same factor as the labels below, or their number of decimals would be wrong.
  const double ystep = y_.ticks.size() > 1 ? y_.ticks[1] - y_.ticks[0] : 1;
  const Scale xs = ScaleOf(x_), ys = ScaleOf(y_);
  for (double t : x_.ticks) {
    s += "<line class=\"grid\"" + Attr("x1", px(t)) + Attr("y1", kTop) + Attr("x2", px(t)) +
         Attr("y2", kTop + kAreaHeight + 5) + "/>\n";
    s += "<text class=\"tick x\"" + Attr("x", px(t)) + Attr("y", kTop + kAreaHeight + 18) + ">" +
         TickText(t / xs.factor, xstep / xs.factor) + "</text>\n";
  }
  for (double t : y_.ticks) {
    s += "<line class=\"grid\"" + Attr("x1", kLeft - 5) + Attr("y1", py(t)) +
         Attr("x2", kLeft + kAreaWidth) + Attr("y2", py(t)) + "/>\n";
    s += "<text class=\"tick y\"" + Attr("x", kLeft - 8) + Attr("y", py(t) + 4) + ">" +
         TickText(t / ys.factor, ystep / ys.factor) + "</text>\n";
  }
  s += "<text class=\"axis-title x\"" + Attr("x", kLeft + kAreaWidth / 2) +
       Attr("y", kHeight - 10) + ">" + Escape(x_title_ + xs.words) + "</text>\n";
  s += "<text class=\"axis-title y\" transform=\"translate(16," + Fixed(kTop + kAreaHeight / 2) +
       ") rotate(-90)\">" + Escape(y_title_ + ys.words) + "</text>\n";
  s += "<text class=\"plot-title\"" + Attr("x", kLeft) + Attr("y", 22) + ">" + Escape(title) +
       "</text>\n";
  // The marks come after the grid so that they cover it, and the frame comes last so that it stays
  // visible over bands and curves at the edge.
  s += body_;
  s += "<rect class=\"frame\"" + Attr("x", kLeft) + Attr("y", kTop) + Attr("width", kAreaWidth) +
       Attr("height", kAreaHeight) + "/>\n</svg>\n";
  return s;
}

}  // namespace curvex::check

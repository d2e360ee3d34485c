// A small SVG plot of lines and points on two linear axes: the drawing behind
// the heat curve report's diagrams. Coordinates are given in data units; the
// plot maps them onto its area and writes the elements as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curvex::check {

// An axis range widened to round ticks: 1, 2 or 5 times a power of ten apart.
struct Axis {
  double low = 0;
  double high = 1;
  std::vector<double> ticks;
};
Axis NiceAxis(double low, double high, int most_ticks = 8);

// "&amp;" for "&" and so on: text that may stand in an element or attribute.
std::string Escape(std::string_view text);

// A number as the page writes it: at most `decimals` decimals, no trailing zeros.
std::string Fixed(double v, int decimals = 1);

class SvgPlot {
 public:
  static constexpr double kWidth = 720;
  static constexpr double kHeight = 400;

  // The data ranges and the axis titles; the ranges are made round.
  SvgPlot(double x_low, double x_high, double y_low, double y_high, std::string x_title,
          std::string y_title);

  const Axis& x_axis() const { return x_; }
  const Axis& y_axis() const { return y_; }
  double px(double x) const;
  double py(double y) const;

  // Elements, drawn in the order they are added, over the frame and grid.
  void band(double x_from, double x_to, std::string_view css_class, std::string_view data = {});
  void polyline(const std::vector<std::pair<double, double>>& points, std::string_view css_class);
  void point(double x, double y, std::string_view css_class, std::string_view data,
             std::string_view title);
  void cross_mark(double x, double y, std::string_view css_class, std::string_view data,
                  std::string_view title);
  void vertical(double x, double y_from, double y_to, std::string_view css_class,
                std::string_view data);
  void label(double x, double y, std::string_view text, std::string_view css_class, double dx = 4,
             double dy = -6);
  void raw(std::string_view element) { body_ += element; }

  // The whole <svg> element; `attributes` are added to it (class, data-*).
  std::string svg(std::string_view title, std::string_view attributes) const;

 private:
  Axis x_, y_;
  std::string x_title_, y_title_;
  std::string body_;
};

}  // namespace curvex::check

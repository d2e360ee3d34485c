/*
 * Exercises the plot helpers and SvgPlot through what they give back: axis limits and ticks, pixel
 * positions, and pieces of text searched for in the finished SVG. The SVG tests look for fragments
 * only, so the layout of the elements may change without breaking them.
 */
#include "check/svg_plot.h"

#include <gtest/gtest.h>

namespace curvex::check {
namespace {

TEST(SvgPlot, AxesWidenToRoundTicks) {
  struct Case {
    double low, high;
    double want_low, want_high, want_step;
  };
  // The first range shows the tick limit at work: 330 to 370 in steps of 5 would need 9 ticks, one
  // above the default 8, so the step becomes 10 with 5 ticks.
  const Case cases[] = {
      {333.15, 368.855, 330, 370, 10},         // a cooler's temperatures
      {0, 657564, 0, 700000, 100000},          // its duties
      {-0.3, 0.9, -0.4, 1, 0.2},               // across zero
      {500000, 500000, 494000, 506000, 2000},  // one value: widened by 1 %
  };
  for (const Case& c : cases) {
    const Axis a = NiceAxis(c.low, c.high);
    EXPECT_DOUBLE_EQ(a.low, c.want_low) << c.low << " " << c.high;
    EXPECT_NEAR(a.high, c.want_high, 1e-9) << c.low << " " << c.high;
    // Asserted rather than expected, because the next check reads the second tick.
    ASSERT_GE(a.ticks.size(), 2u);
    EXPECT_NEAR(a.ticks[1] - a.ticks[0], c.want_step, 1e-9) << c.low << " " << c.high;
    EXPECT_NEAR(a.ticks.back(), a.high, 1e-9);
    EXPECT_LE(a.ticks.size(), 8u);
  }
}

TEST(SvgPlot, DataMapsOntoTheArea) {
  SvgPlot plot(0, 100, 300, 400, "Q", "T");
  // The area spans 78 to 700 across and 34 to 348 down; y grows upwards.
  EXPECT_DOUBLE_EQ(plot.px(0), 78);
  EXPECT_DOUBLE_EQ(plot.px(100), 700);
  EXPECT_DOUBLE_EQ(plot.py(300), 348);
  EXPECT_DOUBLE_EQ(plot.py(400), 34);
}

TEST(SvgPlot, TextIsEscaped) {
  SvgPlot plot(0, 1, 0, 1, "Duty <W>", "T & P");
  plot.label(0.5, 0.5, "\"a\" < b", "note");
  const std::string svg = plot.svg("E-1 & E-2", " class=\"tq\"");
  EXPECT_NE(svg.find("Duty &lt;W&gt;"), std::string::npos);
  EXPECT_NE(svg.find("T &amp; P"), std::string::npos);
  EXPECT_NE(svg.find("&quot;a&quot; &lt; b"), std::string::npos);
  EXPECT_NE(svg.find("<title>E-1 &amp; E-2</title>"), std::string::npos);
  // The title must not appear raw anywhere in the element, whatever else it is written into.
  EXPECT_EQ(svg.find("E-1 & E-2"), std::string::npos);
}

TEST(SvgPlot, LargeTicksInThousandsOrMillions) {
  struct Case {
    double high;
    const char* last_tick;
    const char* title;
  };
  // The last tick is the widened end of the axis in the title's unit: 1.3e6 widens to 1.4e6 and
  // reads 1400 in thousands.
  const Case cases[] = {{50000, ">50000</text>", ">Q (W)</text>"},
                        {1.3e6, ">1400</text>", ">Q (W), thousands</text>"},
                        {3.2e8, ">350</text>", ">Q (W), millions</text>"}};
  for (const Case& c : cases) {
    const std::string svg = SvgPlot(0, c.high, 0, 1, "Q (W)", "T").svg("", "");
    EXPECT_NE(svg.find(c.last_tick), std::string::npos) << c.high;
    EXPECT_NE(svg.find(c.title), std::string::npos) << c.high;
  }
}

TEST(SvgPlot, NumbersWithoutTrailingZeros) {
  EXPECT_EQ(Fixed(12.0), "12");
  EXPECT_EQ(Fixed(12.25, 1), "12.2");  // to_chars rounds the binary value
  // Rounding leaves a negative zero, whose sign must go along with its decimals.
  EXPECT_EQ(Fixed(-0.01), "0");
  EXPECT_EQ(Fixed(0.125, 3), "0.125");
}

}  // namespace
}  // namespace curvex::check

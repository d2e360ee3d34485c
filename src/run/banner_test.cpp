/*
 * Checks where the title block lands on the banner and what is written to the console. A figure
 * filled with one character makes each replaced cell visible, so the overlay is tested apart from
 * the real drawing. The real banner is then compared with its own figure and title, and its
 * written form with its records.
 */
#include "run/banner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace curvex {
namespace {

// The fill string has the full 79 characters, so no cell is left blank and could pass for a title
// blank.
std::array<BannerRecord, kBannerLines> FigureOf(char fill) {
  std::array<BannerRecord, kBannerLines> figure;
  for (BannerRecord& record : figure) record = std::string(kBannerWidth, fill);
  return figure;
}

TEST(BannerTitleBlock, ReplacesTheFigureInItsCornerBlanksIncluded) {
  const auto title = BannerTitle();
  const auto banner = LayTitleBlock(FigureOf('#'), title);
  for (std::size_t line = 1; line <= kBannerLines; ++line) {
    for (std::size_t column = 1; column <= kBannerWidth; ++column) {
      const bool in_title = line >= 18 && column >= 34;
      const char expected = in_title ? title[line - 18][column - 34] : '#';
      ASSERT_EQ(banner[line - 1][column - 1], expected) << "line " << line << " column " << column;
    }
  }
}

TEST(BannerTitleBlock, HoldsTheProgramNameBetweenBlankLines) {
  const auto title = BannerTitle();
  EXPECT_TRUE(title[0].blank());
  EXPECT_EQ(title[1].view(), "CURVEX Heat Exchanger Program Interface       ");
  EXPECT_FALSE(title[2].blank());
  EXPECT_FALSE(title[3].blank());
  EXPECT_TRUE(title[4].blank());
}

TEST(Banner, IsTheFigureWithTheTitleLaidOver) {
  const auto banner = BannerRecords();
  const auto figure = BannerFigure();
  EXPECT_EQ(banner[18].view().substr(33), BannerTitle()[1].view());
  for (std::size_t line = 0; line < 17; ++line) EXPECT_EQ(banner[line], figure[line]);
  // The figure is a drawing, not an empty area.
  std::size_t drawn_lines = 0;
  for (const BannerRecord& record : figure) drawn_lines += record.blank() ? 0 : 1;
  EXPECT_GE(drawn_lines, 15u);
}

TEST(Banner, IsWrittenAsTwentyTwoRecordsAtFullWidth) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out);
  WriteBanner(console);

  std::string expected;
  for (const BannerRecord& record : BannerRecords()) expected += record.str() + "\n";
  EXPECT_EQ(out.str(), expected);
  // One newline per record: 22 * 80 = 1760 characters.
  EXPECT_EQ(out.str().size(), kBannerLines * (kBannerWidth + 1));
}

}  // namespace
}  // namespace curvex

#include "toolkit/summary_index.h"

#include <gtest/gtest.h>

#include <string>

namespace curvex::toolkit {
namespace {

CurveEntry Curve(const char* column, const char* kind, std::int64_t id) {
  CurveEntry c;
  c.column = Text<8>(column);
  c.kind = Text<16>(kind);
  c.id = id;
  return c;
}

// A block of `count` curves, HCURVE 1 to count, every third of column COL1,
// after a block of one curve, registered as the merge registers them.
SummaryIndex IndexOf(std::size_t count) {
  SummaryIndex index;
  BlockEntry first;
  first.id = Text<128>("B0");
  first.curve_count = 1;
  index.blocks.push_back(first);
  index.curves.push_back(Curve("", "HCURVE", 1));
  EXPECT_TRUE(index.add_block_id(0));
  EXPECT_TRUE(index.add_curve_address(0, 0));
  BlockEntry b;
  b.id = Text<128>("B1");
  b.first_curve = 1;
  b.curve_count = static_cast<std::uint32_t>(count);
  index.blocks.push_back(b);
  EXPECT_TRUE(index.add_block_id(1));
  for (std::size_t k = 1; k <= count; ++k)
    index.curves.push_back(Curve(k % 3 ? "" : "COL1", "HCURVE", static_cast<std::int64_t>(k)));
  return index;
}

TEST(SummaryIndex, CurvesAreFoundByTheirAddressInBlocksOfAnySize) {
  // Small blocks compare their curves one by one, large ones use a table.
  for (const std::size_t count : {2u, 16u, 17u, 40u}) {
    SCOPED_TRACE(count);
    SummaryIndex index = IndexOf(count);
    // The last curve repeats the address of the one before it, with blanks.
    index.curves.back() = index.curves[count - 1];
    index.curves.back().kind = Text<16>("HCURVE ");
    for (std::size_t k = 1; k < count; ++k) EXPECT_TRUE(index.add_curve_address(1, k));
    EXPECT_FALSE(index.add_curve_address(1, count));

    for (std::size_t k = 1; k < count; ++k) {
      const CurveEntry& c = index.curves[k];
      EXPECT_EQ(index.find_curve("B1", c.column.view(), "HCURVE", c.id), &c);
      EXPECT_EQ(index.find_curve("B1  ", std::string(c.column.cut()) + " ", "HCURVE  ", c.id), &c);
    }
    EXPECT_EQ(index.find_curve("B0", "", "HCURVE", 1), &index.curves[0]);
    EXPECT_EQ(index.find_curve("B1", "", "HCURVE", 3), nullptr);  // of COL1
    EXPECT_EQ(index.find_curve("B1", "", "HCURVE", 100), nullptr);
    EXPECT_EQ(index.find_curve("B1", "", "REBOILER", 1), nullptr);
    EXPECT_EQ(index.find_curve("B2", "", "HCURVE", 1), nullptr);
  }
}

TEST(SummaryIndex, ACurveLeftUnregisteredTakesNoAddress) {
  for (const std::size_t count : {3u, 30u}) {
    SCOPED_TRACE(count);
    SummaryIndex index = IndexOf(count);
    index.curves.back() = Curve("", "HCURVE", 1);
    // Curve 1 is skipped, as the merge skips a curve whose id is wrong.
    for (std::size_t k = 2; k < count; ++k) EXPECT_TRUE(index.add_curve_address(1, k));
    EXPECT_TRUE(index.add_curve_address(1, count));
    EXPECT_EQ(index.find_curve("B1", "", "HCURVE", 1), &index.curves[count]);
  }
}

}  // namespace
}  // namespace curvex::toolkit

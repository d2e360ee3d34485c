#include "run/block_selection.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace curvex {
namespace {

struct Block {
  std::string id;
  std::string model;
  std::int64_t hcurves;
};

std::string Table(const std::vector<Block>& blocks) {
  std::vector<Text<128>> ids;
  std::vector<Text<12>> models;
  std::vector<std::int64_t> counts;
  for (const Block& b : blocks) {
    ids.emplace_back(b.id);
    models.emplace_back(b.model);
    counts.push_back(b.hcurves);
  }
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out);
  DrawBlockTable(console, ids, models, counts);
  return out.str();
}

TEST(BlockTable, ShortIdsGetTheNarrowestTable) {
  EXPECT_EQ(Table({{"B1", "HXCHG", 2}, {"HX2", "HEATER", 1}}),
            "  \n"
            " The following blocks have Hcurves.\n"
            "  \n"
            " +--------------------------+\n"
            " | Block ID  |  Model type  |\n"
            " +-----------+--------------+\n"
            " |  B1       |    HXCHG     |\n"
            " |  HX2      |    HEATER    |\n"
            " +-----------+--------------+\n"
            "  \n");
}

TEST(BlockTable, TheWidestIdShownSetsTheWidthOfEveryRow) {
  EXPECT_EQ(Table({{"PREHEATER1", "HXCHG", 1}, {"B1", "HEATER", 3}}),
            "  \n"
            " The following blocks have Hcurves.\n"
            "  \n"
            " +----------------------------+\n"
            " | Block ID    |  Model type  |\n"
            " +-------------+--------------+\n"
            " |  PREHEATER1 |    HXCHG     |\n"
            " |  B1         |    HEATER    |\n"
            " +-------------+--------------+\n"
            "  \n");
}

TEST(BlockTable, BlocksWithoutHcurvesAreLeftOutAndDoNotWidenIt) {
  EXPECT_EQ(Table({{"FEED-SPLITTER", "FSPLIT", 0}, {"E1", "HXCHG", 1}, {"E2", "", 1}}),
            "  \n"
            " The following blocks have Hcurves.\n"
            "  \n"
            " +--------------------------+\n"
            " | Block ID  |  Model type  |\n"
            " +-----------+--------------+\n"
            " |  E1       |    HXCHG     |\n"
            " |  E2       |              |\n"
            " +-----------+--------------+\n"
            "  \n");
}

TEST(BlockTable, ModelTypesShowTheirFirstTenCharacters) {
  const std::string table = Table({{"C1", "DISTRAVEX123", 1}});
  EXPECT_NE(table.find(" |  C1       |    DISTRAVEX1|\n"), std::string::npos) << table;
}

TEST(BlockTable, AnIdWithAnInnerBlankCountsOnlyItsFirstWordButShowsItsWidth) {
  // Width of "AB CDEFGHIJ" is 2, so the table stays narrow; the row shows the
  // first 8 characters.
  EXPECT_EQ(Table({{"AB CDEFGHIJ", "HXCHG", 1}, {"B1", "HXCHG", 1}}),
            "  \n"
            " The following blocks have Hcurves.\n"
            "  \n"
            " +--------------------------+\n"
            " | Block ID  |  Model type  |\n"
            " +-----------+--------------+\n"
            " |  AB CDEFG |    HXCHG     |\n"
            " |  B1       |    HXCHG     |\n"
            " +-----------+--------------+\n"
            "  \n");
}

TEST(BlockTable, EveryRowIsAsWideAsTheBordersForIdsOfAnyLength) {
  for (std::size_t width : {1u, 7u, 8u, 9u, 15u, 40u, 128u}) {
    SCOPED_TRACE(width);
    const std::string long_id(width, 'X');
    const std::string table = Table({{long_id, "HXCHG", 1}, {"B", "HEATER", 1}});
    std::istringstream lines(table);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
      if (line.starts_with(" +") || line.starts_with(" |")) rows.push_back(line);
    ASSERT_EQ(rows.size(), 6u);  // three heading lines, two blocks, the bottom border
    const std::size_t expected = 28 + (width > 8 ? width - 7 : 1);
    for (const std::string& row : rows) EXPECT_EQ(row.size(), expected) << row;
    EXPECT_NE(table.find(" |  " + long_id + (width < 8 ? std::string(8 - width, ' ') : "") + " |"),
              std::string::npos);
  }
}

TEST(IdWidth, CountsTheCharactersBeforeTheFirstBlank) {
  EXPECT_EQ(IdWidth("B1      "), 2u);
  EXPECT_EQ(IdWidth("AB CD"), 2u);
  EXPECT_EQ(IdWidth(" AB"), 0u);
  EXPECT_EQ(IdWidth("ABC"), 3u);
  EXPECT_EQ(IdWidth(""), 0u);
}

}  // namespace
}  // namespace curvex

/*
 * Checks the block table as exact text, then plays block and column choices through a scripted
 * console. The table tests turn plain structs into parallel vectors and call BlockTableRecords
 * directly, without the toolkit. The selection tests build JSON blocks, write them to a scratch
 * summary file and open it, then compare the outcome, the ids set and the transcript. The
 * toolkit's open summary and the lists SelectBlock keeps in a static outlive a single call, so a
 * summary has to be written and opened before a choice is played.
 */
#include "run/block_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

struct Block {
  std::string id;
  std::string model;
  std::int64_t hcurves;
};

// Splits the blocks into the three parallel lists BlockTableRecords expects; one loop fills them
// all, so entry i of each belongs to the same block.
std::string Table(const std::vector<Block>& blocks) {
  std::vector<Text<128>> ids;
  std::vector<Text<12>> models;
  std::vector<std::int64_t> counts;
  for (const Block& b : blocks) {
    ids.emplace_back(b.id);
    models.emplace_back(b.model);
    counts.push_back(b.hcurves);
  }
  return BlockTableRecords(ids, models, counts);
}

// The widest id has 3 characters, not more than 8, so the variable part of the border is 1
// character and each boxed line is 28 + 1 = 29 wide.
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

// PREHEATER1 has 10 characters, so the variable part is 10 - 7 = 3. B1 shows its 8-character
// minimum and then 3 blanks, which brings its bar under the one of the long id.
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

// FEED-SPLITTER has 13 characters and would widen the table by 5 if it were measured. Its count of
// 0 has to be skipped both when measuring and when drawing. E2 shows that an empty model type
// still fills its ten columns.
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

// The model type fills all 12 characters, so the cut at 10 drops "23" and leaves no blank before
// the closing bar.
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

// The widths lie on both sides of the step at 8, where the table starts to grow, and go up to 128,
// the full id length, where no blank ends the id.
TEST(BlockTable, EveryRowIsAsWideAsTheBordersForIdsOfAnyLength) {
  for (std::size_t width : {1u, 7u, 8u, 9u, 15u, 40u, 128u}) {
    SCOPED_TRACE(width);
    const std::string long_id(width, 'X');
    const std::string table = Table({{long_id, "HXCHG", 1}, {"B", "HEATER", 1}});
    std::istringstream lines(table);
    std::string line;
    std::vector<std::string> rows;
    // Keeps only borders and boxed rows; the sentence above the table and the blank records start
    // differently and have widths of their own.
    while (std::getline(lines, line))
      if (line.starts_with(" +") || line.starts_with(" |")) rows.push_back(line);
    ASSERT_EQ(rows.size(), 6u);  // three heading lines, two blocks, the bottom border
    // The fixed part of a row is 4 characters before the id, 8 for the id, 5 up to the model type,
    // 10 for it and 1 bar, 28 in all. An id of 9 adds 2, giving 30.
    const std::size_t expected = 28 + (width > 8 ? width - 7 : 1);
    for (const std::string& row : rows) EXPECT_EQ(row.size(), expected) << row;
    // An id shorter than 8 is padded to 8 first; after that exactly one blank precedes the bar,
    // because the long id is the widest one.
    EXPECT_NE(table.find(" |  " + long_id + (width < 8 ? std::string(8 - width, ' ') : "") + " |"),
              std::string::npos);
  }
}

TEST(BlockTable, IsDrawnAfreshWhenAnIdAModelTypeOrACountChanges) {
  // Drawn one after another, as a session draws it before every choice.
  const std::string first = Table({{"E1", "HXCHG", 1}, {"E2", "HEATER", 0}});
  EXPECT_EQ(first.find(" |  E2 "), std::string::npos) << first;
  EXPECT_EQ(Table({{"E1", "HXCHG", 1}, {"E2", "HEATER", 0}}), first);
  // Each entry differs from the one before in one thing: E2's count, its model type, its id, and
  // at last the whole block. The last row includes the start of the border to prove that no row
  // follows E1.
  const struct {
    std::vector<Block> blocks;
    std::string row;
  } changes[] = {
      {{{"E1", "HXCHG", 1}, {"E2", "HEATER", 1}}, " |  E2       |    HEATER    |\n"},
      {{{"E1", "HXCHG", 1}, {"E2", "COOLER", 1}}, " |  E2       |    COOLER    |\n"},
      {{{"E1", "HXCHG", 1}, {"E3", "COOLER", 1}}, " |  E3       |    COOLER    |\n"},
      {{{"E1", "HXCHG", 1}}, " |  E1       |    HXCHG     |\n +-----------+"},
  };
  for (const auto& change : changes) {
    const std::string table = Table(change.blocks);
    EXPECT_NE(table.find(change.row), std::string::npos) << table;
  }
  // Going back to the first input has to give the first text again, with nothing left over from
  // the tables drawn in between.
  EXPECT_EQ(Table({{"E1", "HXCHG", 1}, {"E2", "HEATER", 0}}), first);
}

TEST(IdWidth, CountsTheCharactersBeforeTheFirstBlank) {
  EXPECT_EQ(IdWidth("B1      "), 2u);
  EXPECT_EQ(IdWidth("AB CD"), 2u);
  EXPECT_EQ(IdWidth(" AB"), 0u);
  EXPECT_EQ(IdWidth("ABC"), 3u);
  EXPECT_EQ(IdWidth(""), 0u);
}

// Selections against a summary file written for the test.
class Selection : public ::testing::Test {
 protected:
  // The toolkit is reached through free functions, not through an object the fixture owns, so the
  // channel has to be closed here after each test.
  void TearDown() override { TKCLOS(kSummaryChannel); }
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before OpenSummary reads it.
  void Write(const std::string& blocks) {
    std::ofstream(scratch_.path()) << test_support::SummaryWithBlocks(blocks);
    test_support::OpenSummary(scratch_.path());
  }
  // Returns the JSON of one block with curve ids counted from 1; 0 curves gives an empty list.
  // Inside the fixture's tests this name hides the struct Block above. If columns are given, there
  // must be at least one per curve, since curve i takes columns[i - 1].
  static std::string Block(const std::string& id, const std::string& model, int curves,
                           const std::vector<std::string>& columns = {}) {
    std::string text = R"({"id": ")" + id + R"(", "model": ")" + model + R"(", "hcurves": [)";
    for (int i = 1; i <= curves; ++i) {
      text += (i == 1 ? "" : ",") + std::string(R"({"id": )") + std::to_string(i);
      if (!columns.empty()) text += R"(, "column": ")" + columns[i - 1] + R"(")";
      text +=
          R"(, "points": {"temperature": [300], "pressure": [1e5], "vfrac": [0], "duty": [0]}})";
    }
    return text + "]}";
  }
  test_support::ScratchFile scratch_{"curvex-blocks", ".sum"};
};

TEST_F(Selection, EveryBlockOfALargeRunIsListedAndCanBeChosen) {
  std::string blocks;
  // Every third block has no Hcurve, so 400 of the 1200 are left out and 800 remain. B1199 has one
  // and B1200 has none, which makes B1199 the last row.
  for (int i = 1; i <= 1200; ++i)
    blocks += (i == 1 ? "" : ",") + Block("B" + std::to_string(i), "HEATER", i % 3 == 0 ? 0 : 1);
  Write(blocks);
  test_support::ScriptedConsole session("b1199\n");
  Text<128> block_id;
  Text<12> model_type;
  ASSERT_EQ(SelectBlock(session.console, block_id, model_type), BlockOutcome::kChosen);
  EXPECT_EQ(block_id, "B1199");
  EXPECT_EQ(model_type, "HEATER");
  // The shared count covers all the run's blocks, also the 400 that the table leaves out.
  EXPECT_EQ(SFT_HIINFI.block_count, 1200);
  const std::string table = session.transcript();
  std::size_t rows = 0;
  // The two blanks before B keep the heading " | Block ID" out of the count. The first answer is
  // accepted, so the transcript holds a single table.
  for (std::size_t at = table.find(" |  B"); at != std::string::npos;
       at = table.find(" |  B", at + 1))
    ++rows;
  EXPECT_EQ(rows, 800u);  // the blocks with an Hcurve
  EXPECT_NE(table.find(" |  B1199    |    HEATER    |\n +-----------+"), std::string::npos);
  EXPECT_EQ(table.find(" |  B1200 "), std::string::npos);
}

// The lists are kept between choices, but not past a summary file read again
// or an index let go (by a TKINIT that fails).
TEST_F(Selection, TheTableFollowsTheSummaryFileReadLast) {
  struct Step {
    std::string blocks;  // written and read; none: as before; "failed": a TKINIT that fails
    const char* answers;
    BlockOutcome outcome;
    const char* shown;      // a row of the table
    const char* not_shown;  // a row it lacks
  };
  // The second step reads no new file and must still offer both blocks. In the third, E-1 must be
  // refused although it was valid before, and F-3 then answers the repeated question.
  const Step steps[] = {
      {Block("E-1", "HXCHG", 1) + "," + Block("E-2", "HEATER", 1), "e-2\n", BlockOutcome::kChosen,
       " |  E-1      |    HXCHG     |", " |  F-3 "},
      {"", "e-1\n", BlockOutcome::kChosen, " |  E-2      |    HEATER    |", " |  F-3 "},
      {Block("F-3", "COOLER", 2), "e-1\nf-3\n", BlockOutcome::kChosen,
       " |  F-3      |    COOLER    |", " |  E-1 "},
      {"failed", "f-3\n", BlockOutcome::kNone, nullptr, " |  F-3 "},
  };
  // The steps build on each other: SelectBlock reuses its lists only while the toolkit's index
  // generation is unchanged and not 0, so their order matters.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.answers);
    if (step.blocks == "failed") {
      std::int64_t status = 0;
      TKINIT(Text<4>("XX  "), 1, kSummaryChannel, 3, Text<255>(), 4, Text<255>(), kMissingValue,
             status);
      ASSERT_NE(status, 0);
    } else if (!step.blocks.empty()) {
      ASSERT_NO_FATAL_FAILURE(Write(step.blocks));
    }
    test_support::ScriptedConsole session(step.answers);
    Text<128> block_id;
    Text<12> model_type;
    EXPECT_EQ(SelectBlock(session.console, block_id, model_type), step.outcome);
    const std::string transcript = session.transcript();
    // The failed step has no table to look for: SelectBlock returns before it asks, and the typed
    // answer stays unread.
    if (step.shown) {
      EXPECT_NE(transcript.find(step.shown), std::string::npos) << transcript;
    }
    EXPECT_EQ(transcript.find(step.not_shown), std::string::npos) << transcript;
  }
}

TEST_F(Selection, AnswersToTheBlockQuestion) {
  Write(Block("E-1", "HXCHG", 1) + "," + Block("FEED", "MIXER", 0) + "," +
        Block("C-1", "DISTRAVEX", 2, {"COL1", "COL1"}));
  struct Case {
    const char* answers;
    BlockOutcome outcome;
    const char* block_id;
    const char* model_type;
    std::vector<std::string> messages;  // between the tables, in order
  };
  // The answers cover lower case, trailing blanks, a blank line and both words that end the
  // program. "e 1" is looked up as a whole, so the message names "E 1" and not just its first
  // word.
  const Case cases[] = {
      {"e-1\n", BlockOutcome::kChosen, "E-1", "HXCHG", {}},
      {"C-1   \n", BlockOutcome::kChosen, "C-1", "DISTRAVEX", {}},
      {"\n", BlockOutcome::kBlank, "", "", {}},
      {"EXIT\n", BlockOutcome::kExit, "", "", {}},
      {"quit now\n", BlockOutcome::kExit, "", "", {}},
      {"xx\nfeed\ne-1\n",
       BlockOutcome::kChosen,
       "E-1",
       "HXCHG",
       {" Block id XX does not exist.", " Block id FEED has no heat curves."}},
      {"e 1\n\n", BlockOutcome::kBlank, "", "", {" Block id E 1 does not exist."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    test_support::ScriptedConsole session(c.answers);
    Text<128> block_id;
    Text<12> model_type;
    EXPECT_EQ(SelectBlock(session.console, block_id, model_type), c.outcome);
    // Both texts start blank in each case, and SelectBlock sets them only for a chosen block, so
    // the other outcomes must leave them blank.
    EXPECT_EQ(block_id, c.block_id);
    EXPECT_EQ(model_type, c.model_type);
    const std::string transcript = session.transcript();
    for (const std::string& m : c.messages)
      EXPECT_NE(transcript.find(" > " + std::string("  \n") + m + "\n  \n The following blocks"),
                std::string::npos)
          << m;
    // Each question ends in the only ">" it writes, so this counts the questions: two refused
    // answers and a valid one make three.
    EXPECT_EQ(std::count(transcript.begin(), transcript.end(), '>'),
              static_cast<long>(c.messages.size() + 1));
  }
}

TEST_F(Selection, AnswersToTheColumnQuestion) {
  // Equal ids are merged only when adjacent, so four curves give three rows: the first two COL1
  // entries become one, and the last one comes after STRIP1.
  Write(Block("C-1", "DISTRAVEX", 4, {"COL1", "COL1", "STRIP1", "COL1"}));
  const std::string table =
      "  \n"
      " The DISTRAVEX model C-1 has the following columns with Hcurves.\n"
      "  \n"
      " +-------------+\n"
      " | Column or   |\n"
      " | Stripper ID |\n"
      " +-------------+\n"
      " |  COL1       |\n"
      " |  STRIP1     |\n"
      " |  COL1       |\n"  // not next to the other COL1 rows: shown again
      " +-------------+\n"
      "  \n";
  const std::string prompt = " Please select an id from the list. > ";
  struct Case {
    const char* answers;
    ColumnOutcome outcome;
    const char* column_id;
    std::string transcript;
  };
  // An unknown id draws the whole table again, but "col1xxxxx", 9 characters where 8 are allowed,
  // only repeats the prompt. The message on COL9 shows the id at its full width of 8, hence the
  // run of blanks after it.
  const Case cases[] = {
      {"strip1\n", ColumnOutcome::kChosen, "STRIP1", table + prompt},
      {"\n", ColumnOutcome::kBack, "", table + prompt},
      {"Exit\n", ColumnOutcome::kExit, "", table + prompt},
      {"col9\ncol1\n", ColumnOutcome::kChosen, "COL1",
       table + prompt + "  \n Column or stripper  COL9     does not exist.\n" + table + prompt},
      {"col1xxxxx\ncol1\n", ColumnOutcome::kChosen, "COL1",
       table + prompt + " Too many characters. Please re-enter.\n" + prompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    test_support::ScriptedConsole session(c.answers);
    Text<8> column_id;
    EXPECT_EQ(SelectColumn(session.console, Text<128>("C-1"), column_id), c.outcome);
    EXPECT_EQ(column_id, c.column_id);
    // The whole transcript is compared, so an extra table, prompt or message fails the case as
    // well.
    EXPECT_EQ(session.transcript(), c.transcript);
  }
}

}  // namespace
}  // namespace curvex

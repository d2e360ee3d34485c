#include "run/block_selection.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/ask.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

namespace curvex {
namespace {

constexpr std::string_view kModelDistravex = "DISTRAVEX";

}  // namespace

std::size_t IdWidth(std::string_view id) {
  std::size_t blank = id.find(' ');
  return blank == std::string_view::npos ? id.size() : blank;
}

std::string BlockTableRecords(std::span<const Text<128>> block_ids,
                              std::span<const Text<12>> model_types,
                              std::span<const std::int64_t> hcurve_counts) {
  // The id column grows with the widest id shown; it is never narrower than
  // "Block ID " needs.
  std::size_t widest = 0;
  for (std::size_t i = 0; i < block_ids.size(); ++i)
    if (hcurve_counts[i] >= 1) widest = std::max(widest, IdWidth(block_ids[i].view()));
  const std::size_t extra = widest > 8 ? widest - 7 : 1;
  const std::string dashes(extra, '-');
  const std::string blanks(extra, ' ');

  std::string out = render_message({" "});
  out += render_message({"The following blocks have Hcurves."});
  out += render_message({" "});
  render_layout(out, R"(" +----------", A, "---------------+")", {dashes});
  render_layout(out, R"(" | Block ID ", A, "|  Model type  |")", {blanks});
  render_layout(out, R"(" +----------", A, "+--------------+")", {dashes});
  std::string padding;
  for (std::size_t i = 0; i < block_ids.size(); ++i) {
    if (hcurve_counts[i] < 1) continue;
    const std::size_t shown = std::max<std::size_t>(IdWidth(block_ids[i].view()), 8);
    const std::string_view id = block_ids[i].view().substr(0, shown);
    padding.assign(extra + 8 - shown, ' ');
    // The record of " | ", 1X, A, A, "|", 4X, A10, "|", built directly: a
    // large run's table has thousands of rows.
    out += " |  ";
    out += id;
    out += padding;
    out += "|    ";
    out += model_types[i].view().substr(0, 10);
    out += "|\n";
  }
  render_layout(out, R"(" +----------", A, "+--------------+")", {dashes});
  out += render_message({" "});
  return out;
}

namespace {

// The lists a table of blocks shows, as the toolkit gave them for its index,
// and the table drawn of them: a large run has thousands of blocks, and a
// session asks for a block before every curve, but the lists change only
// with the index.
struct BlockLists {
  std::uint64_t index = 0;  // the toolkit's index generation they are of
  std::int64_t block_count = 0;
  std::vector<Text<128>> block_ids;
  std::vector<Text<12>> model_types;
  std::vector<std::int64_t> hcurve_counts;
  std::size_t blocks = 0;
  std::int64_t total = 0;
  std::string table;

  // Fetched afresh for every table, also after a wrong id, unless the index
  // is the one they were fetched from.
  void fetch() {
    if (index == toolkit::IndexGeneration() && index != 0) {
      SFT_HIINFI.block_count = block_count;
      return;
    }
    std::int64_t unused = 0;
    TKBIDS(SFT_HIINFI.block_count, block_ids, model_types, unused);
    blocks = SFT_HIINFI.block_count < 1
                 ? 0
                 : std::min({static_cast<std::size_t>(SFT_HIINFI.block_count), block_ids.size(),
                             model_types.size()});
    hcurve_counts.assign(blocks, 0);
    total = 0;
    for (std::size_t i = 0; i < blocks; ++i) {
      TKNHCR(block_ids[i], hcurve_counts[i]);
      total += std::max<std::int64_t>(hcurve_counts[i], 0);
    }
    table = total == 0 ? std::string()
                       : BlockTableRecords({block_ids.data(), blocks}, {model_types.data(), blocks},
                                           hcurve_counts);
    block_count = SFT_HIINFI.block_count;
    index = toolkit::IndexGeneration();
  }
};

}  // namespace

BlockOutcome SelectBlock(Console& console, Text<128>& block_id, Text<12>& model_type) {
  static BlockLists lists;
  const std::vector<Text<128>>& block_ids = lists.block_ids;
  const std::vector<Text<12>>& model_types = lists.model_types;
  const std::vector<std::int64_t>& hcurve_counts = lists.hcurve_counts;
  Text<128> answer;

  while (true) {
    lists.fetch();
    const std::size_t blocks = lists.blocks;
    if (lists.total == 0) {
      console.blank_line();
      console.message({"There are no blocks with Hcurves."});
      console.blank_line();
      return BlockOutcome::kNone;
    }
    const std::span<const Text<128>> ids(block_ids.data(), blocks);
    const std::span<const Text<12>> types(model_types.data(), blocks);

    AskResult code = kHelpShown;
    while (code == kHelpShown) {
      console.out() << lists.table;
      code = ask(console, "Please select a block id from the list.", 128, answer);
    }
    if (code == kExitTyped) return BlockOutcome::kExit;
    if (answer.blank()) return BlockOutcome::kBlank;

    TKUPPR(answer);
    const auto found = std::find(ids.begin(), ids.end(), answer);
    if (found == ids.end()) {
      console.blank_line();
      console.message({"Block id ", answer.cut(), " does not exist."});
      continue;
    }
    if (hcurve_counts[found - ids.begin()] == 0) {
      console.blank_line();
      console.message({"Block id ", answer.cut(), " has no heat curves."});
      continue;
    }
    block_id = answer;
    model_type = types[found - ids.begin()];
    return BlockOutcome::kChosen;
  }
}

ColumnOutcome SelectColumn(Console& console, const Text<128>& block_id, Text<8>& column_id) {
  std::vector<Text<8>> column_ids;
  std::vector<Text<8>> curve_kinds;
  std::vector<std::int64_t> curve_ids;
  Text<8> answer;

  while (true) {
    std::int64_t count = 0;
    TKNHCR(block_id, count);
    if (count <= 0) {
      console.blank_line();
      console.message({"There are no Hcurves in this DISTRAVEX model."});
      console.blank_line();
      return ColumnOutcome::kNone;
    }
    std::int64_t status = 0;
    TKLHCR(block_id, count, column_ids, curve_kinds, curve_ids, status);
    const std::size_t listed =
        count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), column_ids.size());
    if (listed == 0) {
      console.blank_line();
      console.message({"There are no useable Hcurves in this ", "DISTRAVEX model."});
      console.blank_line();
      return ColumnOutcome::kNone;
    }
    const std::span<const Text<8>> columns(column_ids.data(), listed);

    AskResult code = kHelpShown;
    while (code == kHelpShown) {
      console.blank_line();
      console.message(
          {"The DISTRAVEX model ", block_id.cut(), " has the following columns with Hcurves."});
      console.blank_line();
      console.write(R"(" +-------------+")");
      console.write(R"(" | Column or   |")");
      console.write(R"(" | Stripper ID |")");
      console.write(R"(" +-------------+")");
      // The list holds a column once per Hcurve: show each run of equal ids
      // once. Starting from a blank id also leaves out a leading blank one.
      Text<8> last;
      for (const Text<8>& column : columns) {
        if (column == last) continue;
        console.write(R"(" | ", 1X, A8, 3X, "|")", {column});
        last = column;
      }
      console.write(R"(" +-------------+")");
      console.blank_line();
      code = ask(console, "Please select an id from the list.", 8, answer);
    }
    if (code == kExitTyped) return ColumnOutcome::kExit;
    if (answer.blank()) return ColumnOutcome::kBack;

    TKUPPR(answer);
    if (std::find(columns.begin(), columns.end(), answer) != columns.end()) {
      column_id = answer;
      return ColumnOutcome::kChosen;
    }
    console.blank_line();
    console.message({"Column or stripper  " + answer.str() + " does not exist."});
  }
}

bool IsDistravex(const Text<12>& model_type) { return model_type == kModelDistravex; }

}  // namespace curvex

// Block and column selection: the boxed table of the blocks that have Hcurves,
// and for a DISTRAVEX block the table of its columns and strippers with Hcurves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "text/text.h"

namespace curvex {

enum class BlockOutcome {
  kChosen,  // block id (upper-cased answer) and model type set
  kBlank,   // blank answer: the user wants to go back
  kExit,    // EXIT or QUIT typed
  kNone,    // no block of the run has Hcurves (message written)
};

enum class ColumnOutcome {
  kChosen,  // column id (upper-cased answer) set
  kBack,    // blank answer: back to the block list
  kExit,    // EXIT or QUIT typed
  kNone,    // the DISTRAVEX block has no usable Hcurves (message written)
};

// Width of an id: the number of characters before its first blank.
std::size_t IdWidth(std::string_view id);

// The records of the boxed block table, one row per block with at least one
// Hcurve; every row is as wide as the border lines. The three spans run in
// parallel.
std::string BlockTableRecords(std::span<const Text<128>> block_ids,
                              std::span<const Text<12>> model_types,
                              std::span<const std::int64_t> hcurve_counts);

// Lists the run's blocks from the toolkit and reads the user's choice.
BlockOutcome SelectBlock(Console& console, Text<128>& block_id, Text<12>& model_type);

// Blocks of this model type keep their Hcurves per column section.
bool IsDistravex(const Text<12>& model_type);

// Lists the columns and strippers of a DISTRAVEX block that have Hcurves and
// reads the user's choice.
ColumnOutcome SelectColumn(Console& console, const Text<128>& block_id, Text<8>& column_id);

}  // namespace curvex

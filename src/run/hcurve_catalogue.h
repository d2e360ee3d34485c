// The Hcurve catalogue of a block, a step of the dialogue like the block
// selection: lists the block's Hcurves, hides those the interface cannot take,
// checks the per-side limit, shows points on request and hands the chosen
// curve to the curve loop.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "curves/chosen_curve.h"
#include "run/interfaces.h"
#include "text/text.h"

namespace curvex {

enum class CatalogueOutcome {
  kChosen,  // curve holds the choice (kind, id, raw point count), its points SFT_HIPROP
  kBack,    // back to the block list
  kExit,    // EXIT or QUIT typed
};

// Shows the Hcurves of block_id (column_id within a DISTRAVEX column) in the
// display units. On kChosen the block, column, kind, id and raw point count of
// `curve` are set; its output unit set is left as it is.
CatalogueOutcome SelectHcurve(Console& console, const Text<128>& block_id, const Text<8>& column_id,
                              std::int64_t display_unit_set, const Interface& interface,
                              ChosenCurve& curve);

}  // namespace curvex

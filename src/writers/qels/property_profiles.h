// The property profile section that ends every curve of a QELS or an M-QELS
// file: up to fourteen property cards in a liquid, a whole-stream and a
// vapour group, each group with its own choice of points.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/interface_file.h"
#include "text/text.h"
#include "writers/qels/property_cards.h"

namespace curvex {

enum class CardFile {
  kQels,   // comment records before the cards, every value G10.4, no divisor
  kMqels,  // no comment records, F10.5 temperatures, E12.5 otherwise, some cards in thousands
};

// Writes the section for the curve that CheckBubblePoints has just loaded
// (SFT_HIPHSE, TEMP, its raw point count) with the point limit MAXPTS; with
// drop_error_points the property values lose the suppressed error points. The temperature label is
// used by the QELS comment records only. Ends with the console warning when
// the missing property flag is -1.
void WritePropertyProfiles(Console& console, InterfaceFile& file, CardFile kind,
                           const ChosenCurve& curve, std::int64_t usable_count,
                           bool drop_error_points, const Text<16>& temperature_label,
                           std::int64_t& missing_property_flag);

}  // namespace curvex

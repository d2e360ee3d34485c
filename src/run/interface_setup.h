// Interface file set-up: the interface, the QERN point limit and the units are
// chosen once per run; the output file question, the opening of the file and
// the toolkit initialisation come again for every interface file.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "run/interfaces.h"
#include "run/run_record.h"
#include "text/text.h"

namespace curvex {

// The default output file name for a runid: the part after its last "/", "\",
// "]" or ":" (the whole runid when there is none) followed by the extension;
// blank when the runid ends with one of those characters.
Text<255> DefaultOutputFileName(std::string_view runid, std::string_view extension);

// Once per run: the interface, the QERN point limit, the units, the unit table
// and the default output file name. False when the user typed EXIT or QUIT.
bool ChooseInterfaceAndUnits(Console& console, RunRecord& run);

// For every interface file: resets the file's curve counts, asks for the output
// file (with the overwrite question for an existing one), opens it and
// initialises the toolkit in the display units. True when the file is open and
// the toolkit ready; false when the program is to end (EXIT or QUIT, or a
// toolkit that cannot be initialised or finds no blocks).
bool OpenInterfaceFile(Console& console, RunRecord& run);

}  // namespace curvex

// The run record: every piece of state that outlives one question, owned by the
// main driver for the whole run of the program.
#pragma once

#include <cstdint>

#include "console/interface_file.h"
#include "curves/chosen_curve.h"
#include "run/unit_tables.h"
#include "text/text.h"

namespace curvex {

enum InterfaceKind : std::int64_t {
  kNoInterface = 0,
  kQels = 1,
  kQern = 2,
  kDrax = 3,
  kMqels = 4,
};

enum UnitSet : std::int64_t {
  kNoUnitSet = 0,
  kSi = 1,
  kEng = 2,
  kMet = 3,
};

struct RunRecord {
  Text<255> runid;
  Text<255> property_number_file_path;
  Text<255> unit_file_path;
  double missing_value = 1e35;
  std::int64_t interface_kind = kNoInterface;
  Text<4> default_extension;
  std::int64_t display_unit_set = kNoUnitSet;
  std::int64_t output_unit_set = kNoUnitSet;
  bool reset_flag = false;
  UnitTable unit_table;
  Text<255> default_output_file_name;
  Text<255> output_file_name;
  std::int64_t toolkit_unit_set = kNoUnitSet;
  Text<128> selected_block_id;
  Text<12> selected_model_type;
  Text<8> selected_column_id;
  ChosenCurve chosen_curve;  // the catalogue's choice, handed to the writer

  // How the run went, for the exit status: the run could not be used (no
  // toolkit, no blocks, no usable Hcurves), a curve could not be written.
  bool unusable_run = false;
  bool curve_not_written = false;

  InterfaceFile interface_file;  // opened and closed by the driver only
};

}  // namespace curvex

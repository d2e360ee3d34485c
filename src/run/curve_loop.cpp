#include "run/curve_loop.h"

#include "console/ask.h"
#include "curves/shared_records.h"
#include "run/block_selection.h"
#include "run/hcurve_catalogue.h"
#include "run/interface_setup.h"
#include "run/interfaces.h"
#include "run/unit_tables.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

void SetToolkitUnits(const Text<4>& unit_set, const UnitTable& table, std::int64_t count) {
  std::int64_t status = 0;  // an unknown entry still leaves the known ones applied
  TKUNIT(unit_set, count, table.quantity_names, table.unit_labels, status);
}

void TellNotWritten(Console& console, const RunRecord& run) {
  console.blank_line();
  console.message({"Interface file ", run.output_file_name.cut(), " could not be written."});
}

// Hands the chosen curve to the writer and puts its records on disk; a refusal
// is told at once and remembered in `refused`.
void WriteChosenCurve(Console& console, RunRecord& run, bool& refused) {
  UseOutputUnits(run);
  const SftHiheat before = SFT_HIHEAT;
  run.chosen_curve.output_unit_set = run.output_unit_set;
  FindInterface(run.interface_kind)->write(console, run.interface_file, run.chosen_curve);
  if (run.interface_file.commit()) {
    SFT_HIHEAT.NEWFILE = 0;
    console.blank_line();
    console.message({"Data for curve has been written to the interface file."});
    return;
  }
  // Nothing of the curve reached the file: it is not counted, and the file's
  // heading, if the curve carried it, is written again with the next curve.
  SFT_HIHEAT.NHOT = before.NHOT;
  SFT_HIHEAT.NCOLD = before.NCOLD;
  SFT_HIHEAT.NEWFILE = before.NEWFILE;
  refused = true;
  run.curve_not_written = true;
  TellNotWritten(console, run);
}

enum class CyclesEnd { kFileComplete, kEndProgram };

// The cycles of one interface file, until it is complete or the program ends.
CyclesEnd RunCurveCycles(Console& console, RunRecord& run, bool& refused) {
  while (true) {
    UseDisplayUnits(run);
    switch (SelectBlock(console, run.selected_block_id, run.selected_model_type)) {
      case BlockOutcome::kNone:
        run.unusable_run = true;
        return CyclesEnd::kEndProgram;
      case BlockOutcome::kExit:
        return CyclesEnd::kEndProgram;
      case BlockOutcome::kBlank: {
        console.blank_line();
        console.message({"No block was selected."});
        const YesNo reply = ask_yes_no(console, "Is the interface file complete? (Y/N)");
        if (reply == YesNo::kExit) return CyclesEnd::kEndProgram;
        if (reply == YesNo::kYes) return CyclesEnd::kFileComplete;
        continue;
      }
      case BlockOutcome::kChosen:
        break;
    }

    if (IsDistravex(run.selected_model_type)) {
      const ColumnOutcome column =
          SelectColumn(console, run.selected_block_id, run.selected_column_id);
      if (column == ColumnOutcome::kNone) run.unusable_run = true;
      if (column == ColumnOutcome::kExit || column == ColumnOutcome::kNone)
        return CyclesEnd::kEndProgram;
      if (column == ColumnOutcome::kBack) continue;
    } else {
      run.selected_column_id.clear();
    }

    const CatalogueOutcome choice =
        SelectHcurve(console, run.selected_block_id, run.selected_column_id, run.display_unit_set,
                     *FindInterface(run.interface_kind), run.chosen_curve);
    if (choice == CatalogueOutcome::kExit) return CyclesEnd::kEndProgram;
    if (choice == CatalogueOutcome::kBack) continue;

    WriteChosenCurve(console, run, refused);

    if (SFT_HIHEAT.NHOT + SFT_HIHEAT.NCOLD >= SFT_HIHEAT.MAXCRV) {
      console.blank_line();
      console.message({"Maximum number of heat curves written."});
      return CyclesEnd::kFileComplete;
    }
    const YesNo reply = ask_yes_no(console, "Do you want to select another heat curve? (Y/N)");
    if (reply == YesNo::kExit) return CyclesEnd::kEndProgram;
    if (reply == YesNo::kNo) return CyclesEnd::kFileComplete;
  }
}

// A file with curves is kept (QELS files end with EXEC and FINI); a file
// without any is deleted. A refusal already told for a curve is not told again.
void CloseInterfaceFile(Console& console, RunRecord& run, bool refused) {
  console.blank_line();
  console.message({"Interface file is complete."});
  if (SFT_HIHEAT.NHOT + SFT_HIHEAT.NCOLD <= 0) {
    run.interface_file.close_and_delete();
    return;
  }
  for (std::string_view record : FindInterface(run.interface_kind)->closing_records)
    run.interface_file.write(record);
  const bool committed = run.interface_file.commit();
  const bool closed = run.interface_file.close();  // false too after a refused commit
  if (!committed || !closed) run.curve_not_written = true;
  if (!committed || (!closed && !refused)) TellNotWritten(console, run);
}

}  // namespace

// Blocks and curves are shown in the plain display units.
void UseDisplayUnits(RunRecord& run) {
  if (run.toolkit_unit_set == run.display_unit_set && !run.reset_flag) return;
  SetToolkitUnits(UnitSetName(run.display_unit_set), run.unit_table, 0);
  run.toolkit_unit_set = run.display_unit_set;
}

// Writers get the output units with the interface's unit table; M-QELS plain SI.
void UseOutputUnits(RunRecord& run) {
  const Interface* interface = FindInterface(run.interface_kind);
  if (interface != nullptr && interface->always_si) {
    if (run.toolkit_unit_set == kSi) return;
    SetToolkitUnits(UnitSetName(kSi), run.unit_table, 0);
    run.toolkit_unit_set = kSi;
    return;
  }
  SetToolkitUnits(UnitSetName(run.output_unit_set), run.unit_table, run.unit_table.count);
  run.toolkit_unit_set = run.output_unit_set;
}

void RunInterfaceDialogue(Console& console, RunRecord& run) {
  if (ChooseInterfaceAndUnits(console, run)) {
    while (OpenInterfaceFile(console, run)) {
      bool refused = false;
      if (RunCurveCycles(console, run, refused) == CyclesEnd::kEndProgram) break;
      CloseInterfaceFile(console, run, refused);
      run.output_file_name.clear();
      if (ask_yes_no(console, "Do you want to create another interface file? (Y/N)") != YesNo::kYes)
        break;
      // Only the first file is offered the default name.
      run.default_output_file_name.clear();
    }
  }
  if (run.interface_file.is_open()) run.interface_file.close();
}

}  // namespace curvex

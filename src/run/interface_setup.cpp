/*
 * Turns the user's console answers into the settings of a RunRecord and then into an open
 * interface file with the toolkit ready to read. ChooseInterfaceAndUnits has to run before
 * OpenInterfaceFile, which reads the default extension, default file name and display units it
 * stores. The chosen table row supplies the limits, kept in the shared SFT_HIHEAT record. Both
 * functions return false to stop; run.unusable_run is set only when the toolkit fails or finds no
 * blocks, which tells that apart from a typed exit.
 */
#include "run/interface_setup.h"

#include <string>

#include "console/ask.h"
#include "console/record.h"
#include "curves/shared_records.h"
#include "run/startup.h"
#include "run/unit_tables.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

constexpr std::string_view kInterfacePrompt =
    "Please enter the required interface. (D-RAX, QELS, M-QELS or QERN)";
constexpr std::string_view kPointLimitPrompt =
    "Enter the max curve points allowed. (30 for QERN 4. 10 for previous versions)";
constexpr std::string_view kUnitsPrompt =
    "Please select the units to display the data. (SI, ENG or MET)";

// The full path, when it is known and fits the name field; otherwise the name
// stays as it is, so the file opened is always the one the user named.
void UseFullPath(Text<255>& file_name, const std::string& full_path) {
  if (full_path != "UNKNOWN" && full_path.size() <= Text<255>::width) file_name = full_path;
}

}  // namespace

Text<255> DefaultOutputFileName(std::string_view runid, std::string_view extension) {
  // Trailing blanks have to go first, or the extension would land after them: "case1   " must give
  // "case1.dat".
  const std::string_view name = cut(runid);
  const std::size_t separator = name.find_last_of("/\\]:");
  if (separator == std::string_view::npos)
    return Text<255>(std::string(name) + std::string(extension));
  // Without this, "runs/" (separator 4, size 5) would yield a file named by its extension alone.
  if (separator + 1 == name.size()) return Text<255>();
  // For "DISK$USER:[RUNS]CASE1" the last separator is the "]" at index 15, so the name starts at
  // index 16.
  return Text<255>(std::string(name.substr(separator + 1)) + std::string(extension));
}

bool ChooseInterfaceAndUnits(Console& console, RunRecord& run) {
  Text<255> answer;

  const Interface* choice = nullptr;
  while (choice == nullptr) {
    if (ask(console, kInterfacePrompt, 6, answer) == kExitTyped) return false;
    // RecogniseInterface compares case-sensitively with capital prefixes, so "qern" matches only
    // after this.
    TKUPPR(answer);
    choice = RecogniseInterface(answer.view());
  }
  run.interface_kind = choice->kind;
  run.default_extension = choice->extension;
  SFT_HIHEAT.MAXPTS = choice->point_limit;
  SFT_HIHEAT.MAXCRV = choice->curve_limit;
  // An interface that is always SI gets its output units here, before the units question; the
  // later fallback then leaves them alone.
  if (choice->always_si)
    run.output_unit_set = kSi;
  else
    run.reset_flag = true;

  // A limit of 0 in the table marks an interface whose limit must be asked; MAXPTS stays 0 until
  // 10 or 30 is accepted.
  if (choice->point_limit == 0) {
    while (true) {
      if (ask(console, kPointLimitPrompt, 2, answer) == kExitTyped) return false;
      const std::optional<std::int64_t> points = read_integer(answer.view(), 2);
      if (points && (*points == 10 || *points == 30)) {
        SFT_HIHEAT.MAXPTS = *points;
        break;
      }
      console.message({"Answer must be 10 or 30"});
    }
  }

  // Skipped when the display units are already set. An answer that starts with none of the three
  // letters leaves kNoUnitSet and so repeats the question.
  while (run.display_unit_set == kNoUnitSet) {
    console.blank_line();
    if (ask(console, kUnitsPrompt, 3, answer) == kExitTyped) return false;
    TKUPPR(answer);
    switch (answer[0]) {
      case 'S':
        run.display_unit_set = kSi;
        break;
      case 'E':
        run.display_unit_set = kEng;
        break;
      case 'M':
        run.display_unit_set = kMet;
        break;
      default:
        break;
    }
  }
  // With ENG, QELS and QERN clear the flag set above, while D-RAX keeps it.
  if (run.display_unit_set == kEng && choice->eng_keeps_display_units) run.reset_flag = false;
  // M-QELS shown in MET ends with display kMet and output kSi; the other interfaces use the same
  // set for both.
  if (run.output_unit_set == kNoUnitSet) run.output_unit_set = run.display_unit_set;
  // Built only now because it depends on the final output unit set.
  run.unit_table = BuildUnitTable(run.interface_kind, run.output_unit_set);

  run.default_output_file_name =
      DefaultOutputFileName(run.runid.view(), run.default_extension.view());
  return true;
}

bool OpenInterfaceFile(Console& console, RunRecord& run) {
  Text<255> answer;

  while (true) {
    SFT_HIHEAT.NHOT = 0;
    SFT_HIHEAT.NCOLD = 0;
    SFT_HIHEAT.NEWFILE = -1;
    console.blank_line();

    const bool has_default = !run.default_output_file_name.blank();
    const std::string prompt =
        has_default ? "Please enter the output file name. (Default is " +
                          std::string(run.default_output_file_name.cut()) + ")"
                    : std::string("Please enter output file name without extension.");
    const AskResult code = ask(console, prompt, 80, answer);
    if (code == kExitTyped) return false;
    // After help the answer is no file name, so the question is put again.
    if (code == kHelpShown) continue;
    if (!answer.blank()) {
      // The extension is always added: a name typed with one gets it twice.
      run.output_file_name = std::string(answer.cut()) + std::string(run.default_extension.cut());
    } else if (has_default) {
      // The default already carries its extension, so none is added here.
      run.output_file_name = run.default_output_file_name;
    } else {
      continue;
    }

    // The check must precede the open, which truncates an existing file.
    const FileQuery query = QueryFile(std::string(run.output_file_name.cut()));
    UseFullPath(run.output_file_name, query.full_path);
    if (query.exists) {
      bool overwrite = false;
      // Set again after help, so the notice reappears; a reply other than Y or N repeats only the
      // question.
      bool tell_exists = true;
      while (true) {
        if (tell_exists) {
          console.blank_line();
          console.message({"File ", run.output_file_name.cut(), " already exists."});
          tell_exists = false;
        }
        console.blank_line();
        const AskResult reply = ask(console, "Do you want to overwrite it? (Y/N)", 3, answer);
        if (reply == kExitTyped) return false;
        if (reply == kHelpShown) {
          tell_exists = true;
          continue;
        }
        TKUPPR(answer);
        if (answer[0] == 'Y') {
          overwrite = true;
          break;
        }
        if (answer[0] == 'N') break;
      }
      // A refusal returns to the file name question; only a typed exit ends the run.
      if (!overwrite) continue;
    }

    // An existing file is truncated, so nothing of its old contents survives.
    // Its lines end as the console's do: the system's line end.
    run.interface_file.set_line_end(console.line_end());
    const int open_error = run.interface_file.open(std::string(run.output_file_name.cut()));
    if (open_error != 0) {
      console.blank_line();
      console.message(
          {"Error ", open_error, " opening file ", run.output_file_name.cut(), " for output."});
      continue;
    }
    // Resolved once more after the open, so that the messages and the console's note carry the
    // full path where it is known.
    UseFullPath(run.output_file_name, ResolveFullPath(std::string(run.output_file_name.cut())));
    console.blank_line();
    console.message({"File ", run.output_file_name.cut(), " opened for output."});
    console.note_interface_file(run.output_file_name.cut());

    std::int64_t status = 0;
    // The toolkit works in the display units, which may differ from the output units.
    TKINIT(UnitSetName(run.display_unit_set), 1, kSummaryChannel, 3, run.property_number_file_path,
           4, run.unit_file_path, run.missing_value, status);
    if (status != 0) {
      console.blank_line();
      console.message({"Error initializing summary file toolkit."});
      run.unusable_run = true;
      return false;
    }
    TKINFO(SFT_HIINFO.release, SFT_HIINFO.run_name, SFT_HIINFO.run_date, SFT_HIINFO.run_text,
           SFT_HIINFI.info_words, SFT_HIINFI.block_count, SFT_HIINFI.more_words);
    if (SFT_HIINFI.block_count < 1) {
      console.blank_line();
      console.message({"No blocks found in summary file."});
      run.unusable_run = true;
      return false;
    }
    // Recorded only after success, so it names the unit set the toolkit was really initialised
    // with.
    run.toolkit_unit_set = run.display_unit_set;
    return true;
  }
}

}  // namespace curvex

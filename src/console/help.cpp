/*
 * Prints the help as three pages, each ending in a wait for RETURN, and then scrolls the screen
 * on. The content is a constant table of rows, and show_help() walks it once from top to bottom,
 * turning each row into one or two console calls. Nothing is kept between calls, so the help
 * starts at the first page each time. Changing the text means changing the table alone, but the
 * expected help text of the test has to follow byte for byte.
 */
#include <string_view>

#include "console/ask.h"

namespace curvex {
namespace {

// One row of the help text: a line of text, a blank line, or a pause that waits
// for RETURN before the next page.
struct HelpRow {
  // A kind added here needs a case in show_help() too: the switch there has no default, so a row
  // of an unknown kind would print nothing.
  enum Kind { Line, Blank, Pause };
  Kind kind;
  // Empty for Blank and Pause. The view owns nothing; it stays valid because the table's texts are
  // string literals, which live as long as the program.
  std::string_view text = {};
};

// The text is given without a line end and without the blank in the first column, as message()
// adds both. A text that starts with two blanks therefore appears after three.
constexpr HelpRow line(std::string_view text) { return {HelpRow::Line, text}; }
// Not the same as line(""): blank_line() writes two blanks, while a text row gets a single one
// before its text.
constexpr HelpRow kBlank{HelpRow::Blank};
// Takes one line of input, so a full run of the help uses up three. Adding or removing a pause
// shifts the later answers of any prepared input that asks for help.
constexpr HelpRow kPause{HelpRow::Pause};

// The texts stand as the user sees them, trailing blanks included. Line 31 keeps
// its 11 blanks before ".dri" although the ".dat" rows below start two columns
// further right.
constexpr HelpRow kHelpText[] = {
    // Page 1
    line("Heat Exchanger Program Interface. CURVEX"),
    line("----------------------------------------"),
    kBlank,
    line("CURVEX reads VELMORSIM Hcurves from the summary file to produce one or more "),
    line("property input files for heat exchanger design programs."),
    kBlank,
    line("To ensure your VELMORSIM run has the required Hcurve data, use the property"),
    line("set called HXDESIGN."),
    kBlank,
    line("COMMANDS: Press ? for this help."),
    line("          Press <RETURN> to go back to the previous prompt."),
    line("          Type EXIT or QUIT to leave the program."),
    kBlank,
    line("PROMPTS:  prompts are used to guide you in selecting the program interface,"),
    line("the units of measure, the output file names, and the block and Hcurve ids."),
    line("The principal prompts are explained below."),
    kBlank,
    line("Please enter the required interface. (D-RAX, QELS, M-QELS or QERN) >"),
    line("  Enter D-RAX  for KORVEN, BRAVIKON"),
    line("        QELS   for PELK"),
    line("        M-QELS for the M-series QELS programs MQ-BAFFLE, MQ-PLENUM"),
    line("        QERN   for QR-SHELL, QR-AIRFIN, QR-PLATE"),
    kBlank,
    kPause,
    // Page 2
    line("Please select the units to display the data. (SI, ENG or MET) >"),
    line("  Choose units to display data. For D-RAX, QELS and QERN, the output files are "),
    line("  also written in the chosen units. The M-QELS output file is written in SI."),
    kBlank,
    line("Please enter the output file name. (Default is file.ext) >"),
    line("  By default CURVEX writes a file called <file>.<ext>, where <file> is the "),
    line("  VELMORSIM run name, and <ext> is:           .dri     for D-RAX"),
    line("                                                .dat     for QELS"),
    line("                                                .mqf     for M-QELS"),
    line("                                                .dat     for QERN"),
    kBlank,
    line("  After you have copied all the Hcurve data to the output file you are "),
    line("  prompted for another output file name to copy further data to."),
    kBlank,
    line("Please select a block id from the list. >"),
    line("  The list shows all blocks with Hcurves. Select one by typing its id."),
    kBlank,
    line("Please select an Hcurve from the list by entering its number. >"),
    line("  The list shows the Hcurves for the chosen block. Select one by number.  Note"),
    line("  that Hcurves with pressure drop profiles are not displayed for QELS or QERN, "),
    line("  which only accept isobaric heat curves.  The maximum number of curves"),
    line("  allowed per side is:"),
    line("      QERN   12"),
    line("      D-RAX   3"),
    line("      M-QELS  6"),
    line("      QELS    5"),
    line("  Pressing <RETURN>  will not select a curve and  will return you to the"),
    line("  list of blocks."),
    kPause,
    // Page 3
    line("Do you wish to view data points for this curve? (Y/N) >"),
    line("  This displays temperature, duty, pressure and vfrac for each Hcurve point. If"),
    line("  any errors occured calculating the curve these are indicated and you may"),
    line("  choose to ignore these points before writing to the output file. If you"),
    line("  choose not to view the curve, CURVEX writes the data immediately to the "),
    line("  output file. In both cases you are prompted for descriptions and stream names."),
    kBlank,
    line("DESCRIPTIONS: CURVEX prompts you to write descriptions into the output file,"),
    line("as follows:"),
    line("   For D-RAX:  Problem name (75 characters), Fluid name (19 chars)"),
    line("   For QELS:   Problem description (1 line X 53 chars), Stream name"),
    line("                         (53 chars), Curve name (20 chars)"),
    line("   For M-QELS: Problem description (5 lines X 53 chars), Stream name"),
    line("                         (53 chars), Curve name (20 chars)"),
    line("   For QERN:   Problem description (3 lines X 70 chars), Case name"),
    line("                         (30 chars), Fluid name (12 chars)"),
    kBlank,
    line("Exit and Quit are disabled while descriptions are being prompted for."),
    kBlank,
    line("TWO LIQUID PHASES: When more than one liquid phase is found in the Hcurve,"),
    line("CURVEX will write the total liquid phase results if these are available. For"),
    line("those properties that have liquid 1 and liquid 2 results but no total liquid"),
    line("phase results, you are prompted for which phase you want to use."),
    kPause,
};

// After the last page the screen is scrolled on, so that the question asked
// again stands on a clean screen.
constexpr int kScrollLines = 23;

}  // namespace

// If the input ends at a pause, the exception from read_line() passes through: the remaining pages
// and the final scrolling are left out, and the caller has to deal with it.
void show_help(Console& console) {
  for (const HelpRow& row : kHelpText) {
    switch (row.kind) {
      case HelpRow::Line:
        // The text is passed as a value and not as a layout, so its commas, quotes and parentheses
        // print as they stand.
        console.message({row.text});
        break;
      case HelpRow::Blank:
        console.blank_line();
        break;
      case HelpRow::Pause:
        // Whatever is typed here, EXIT and "?" included, only turns the page.
        console.write(R"(" Press RETURN to continue ...", $)");
        // Reading also flushes what is still held back, so the page is on the screen before the
        // wait. With a hook set, the prompt text of this read is the whole page since the last
        // read, not just the line above.
        console.read_line();
        break;
    }
  }
  // Runs after the third pause has been answered; any earlier it would push the last page away
  // unread.
  for (int i = 0; i < kScrollLines; ++i) console.blank_line();
}

}  // namespace curvex

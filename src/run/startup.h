// Start-up: the banner, the runid (from the name file CURVEX.NAM or the
// console) and the run's summary file, opened and held open for the toolkit.
#pragma once

#include <string>

#include "console/console.h"
#include "run/run_record.h"
#include "text/text.h"

namespace curvex {

// The name file that may hold the runid, in the current directory.
inline constexpr const char* kNameFileName = "CURVEX.NAM";

// What the file system reports about a named file.
struct FileQuery {
  int status = 0;  // 0 when the query itself succeeded, else the system's errno
  bool exists = false;
  std::string full_path;  // "UNKNOWN" when it cannot be had
};

// Whether a file exists, and its full path name. A missing file, or a path
// through something that is not a directory, is an answer (status 0); any
// other failure of the query (a symbolic link loop, a name too long, a
// directory that may not be searched) gives the system's errno.
FileQuery QueryFile(const std::string& name);

// The full path name of a file, existing or not: the resolved path of the file,
// else the resolved path of its directory followed by its name, else the
// current directory followed by the name; "UNKNOWN" when none can be had.
std::string ResolveFullPath(const std::string& name);

// The toolkit's data file paths from the value of VELTOP (nullptr when unset):
// the value in a 200-character field, cut to its length (one blank when unset
// or empty), followed by "\TOOLKIT\PRNUMTAB.DAT" and "\TOOLKIT\UNITTAB.DAT".
void SetToolkitDataPaths(RunRecord& run, const char* veltop);

// Takes the runid from the second line of CURVEX.NAM (its first 255
// characters). False when the file does not exist, cannot be read, or holds
// fewer than two lines; the runid is then to be asked for on the console.
bool ReadRunidFromNameFile(Text<255>& runid);

enum class StartupOutcome {
  kSummaryFileOpen,  // the summary file is open on kSummaryChannel
  kEndProgram,       // EXIT or QUIT at the runid question
};

// Runs start-up. On kSummaryFileOpen, SFT_HIINFO.summary_file_name holds the
// full path of the opened file and the run record the runid and the toolkit's
// data file paths. End of console input is not caught here (EndOfConsoleInput).
StartupOutcome RunStartup(Console& console, RunRecord& run);

}  // namespace curvex

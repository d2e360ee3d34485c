#include "run/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string_view>

#include "console/ask.h"
#include "curves/shared_records.h"
#include "platform/files.h"
#include "run/banner.h"
#include "toolkit/toolkit.h"

namespace curvex {

namespace {

using platform::CurrentDirectory;
using platform::JoinPath;

std::string ResolvedPath(const std::string& name) { return platform::FullPath(name); }

// Drops the carriage return that a name file made on another system has
// before its line ends.
std::string WithoutCarriageReturn(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Asks for the runid until one is given. False on EXIT or QUIT.
bool AskForRunid(Console& console, Text<255>& runid) {
  for (;;) {
    Text<255> answer;
    const AskResult code = ask(console, "Please enter the VELMORSIM runid.", 80, answer);
    if (code == kExitTyped) return false;
    if (code == kHelpShown || answer.blank()) continue;
    runid = answer;  // as typed, leading blanks included
    return true;
  }
}

// Opens runid.sum, or else runid.bkp without a word, on the summary channel.
// False after the messages when neither can be opened.
bool OpenSummaryFile(Console& console, RunRecord& run) {
  const std::string runid(run.runid.cut());
  for (int attempt = 1; attempt <= 2; ++attempt) {
    // The whole name is opened; the field keeps what fits in its 256 characters.
    const std::string name = runid + (attempt == 1 ? ".sum" : ".bkp");
    SFT_HIINFO.summary_file_name = name;
    SetToolkitDataPaths(run, std::getenv("VELTOP"));

    std::string full_path;
    if (TKOPEN(kSummaryChannel, name, full_path) == 0) {
      SFT_HIINFO.summary_file_name = full_path.empty() ? ResolveFullPath(name) : full_path;
      return true;
    }

    // The open failed: ask whether the file is there at all. The number in the
    // message is the query's errno, 0 when the query itself succeeded (so a
    // file that exists but cannot be opened reports 0).
    const FileQuery query = QueryFile(name);
    SFT_HIINFO.summary_file_name = query.full_path;
    if (query.status != 0 || query.exists) {
      console.blank_line();
      console.message(
          {"Error ", query.status, " opening file ", SFT_HIINFO.summary_file_name.cut()});
      return false;
    }
    if (attempt == 2) {
      console.blank_line();
      console.message({"Error ", 0, " opening backup", " or summary file for ", run.runid.cut()});
      console.message({"File not found."});
    }
  }
  return false;
}

}  // namespace

FileQuery QueryFile(const std::string& name) {
  FileQuery query;
  // A NUL byte ends a name for the system: the query would be about another
  // file. Such a name cannot exist.
  if (name.find('\0') != std::string::npos) {
    query.status = EINVAL;
    query.full_path = ResolveFullPath(name);
    return query;
  }
  struct stat info;
  if (stat(name.c_str(), &info) == 0) {
    query.exists = true;
  } else if (errno != ENOENT && errno != ENOTDIR) {
    query.status = errno;
  }
  query.full_path = ResolveFullPath(name);
  return query;
}

std::string ResolveFullPath(const std::string& name) {
  // A NUL byte ends a name for the system, which would resolve another file:
  // such a name (or directory part) is never resolved, only placed.
  auto names_file = [](const std::string& n) { return n.find('\0') == std::string::npos; };
  if (names_file(name))
    if (std::string path = ResolvedPath(name); !path.empty()) return path;

  // The file itself cannot be resolved (it may not exist yet): resolve its directory.
  const auto [directory, base] = platform::SplitPath(name);
  if (names_file(directory))
    if (std::string path = ResolvedPath(directory); !path.empty()) return JoinPath(path, base);

  if (platform::IsAbsolutePath(name)) return name;
  if (std::string cwd = CurrentDirectory(); !cwd.empty()) return JoinPath(cwd, name);
  return "UNKNOWN";
}

void SetToolkitDataPaths(RunRecord& run, const char* veltop) {
  const Text<200> value(veltop != nullptr ? veltop : "");
  const std::string top(value.cut());  // one blank when unset or empty
  run.property_number_file_path = top + "\\TOOLKIT\\PRNUMTAB.DAT";
  run.unit_file_path = top + "\\TOOLKIT\\UNITTAB.DAT";
}

bool ReadRunidFromNameFile(Text<255>& runid) {
  std::ifstream file(kNameFileName);
  if (!file) return false;
  std::string line;
  // The runid is the second line; the first is not used.
  for (int i = 0; i < 2; ++i) {
    if (!std::getline(file, line)) return false;
  }
  runid = WithoutCarriageReturn(line);
  return true;
}

StartupOutcome RunStartup(Console& console, RunRecord& run) {
  run.missing_value = kMissingValue;
  run.display_unit_set = kNoUnitSet;
  run.output_unit_set = kNoUnitSet;

  WriteBanner(console);
  console.message({"Enter ? at any prompt for help."});

  bool have_runid = ReadRunidFromNameFile(run.runid);
  for (;;) {
    if (!have_runid && !AskForRunid(console, run.runid)) return StartupOutcome::kEndProgram;
    have_runid = false;
    if (OpenSummaryFile(console, run)) return StartupOutcome::kSummaryFileOpen;
  }
}

}  // namespace curvex

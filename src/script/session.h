// A scripted session: the console hook behind --answers, --record and --log.
// It answers the questions from an answer file and stops the dialogue when the
// file and the dialogue part ways, keeps every question with the answer given
// for a new answer file, and keeps the whole transcript for the session log.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "script/answer_file.h"
#include "script/text_file.h"

namespace curvex::script {

struct SessionOptions {
  std::string answers_path;  // empty: the answers come from the console
  std::string record_path;   // empty: no answer file is written
  std::string log_path;      // empty: no session log
  std::string version;       // CURVEX's version for the provenance lines
  std::time_t started = 0;   // the date of the provenance lines
};

// "2026-12-24 17:30:00 UTC"
std::string FormatUtc(std::time_t t);

// The time the provenance lines carry: SOURCE_DATE_EPOCH's value when it is
// set to a count of seconds (reproducible files), else now.
std::time_t ProvenanceTime(const char* source_date_epoch);

// A stream buffer that hands every character straight on to another one and
// shows it to a sink as well: standard error's, so that what the toolkit writes
// there reaches the session log too.
class TeeBuffer : public std::streambuf {
 public:
  TeeBuffer(std::streambuf* target, std::function<void(std::string_view)> sink)
      : target_(target), sink_(std::move(sink)) {}

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::function<void(std::string_view)> sink_;
};

class Session final : public ConsoleHook {
 public:
  explicit Session(SessionOptions options);

  // Reads the answer file and creates the files to write. False, with a
  // message line for standard error, when any of it fails; nothing has been
  // asked then.
  bool start(std::string& error);

  // After the dialogue: a replay whose answer file holds answers the dialogue
  // did not ask for is a disagreement; then the answer file and the log are
  // written. Messages go to the console's error stream. Returns the program's
  // exit status from the dialogue's.
  int finish(Console& console, int status);

  // The provenance comment lines (each ending in '\n') under a first line
  // "# CURVEX <version> <what>".
  std::string provenance(std::string_view what) const;

  // Text written to standard error other than through the console (the
  // toolkit's diagnostics), for the log.
  void error_text(std::string_view text);

  // ConsoleHook
  void shown(std::string_view text) override;
  std::optional<std::string> supply(std::string_view prompt) override;
  void answered(std::string_view prompt, std::string_view line) override;
  void error_shown(std::string_view line) override;
  void summary_file_opened(std::string_view path) override;
  void interface_file_opened(std::string_view path) override;

 private:
  std::string log_trailer(int status) const;

  SessionOptions options_;
  std::vector<AnswerEntry> answers_;
  int answer_file_lines_ = 0;
  std::size_t next_answer_ = 0;
  PendingTextFile record_file_;
  PendingTextFile log_file_;
  std::string recorded_;  // entry lines, each ending in '\n'
  std::string log_;       // the transcript with the answers
  std::string summary_path_;
  std::string summary_sha256_;
  std::vector<std::string> interface_files_;
};

}  // namespace curvex::script

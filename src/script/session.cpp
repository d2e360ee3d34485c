/*
 * Carries a dialogue from its answer file to the files it leaves behind. start reads the answers
 * and opens the files to write, the hook methods hand out answers and collect text in memory, and
 * finish writes the results and settles the exit status. start has to succeed first, since the
 * hook methods collect text according to whether record_file_ and log_file_ are open. next_answer_
 * links supply and finish: it counts the answers used, in file order.
 */
#include "script/session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "script/sha256.h"

namespace curvex::script {
namespace {

std::string quote(std::string_view question) { return "\"" + std::string(question) + "\""; }

// A last line without its end counts too: "a\nb" gives 2, "a\n" gives 1 and empty text 0.
int count_lines(std::string_view text) {
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

// Whether two paths name one file, existing or not.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec_a, ec_b;
  // weakly_canonical resolves the part of a path that exists and normalises the rest, so "dir/./x"
  // equals "dir/x" even before x is created. If either call fails, the texts are compared as they
  // are.
  const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ec_a);
  const std::filesystem::path pb = std::filesystem::weakly_canonical(b, ec_b);
  return ec_a || ec_b ? a == b : pa == pb;
}

}  // namespace

std::string FormatUtc(std::time_t t) {
  using namespace std::chrono;
  const sys_seconds at{seconds{static_cast<std::int64_t>(t)}};
  // floor rounds down before 1970 too, so the time of day is never negative. For 1798132200 the
  // day is 20811 and 61800 seconds remain: 17:10:00.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss time{at - day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld UTC", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                long(time.minutes().count()), long(time.seconds().count()));
  return text;
}

std::time_t ProvenanceTime(const char* source_date_epoch) {
  // An empty value must be caught here: strtoll would return 0 with `end` at the NUL, which would
  // pass the checks below as 1970.
  if (source_date_epoch != nullptr && *source_date_epoch != '\0') {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(source_date_epoch, &end, 10);
    if (errno == 0 && *end == '\0' && seconds >= 0) return static_cast<std::time_t>(seconds);
  }
  return std::time(nullptr);
}

TeeBuffer::int_type TeeBuffer::overflow(int_type ch) {
  // No put area is ever set, so single characters arrive here one by one. For eof there is nothing
  // to write, and not_eof gives a value that means success.
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize TeeBuffer::xsputn(const char* s, std::streamsize n) {
  const std::streamsize put = target_->sputn(s, n);
  // The sink gets what the target accepted, not what was offered, so both hold the same text after
  // a short write.
  if (put > 0) sink_(std::string_view(s, static_cast<std::size_t>(put)));
  return put;
}

Session::Session(SessionOptions options) : options_(std::move(options)) {}

bool Session::start(std::string& error) {
  // finish writes both files whole, one after the other, so on a shared path the log would take
  // the answer file's place.
  if (!options_.record_path.empty() && !options_.log_path.empty() &&
      same_file(options_.record_path, options_.log_path)) {
    error = "--record and --log name the same file: " + options_.log_path;
    return false;
  }
  if (!options_.answers_path.empty()) {
    std::error_code ec;
    // On POSIX systems opening a directory can succeed and fail only at the first read, so this
    // comes before the open. A missing path gives false here and is reported below with its errno
    // text.
    if (std::filesystem::is_directory(options_.answers_path, ec)) {
      error = "cannot read answer file " + options_.answers_path + ": it is a directory";
      return false;
    }
    std::ifstream file(options_.answers_path, std::ios::binary);
    if (!file) {
      error = "cannot read answer file " + options_.answers_path + ": " + std::strerror(errno);
      return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
      error = "cannot read answer file " + options_.answers_path;
      return false;
    }
    const std::string bytes = text.str();
    if (const std::optional<AnswerFileError> bad = ParseAnswerFile(bytes, answers_)) {
      error = options_.answers_path + ":" + std::to_string(bad->line) + ": " + bad->message;
      return false;
    }
    answer_file_lines_ = count_lines(bytes);
  }
  std::string why;
  if (!options_.record_path.empty() && !record_file_.open(options_.record_path, why)) {
    error = "cannot write answer file " + options_.record_path + ": " + why;
    return false;
  }
  if (!options_.log_path.empty() && !log_file_.open(options_.log_path, why)) {
    error = "cannot write session log " + options_.log_path + ": " + why;
    return false;
  }
  return true;
}

std::string Session::provenance(std::string_view what) const {
  std::string text = "# CURVEX " + options_.version + " " + std::string(what) + "\n";
  text += "# date: " + FormatUtc(options_.started) + "\n";
  if (summary_path_.empty()) {
    text += "# summary file: (none was opened)\n";
    text += "# summary file SHA-256: (none)\n";
  } else {
    text += "# summary file: " + summary_path_ + "\n";
    text += "# summary file SHA-256: " + summary_sha256_ + "\n";
  }
  return text;
}

void Session::shown(std::string_view text) {
  if (log_file_.is_open()) log_ += text;
}

std::optional<std::string> Session::supply(std::string_view prompt) {
  // The path decides, not the number of entries: an answer file of comments alone still stops at
  // the first question instead of turning to the console.
  if (options_.answers_path.empty()) return std::nullopt;
  const std::string asked = QuestionOf(prompt);
  if (next_answer_ >= answers_.size()) {
    // No entry is left to point at, so the message names the line after the last: a file of 2
    // lines gives ":3:".
    throw AnswersStopped{"curvex: " + options_.answers_path + ":" +
                         std::to_string(answer_file_lines_ + 1) +
                         ": the answer file has no more answers, but CURVEX asks " + quote(asked)};
  }
  const AnswerEntry& entry = answers_[next_answer_];
  if (!SameQuestion(entry.question, asked)) {
    throw AnswersStopped{"curvex: " + options_.answers_path + ":" + std::to_string(entry.line) +
                         ": the answer file expects the question " + quote(entry.question) +
                         ", but CURVEX asks " + quote(asked)};
  }
  ++next_answer_;
  return entry.answer;
}

void Session::answered(std::string_view prompt, std::string_view line) {
  if (record_file_.is_open()) recorded_ += FormatAnswerEntry(QuestionOf(prompt), line) + "\n";
  if (log_file_.is_open()) {
    log_ += line;
    log_ += '\n';
  }
}

void Session::error_text(std::string_view text) {
  if (log_file_.is_open()) log_ += text;
}

void Session::error_shown(std::string_view line) {
  if (!log_file_.is_open()) return;
  log_ += line;
  log_ += '\n';
}

void Session::summary_file_opened(std::string_view path) {
  summary_path_ = std::string(path);
  // The digest is for the header of the files to write, so without them the hashing is skipped.
  if (!record_file_.is_open() && !log_file_.is_open()) return;
  const std::optional<std::string> digest = Sha256OfFile(summary_path_);
  summary_sha256_ = digest ? *digest : "(the file cannot be read)";
}

void Session::interface_file_opened(std::string_view path) {
  if (std::find(interface_files_.begin(), interface_files_.end(), path) == interface_files_.end())
    interface_files_.emplace_back(path);
}

std::string Session::log_trailer(int status) const {
  std::string text;
  if (!log_.empty() && log_.back() != '\n') text += '\n';
  if (interface_files_.empty()) {
    text += "# interface files: none\n";
  } else {
    text += "# interface files:\n";
    for (const std::string& path : interface_files_) {
      std::error_code ec;
      // Looked up at the end, because a file may be deleted after it was opened; the error then
      // gives "(not kept)".
      const std::uintmax_t size = std::filesystem::file_size(path, ec);
      text += "#   " + path +
              (ec ? std::string(" (not kept)") : " (" + std::to_string(size) + " bytes)") + "\n";
    }
  }
  text += "# exit status: " + std::to_string(status) + "\n";
  return text;
}

int Session::finish(Console& console, int status) {
  // With 5 answers and next_answer_ at 3, 2 are left and answers_[3] is the first of them. Status
  // 3 skips the check: after a stop in supply, unused answers are to be expected.
  if (!options_.answers_path.empty() && next_answer_ < answers_.size() &&
      (status == 0 || status == 4)) {
    const AnswerEntry& entry = answers_[next_answer_];
    const std::size_t left = answers_.size() - next_answer_;
    console.error("curvex: " + options_.answers_path + ":" + std::to_string(entry.line) +
                  ": the dialogue ended before the answer file did; " + std::to_string(left) +
                  (left == 1 ? " answer was" : " answers were") + " not used, from the question " +
                  quote(entry.question));
    status = 3;
  }
  std::string error;
  if (record_file_.is_open() &&
      !record_file_.commit(provenance("answer file") + recorded_, error)) {
    console.error("curvex: cannot write answer file " + options_.record_path + ": " + error);
    if (status == 0) status = 4;
  }
  if (log_file_.is_open()) {
    // Built after the steps above, so that the trailer carries the status they set. A failure to
    // write the log itself comes too late for its own text.
    const std::string text = provenance("session log") + log_ + log_trailer(status);
    if (!log_file_.commit(text, error)) {
      console.error("curvex: cannot write session log " + options_.log_path + ": " + error);
      if (status == 0) status = 4;
    }
  }
  return status;
}

}  // namespace curvex::script

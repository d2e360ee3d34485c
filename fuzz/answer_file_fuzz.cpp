// Fuzz target: the answer file reader and writer.
//
// An input is the text of an answer file, arbitrary bytes. Beyond crashes and
// sanitizer reports the target checks what replay relies on:
//   - a file is read up to its first bad line: the line named lies within the
//     file, and the entries before it stand on increasing lines before it;
//   - the entries read, written again one a line, read back as the same
//     questions and answers;
//   - any question and answer (the input cut in two at its middle) written as
//     an entry read back exactly, as one entry, unless the answer holds a line
//     end, which no console line can: that entry is refused;
//   - a question is the same question as itself, and sameness does not depend
//     on which side is recorded.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/answer_file.h"

namespace {

using curvex::script::AnswerEntry;
using curvex::script::AnswerFileError;
using curvex::script::FormatAnswerEntry;
using curvex::script::ParseAnswerFile;
using curvex::script::QuestionOf;
using curvex::script::SameQuestion;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "answer_file_fuzz: %s\n", what.c_str());
  std::abort();
}

int line_count(std::string_view text) {
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

void check_round_trip(const std::vector<AnswerEntry>& entries) {
  std::string again;
  for (const AnswerEntry& e : entries) again += FormatAnswerEntry(e.question, e.answer) + "\n";
  std::vector<AnswerEntry> back;
  if (const auto error = ParseAnswerFile(again, back))
    fail("entries written again do not read: line " + std::to_string(error->line) + ": " +
         error->message);
  if (back.size() != entries.size()) fail("entries written again read as another count");
  for (std::size_t i = 0; i < back.size(); ++i) {
    if (back[i].question != entries[i].question || back[i].answer != entries[i].answer)
      fail("entry " + std::to_string(i + 1) + " written again reads otherwise");
    if (back[i].line != static_cast<int>(i) + 1) fail("entries written again on other lines");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<AnswerEntry> entries;
  const std::optional<AnswerFileError> error = ParseAnswerFile(text, entries);
  const int lines = line_count(text);
  if (error && (error->line < 1 || error->line > lines || error->message.empty()))
    fail("bad line " + std::to_string(error->line) + " of " + std::to_string(lines));
  int previous = 0;
  for (const AnswerEntry& e : entries) {
    if (e.line <= previous || e.line > lines || (error && e.line >= error->line))
      fail("entry on line " + std::to_string(e.line));
    previous = e.line;
  }
  check_round_trip(entries);

  const std::string_view question = text.substr(0, size / 2);
  const std::string_view answer = text.substr(size / 2);
  const std::string line = FormatAnswerEntry(question, answer);
  if (line.find('\n') != std::string::npos) fail("an entry spans lines");
  std::vector<AnswerEntry> one;
  const std::optional<AnswerFileError> refused = ParseAnswerFile(line, one);
  if (answer.find('\n') != std::string_view::npos) {
    if (!refused || !one.empty()) fail("an answer holding a line end was read");
  } else if (refused || one.size() != 1 || one[0].question != question || one[0].answer != answer) {
    fail("a written entry does not read back exactly");
  }

  const std::string asked = QuestionOf(text);
  if (asked.find('\n') != std::string::npos) fail("a question spans lines");
  if (!SameQuestion(question, question)) fail("a question differs from itself");
  if (SameQuestion(question, asked) != SameQuestion(asked, question))
    fail("sameness depends on the side");
  return 0;
}

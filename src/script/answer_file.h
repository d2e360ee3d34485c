// Answer files: the questions of a session with the answers given, one entry a
// line, in a text a person can read and edit (docs/answer-files.md).
//
//   # comment lines and blank lines are skipped
//   Please enter the VELMORSIM runid. = case1
//   Please select a block id from the list. = HX-1
//   Please enter a stream name (up to 20 characters) for the data. =
//   "a question with = in it" = "  an answer with blanks kept  "
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace curvex::script {

struct AnswerEntry {
  int line = 0;  // line number in the file, from 1
  std::string question;
  std::string answer;
};

struct AnswerFileError {
  int line = 0;
  std::string message;
};

// Reads the entries of an answer file's text. Line ends may be LF or CR LF.
// Returns the first line that is not an entry, a comment or blank, if any;
// `entries` then holds the entries before it.
std::optional<AnswerFileError> ParseAnswerFile(std::string_view text,
                                               std::vector<AnswerEntry>& entries);

// One entry line, without its line end, that ParseAnswerFile reads back as
// exactly this question and answer (an answer holding '\n', which no console
// line can, is refused when read back).
std::string FormatAnswerEntry(std::string_view question, std::string_view answer);

// The question a prompt asks: the last line of the text written since the last
// read that holds more than the " > " marker, without that marker and without
// blanks around it. Tables and messages shown before that line are no part of it.
std::string QuestionOf(std::string_view prompt_text);

// Whether two questions are the same question: compared without regard to case
// or to the number of blanks between words, and without the default a question
// offers, from "(Default is" to its end.
bool SameQuestion(std::string_view recorded, std::string_view asked);

}  // namespace curvex::script

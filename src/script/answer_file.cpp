/*
 * Turns lines of text into question and answer pairs and back, and decides when two prompts ask
 * the same thing. ParseAnswerFile cuts the text into lines and hands those that are neither blank
 * nor comments to read_entry, which splits off the question and leaves the rest to read_answer;
 * both use read_quoted for fields in quotes. FormatAnswerEntry is the inverse: can_be_bare mirrors
 * the reader's rules, so a change on one side needs its match on the other.
 */
#include "script/answer_file.h"

#include <cstdio>

namespace curvex::script {
namespace {

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank_char(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank_char(s.back())) s.remove_suffix(1);
  return s;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A field is written bare when reading it back bare gives it unchanged.
bool can_be_bare(std::string_view s, bool question) {
  // An empty answer reads back from nothing after the '=', but an empty bare question would leave
  // "= x", in which the reader finds no " = ".
  if (s.empty()) return !question;
  if (is_blank_char(s.front()) || is_blank_char(s.back()) || s.front() == '"') return false;
  // A leading '#' would make the line a comment, and an '=' could end the question too early.
  // Answers may hold both: "Q. = a = b" splits at the first " = ".
  if (question && (s.front() == '#' || s.find('=') != std::string_view::npos)) return false;
  for (const char c : s)
    if (is_control(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (is_control(u)) {
      // Room for the backslash, the 'x', two digits and the ending NUL.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted field at the start of `s` (which begins with '"'); on success
// `s` is left after the closing quote.
std::optional<std::string> read_quoted(std::string_view& s, std::string& error) {
  std::string value;
  std::size_t i = 1;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return value;
    }
    if (c != '\\') {
      value += c;
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;
    const char e = s[i + 1];
    if (e == '"' || e == '\\') {
      value += e;
      i += 2;
    } else if (e == 't') {
      value += '\t';
      // Both digits must lie within the line: \x41 gives 4 * 16 + 1 = 65, 'A', while \x4 right
      // before the closing quote falls through to the error.
      i += 2;
    } else if (e == 'x' && i + 3 < s.size() && hex_digit(s[i + 2]) >= 0 &&
               hex_digit(s[i + 3]) >= 0) {
      value += static_cast<char>(hex_digit(s[i + 2]) * 16 + hex_digit(s[i + 3]));
      i += 4;
    } else {
      error = "unknown escape in quotes (use \\\" \\\\ \\t or \\xHH)";
      return std::nullopt;
    }
  }
  if (error.empty()) error = "quotes not closed on their line";
  return std::nullopt;
}

// The answer part of an entry: what follows the '='.
std::optional<std::string> read_answer(std::string_view rest, std::string& error) {
  rest = trim(rest);
  if (rest.empty() || rest.front() != '"') return std::string(rest);
  std::optional<std::string> value = read_quoted(rest, error);
  if (value && !trim(rest).empty()) {
    error = "text after the closing quote of the answer";
    return std::nullopt;
  }
  // A typed line never holds its own line end.
  if (value && value->find('\n') != std::string::npos) {
    // ParseAnswerFile has already cut the text at raw line ends, so this one came from \x0A.
    error = "an answer cannot hold a line end (\\x0A)";
    return std::nullopt;
  }
  return value;
}

std::optional<AnswerEntry> read_entry(std::string_view line, std::string& error) {
  AnswerEntry entry;
  std::string_view rest = trim(line);
  // front() needs a non-empty view; ParseAnswerFile skips blank lines before it calls.
  if (rest.front() == '"') {
    std::optional<std::string> question = read_quoted(rest, error);
    if (!question) return std::nullopt;
    rest = trim(rest);
    if (rest.empty() || rest.front() != '=') {
      error = "no '=' after the quoted question";
      return std::nullopt;
    }
    entry.question = std::move(*question);
    rest.remove_prefix(1);
  } else {
    // The question ends at the first " = ", or at a " =" that ends the line.
    std::size_t at = rest.find(" = ");
    // trim has removed the blank after a final '=', so an empty answer arrives as "Q. =": size 4,
    // at = 2, question "Q.".
    if (at == std::string_view::npos && rest.size() >= 2 && rest.substr(rest.size() - 2) == " =")
      at = rest.size() - 2;
    if (at == std::string_view::npos) {
      error = "no \" = \" between question and answer";
      return std::nullopt;
    }
    entry.question = std::string(trim(rest.substr(0, at)));
    rest.remove_prefix(at + 2);
  }
  std::optional<std::string> answer = read_answer(rest, error);
  if (!answer) return std::nullopt;
  entry.answer = std::move(*answer);
  return entry;
}

// Brings text to one form for comparison: ASCII letters in upper case, a run of blanks or tabs as
// one blank. The blank is written when a further character follows, so "a  b " gives "A B".
std::string fold(std::string_view s) {
  std::string out;
  bool blank = false;
  for (const char c : trim(s)) {
    if (is_blank_char(c)) {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// The question without the default it offers.
std::string identity(std::string_view question) {
  std::string folded = fold(question);
  const std::size_t at = folded.find("(DEFAULT IS");
  if (at != std::string::npos) folded.erase(at);
  // Folding again drops the blank left before the cut: "NAME. (DEFAULT IS X)" becomes "NAME. " and
  // then "NAME.", equal to a question that offers no default.
  return std::string(fold(folded));
}

}  // namespace

std::optional<AnswerFileError> ParseAnswerFile(std::string_view text,
                                               std::vector<AnswerEntry>& entries) {
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // At most one CR goes; trim would not remove another, as it takes blanks and tabs alone.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view content = trim(line);
    if (content.empty() || content.front() == '#') continue;
    std::string error;
    std::optional<AnswerEntry> entry = read_entry(line, error);
    if (!entry) return AnswerFileError{number, error};
    entry->line = number;
    entries.push_back(std::move(*entry));
  }
  return std::nullopt;
}

std::string FormatAnswerEntry(std::string_view question, std::string_view answer) {
  std::string line = can_be_bare(question, true) ? std::string(question) : quoted(question);
  line += " =";
  if (!answer.empty()) {
    line += ' ';
    line += can_be_bare(answer, false) ? std::string(answer) : quoted(answer);
  }
  return line;
}

std::string QuestionOf(std::string_view prompt_text) {
  while (!prompt_text.empty()) {
    // Walks backwards: in "Name?\n > " the last line shrinks to ">" and then to nothing, so the
    // next pass looks at "Name?". A pass drops at least one character, so the loop ends.
    const std::size_t start = prompt_text.rfind('\n', prompt_text.size() - 1);
    std::string_view line =
        start == std::string_view::npos ? prompt_text : prompt_text.substr(start + 1);
    prompt_text =
        start == std::string_view::npos ? std::string_view() : prompt_text.substr(0, start);
    line = trim(line);
    if (!line.empty() && line.back() == '>') line = trim(line.substr(0, line.size() - 1));
    if (!line.empty()) return std::string(line);
  }
  return std::string();
}

bool SameQuestion(std::string_view recorded, std::string_view asked) {
  return identity(recorded) == identity(asked);
}

}  // namespace curvex::script

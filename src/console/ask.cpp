#include "console/ask.h"

#include <algorithm>

namespace curvex {
namespace {

// Prompt and answer share one line while both fit the 80 columns of a console
// line with room for the blank before the prompt and the " > " after it.
constexpr std::int64_t kOneLineWidth = 77;

// The answer field receives the line buffer: cut when narrower, blank-padded
// when wider.
void copy_into(std::span<char> field, std::string_view text) {
  const std::size_t n = std::min(field.size(), text.size());
  std::copy_n(text.begin(), n, field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

bool starts_with_exit_or_quit(std::string_view line) {
  const std::string head = upper_copy(line.substr(0, 4));
  return head == "EXIT" || head == "QUIT";
}

// True when the buffer holds a non-blank after its first max_length characters.
bool longer_than(std::string_view line, std::int64_t max_length) {
  if (max_length >= static_cast<std::int64_t>(line.size())) return false;
  const std::size_t from = static_cast<std::size_t>(std::max<std::int64_t>(max_length, 0));
  return !is_blank(line.substr(from));
}

}  // namespace

AskResult ask(Console& console, std::string_view prompt, std::int64_t max_length,
              std::span<char> answer) {
  const Text<80> work(prompt);
  const std::string_view shown = work.view().substr(0, work.length());
  Text<80>& buffer = console.line_buffer;

  for (;;) {
    if (max_length <= kOneLineWidth - static_cast<std::int64_t>(shown.size())) {
      console.write(R"(" ", A, " > ", $)", {shown});
    } else {
      console.message({shown});
      console.write(R"(" > ", $)");
    }

    // Only the first 80 characters of a line count; the rest is dropped.
    buffer = console.read_line();

    // EXIT and QUIT end the dialogue whatever else the line holds, so they are
    // looked at before help and length.
    if (starts_with_exit_or_quit(buffer.view())) {
      copy_into(answer, buffer.view());
      return kExitTyped;
    }
    if (buffer[0] == '?') {
      show_help(console);
      buffer.clear();
      copy_into(answer, buffer.view());
      return kHelpShown;
    }
    if (longer_than(buffer.view(), max_length)) {
      console.message({"Too many characters. Please re-enter."});
      continue;
    }
    copy_into(answer, buffer.view());
    return kAnswerGiven;
  }
}

YesNo ask_yes_no(Console& console, std::string_view prompt) {
  Text<80> answer;
  while (true) {
    console.blank_line();
    if (ask(console, prompt, 3, answer) == kExitTyped) return YesNo::kExit;
    upper_ascii(answer.span());
    if (answer[0] == 'Y') return YesNo::kYes;
    if (answer[0] == 'N') return YesNo::kNo;
  }
}

void wait_for_return(Console& console, Text<76>& field) {
  console.write(R"(" HIT RETURN TO CONTINUE ", $)");
  field = console.read_line();
}

}  // namespace curvex

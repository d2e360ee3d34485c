/*
 * Puts a question again for as long as the user calls up the help page, and gathers heading lines
 * through the same loop. AskProcessName and AskHeadingLines both go through AskText, so the help
 * page is handled in one place.
 */
#include "writers/common/writer_questions.h"

#include <string>

#include "console/ask.h"

namespace curvex {

Text<76> AskText(Console& console, std::string_view prompt, std::int64_t max_length,
                 std::optional<std::string_view> lead) {
  Text<76> answer;
  do {
    // Inside the loop, so the lead stands above the prompt again after the help page.
    if (lead) console.message({*lead});
  } while (ask(console, prompt, max_length, answer) == kHelpShown);
  return answer;
}

Text<76> AskProcessName(Console& console, bool hot, std::optional<std::string_view> lead) {
  return AskText(console,
                 hot ? "Please enter a process name (up to 53 characters) for the hot side."
                     : "Please enter a process name (up to 53 characters) for the cold side.",
                 53, lead);
}

std::vector<Text<76>> AskHeadingLines(Console& console, std::span<const std::string_view> intro,
                                      std::int64_t max_length, int max_lines) {
  console.blank_line();
  for (std::string_view line : intro) console.message({line});
  console.blank_line();
  std::vector<Text<76>> lines;
  for (int number = 1; number <= max_lines; ++number) {
    const Text<76> line = AskText(console, std::to_string(number), max_length, std::nullopt);
    // The blank line ends the heading and is not kept.
    if (line.blank()) break;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace curvex

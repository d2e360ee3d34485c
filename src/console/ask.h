// The one way every question is asked: ask shows the prompt, reads one line and
// applies the conventions of the dialogue (EXIT/QUIT, "?" for help, the length
// of the answer) before the caller sees the answer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "text/text.h"

namespace curvex {

// What ask got from the user.
enum class AskResult {
  kAnswerGiven,
  kExitTyped,  // EXIT or QUIT in the first four characters
  kHelpShown,  // "?" first: help shown, the answer is blank
};
using enum AskResult;

// Asks the prompt (cut to 80 characters) allowing max_length characters and
// puts the line, as typed, into the answer field (cut or blank-padded to its width).
AskResult ask(Console& console, std::string_view prompt, std::int64_t max_length,
              std::span<char> answer);
template <std::size_t N>
AskResult ask(Console& console, std::string_view prompt, std::int64_t max_length, Text<N>& answer) {
  return ask(console, prompt, max_length, answer.span());
}

// A yes/no question (3 characters allowed), asked after a blank line until the
// first letter of the upper-cased answer is Y or N, or EXIT/QUIT is typed.
enum class YesNo { kYes, kNo, kExit };
YesNo ask_yes_no(Console& console, std::string_view prompt);

// Writes " HIT RETURN TO CONTINUE " with the cursor left on the line and reads
// one line into the field; no convention of ask applies.
void wait_for_return(Console& console, Text<76>& field);

// The three help pages, their pauses and the 23 blank lines that follow.
void show_help(Console& console);

}  // namespace curvex

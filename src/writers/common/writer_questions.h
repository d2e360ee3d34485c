// The questions the writers ask while they write a curve: free text asked again
// after the help page, the process name of a side and the optional heading
// lines of a new file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "text/text.h"

namespace curvex {

// Asks until the answer is not the help page; EXIT and QUIT are plain text
// here. `lead`, when given, is written as a message before every asking (" "
// gives the blank line).
Text<76> AskText(Console& console, std::string_view prompt, std::int64_t max_length,
                 std::optional<std::string_view> lead);

// "Please enter a process name (up to 53 characters) for the hot side." (or
// the cold side), asked as AskText does.
Text<76> AskProcessName(Console& console, bool hot, std::optional<std::string_view> lead);

// The optional heading of a new file: a blank line, the introduction lines, a
// blank line, then lines numbered from 1 of up to max_length characters each,
// until a blank one or max_lines of them. The lines given, in order.
std::vector<Text<76>> AskHeadingLines(Console& console, std::span<const std::string_view> intro,
                                      std::int64_t max_length, int max_lines);

}  // namespace curvex

// A plain JSON syntax check that finds the first fault of a text and says what
// it is. The summary reader runs it only once it knows that a file is not JSON,
// to name the place and the fault in words a producer can act on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/summary_source.h"
#include "toolkit/text_position.h"

namespace curvex::toolkit {

struct SyntaxFault {
  std::uint64_t offset = 0;  // byte of the fault; the text's size when it ends too early
  std::string message;
};

// Objects and arrays nested deeper than this are refused (within the JSON
// reader's own limit of 1024).
inline constexpr std::size_t kMaxJsonDepth = 1000;

// The first fault of `text` as one JSON document, or nothing when it is JSON.
std::optional<SyntaxFault> FindSyntaxFault(std::string_view text);
// The same for the bytes of `source` from byte `start`, read a window at a
// time; offsets count from `start`.
std::optional<SyntaxFault> FindSyntaxFault(const SummarySource& source, std::uint64_t start);

// Whether a byte is one of JSON's four blanks (also false for -1, the end).
constexpr bool IsJsonSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether a token is a number of the JSON grammar (-?int frac? exp?).
bool IsJsonNumber(std::string_view token);

}  // namespace curvex::toolkit

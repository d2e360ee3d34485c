/*
 * Turns a byte offset into a line and column by counting from the start of the text, past a
 * leading byte order mark.
 */
#include "toolkit/text_position.h"

#include <algorithm>

namespace curvex::toolkit {

void PositionCounter::count(std::string_view part) {
  for (char ch : part) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      ++position_.line;
      position_.column = 1;
    } else if ((c & 0xC0) != 0x80) {
      // Continuation bytes (10xxxxxx) are passed over: "é" is two bytes and one column.
      ++position_.column;
    }
  }
}

TextPosition PositionOf(std::string_view text, std::uint64_t offset) {
  const std::size_t end = offset < text.size() ? static_cast<std::size_t>(offset) : text.size();
  const bool mark = text.substr(0, 3) == "\xEF\xBB\xBF";
  const std::size_t start = mark ? std::min<std::size_t>(3, end) : 0;
  PositionCounter counter;
  counter.count(text.substr(start, end - start));
  return counter.position();
}

}  // namespace curvex::toolkit

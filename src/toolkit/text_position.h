// Lines and columns of bytes in a text, as problems are reported: lines end at
// line feeds, columns count characters (a UTF-8 sequence is one character, a
// tab one column). One counter serves every place that names a position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace curvex::toolkit {

// The 1-based line and column of a byte.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// Counts forward through a text given in consecutive parts: the position of
// the byte after the last one counted.
class PositionCounter {
 public:
  // Counts the bytes of `part`, which follow those counted so far.
  void count(std::string_view part);
  const TextPosition& position() const { return position_; }

 private:
  TextPosition position_;
};

// The position of byte `offset` of `text` (of its end when beyond). A byte
// order mark at the start is not a column.
TextPosition PositionOf(std::string_view text, std::uint64_t offset);

}  // namespace curvex::toolkit

// The outline of a JSON object: where each of its members' values lies, and
// for one member that is an array, where each of its elements lies. The
// summary reader hands the JSON reader one piece of a file at a time, so that
// the reader's index of a piece, not of the whole file, sits beside the file's
// bytes in memory. The outline is found by a quick scan that follows strings
// and brackets only; what lies inside the pieces is left to the reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace curvex::toolkit {

struct JsonRange {
  std::uint64_t begin = 0;  // first byte of the value
  std::uint64_t end = 0;    // one past its last byte
};

struct JsonOutline {
  std::uint64_t open = 0;  // the object's "{"
  struct Member {
    std::string_view key;  // as written, without its quotes (it holds no escapes)
    JsonRange value;
    bool split = false;               // the member named to be split, and an array
    std::vector<JsonRange> elements;  // its elements, when split
  };
  std::vector<Member> members;
};

// The outline of `text` when it is one object whose member names need no
// unescaping; the values of the members named `split_member` that are arrays
// are split into their elements. Nothing when the text is not of that shape at
// these levels (the reader then reads it whole and names the fault).
std::optional<JsonOutline> OutlineObject(std::string_view text, std::string_view split_member);

}  // namespace curvex::toolkit

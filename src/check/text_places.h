// Where the texts of a valid summary file stand: the block ids and models, the
// curve kinds and columns and the profile names, phases and bases, found by a
// walk through the file's JSON. The reader's index keeps the place of value
// arrays only; the texts are looked for when a warning needs one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace curvex::check {

// A text member: the block, curve and profile it belongs to (-1 where it does
// not belong to one; positions count the entries of each array from 0) and
// its member name ("id", "kind", "phase", ...).
struct TextAddress {
  std::ptrdiff_t block = -1;
  std::ptrdiff_t curve = -1;
  std::ptrdiff_t profile = -1;
  std::string member;
  auto operator<=>(const TextAddress&) const = default;
};

// Byte offsets of the opening quote of each text member of blocks, curves and
// profiles in `json`, a whole valid summary file.
std::map<TextAddress, std::uint64_t> FindTextPlaces(std::string_view json);

}  // namespace curvex::check

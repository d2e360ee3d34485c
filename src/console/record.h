// The record writer: every console table and interface file record is written
// from a layout in this notation, read left to right:
//
//   "literal"   its characters exactly        A      a text at its full width
//   Aw          a text in w columns           Iw     an integer, right-aligned
//   Fw.d Ew.d Gw.d   real number fields       nX     n blanks
//   k( ... )    the group k times             $      at the end: no line end
//
// A layout given fewer values than it has value fields stops at the first value
// field left without a value (literals before it are written). A layout given
// more values than value fields ends the record and repeats from the last group
// opened (from the start when there is none) for the remaining values.
// A numeric field whose characters exceed its width is filled with asterisks.
//
// The finer points:
// - "The last group opened" is the rightmost group at the top level of the
//   layout; reversion starts at it, its repeat count included, and goes on to
//   the end of the layout (fields after the group included).
// - Values and fields of another kind: an integer in F, E or G is written from
//   its exact decimal digits (as if it were a real of that value); a real in Iw
//   is rounded to the nearest integer, halfway away from zero; a number in A or
//   Aw is written as its text (the integer's digits, the real's shortest
//   decimal form, e.g. 373.15 or 1e+35); a text in a numeric field fills the
//   field with asterisks.
// - Number fields round the value's shortest decimal form, halfway away from
//   zero; a negative value that rounds to zero in its field (and -0.0) is
//   written without a minus sign. Exponent letter E. See number_fields.h.
// - A layout is malformed when it does not follow the notation (also: a
//   width of 0, Ew.0 or Gw.0, a count of 0, a "$" that is not last, a number
//   above 9999, groups nested deeper than 32, a single pass wider than a
//   million characters), and when it is given values it can never take (no
//   value field at all, or none from the reversion point on).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/text.h"

namespace curvex {

// One value handed to a layout: an integer, a real or a text.
struct Value {
  enum class Kind { Integer, Real, Text };
  Kind kind;
  std::int64_t integer = 0;
  double real = 0.0;
  std::string_view text;

  Value(int v) : kind(Kind::Integer), integer(v) {}           // NOLINT
  Value(long v) : kind(Kind::Integer), integer(v) {}          // NOLINT
  Value(long long v) : kind(Kind::Integer), integer(v) {}     // NOLINT
  Value(double v) : kind(Kind::Real), real(v) {}              // NOLINT
  Value(std::string_view v) : kind(Kind::Text), text(v) {}    // NOLINT
  Value(const char* v) : kind(Kind::Text), text(v) {}         // NOLINT
  Value(const std::string& v) : kind(Kind::Text), text(v) {}  // NOLINT
  template <std::size_t N>
  Value(const Text<N>& v) : kind(Kind::Text), text(v.view()) {}  // NOLINT: full width
};

// The records a layout makes from the values. Every record ends in '\n', except
// the last one when the layout ends in $. A malformed layout never crashes: it
// renders as one record that names it ("*** bad layout: ...").
std::string render_layout(std::string_view layout, std::span<const Value> values);
// The same records added to the end of `out`.
void render_layout(std::string& out, std::string_view layout, std::span<const Value> values);
inline std::string render_layout(std::string_view layout,
                                 std::initializer_list<Value> values = {}) {
  return render_layout(layout, std::span<const Value>(values.begin(), values.size()));
}
inline void render_layout(std::string& out, std::string_view layout,
                          std::initializer_list<Value> values) {
  render_layout(out, layout, std::span<const Value>(values.begin(), values.size()));
}

// A free-form message record: one blank, then the items with nothing between
// them, and a line end. A text item is written as it stands (callers pass texts
// cut to their length where no trailing blanks belong); an integer item is
// right-aligned in a field of kMessageIntegerWidth columns (wider when its
// digits need it), so that blanks separate it from a text before it; a real
// item is written as G15.7.
inline constexpr int kMessageIntegerWidth = 12;
std::string render_message(std::span<const Value> items);
inline std::string render_message(std::initializer_list<Value> items) {
  return render_message(std::span<const Value>(items.begin(), items.size()));
}

// One value in a one-field layout such as "G12.5", "F10.5", "I3" or "A12",
// without a line end (used by writers that build number texts themselves).
std::string format_field(std::string_view descriptor, const Value& value);

// Reads an integer with Iw from the first w characters of a text: blanks are
// ignored, an optional sign and digits make the value, a field of blanks gives 0.
// Any other character (or a value beyond 64 bits) makes the read fail: nullopt.
std::optional<std::int64_t> read_integer(std::string_view text, int w);

}  // namespace curvex

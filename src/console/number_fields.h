// Number fields of the record layouts: Iw, Fw.d, Ew.d and Gw.d.
//
// A real is rounded from its shortest decimal form (the digits std::to_chars
// gives without a precision), never from its exact binary value, and a value
// halfway between two outputs rounds away from zero: G10.4 of 373.15 is
// " 373.2    ", although the double nearest 373.15 lies just below it.
//
// Every function returns exactly w characters (nothing for w < 1). A result
// that needs more than w characters is w asterisks. A negative value that
// rounds to zero in the field (-0.0001 in F6.3, or -0.0 itself) is written
// without a minus sign: " 0.000". Not-a-number is "NaN" and an infinity
// "Infinity" or "Inf" (with "-" when negative), right-aligned, whichever fits.
#pragma once

#include <cstdint>
#include <string>

namespace curvex {

// Iw: the decimal digits, with "-" before them when negative, right-aligned.
std::string format_integer(std::int64_t v, int w);

// Fw.d: optional "-", integer digits, ".", d digits, right-aligned. A magnitude
// below 1 gets a zero before the point only when the field has room for it
// (F5.3 of -0.5 is "-.500").
std::string format_fixed(double v, int w, int d);

// Ew.d: optional "-", "0.", the d most significant digits, then the exponent
// part "E+dd"; an exponent of three digits takes the letter's place ("+123").
// The zero before the point is dropped when the field would overflow.
std::string format_exponential(double v, int w, int d);

// Gw.d: F(w-4).(d-k) and four blanks when the value, rounded to d significant
// digits, lies in [0.1, 10^d) (k digits before the point), F(w-4).(d-1) and
// four blanks for zero, Ew.d otherwise.
std::string format_general(double v, int w, int d);
// The same, always by way of the value's shortest decimal form: what the
// quicker way format_general takes for most values must agree with.
std::string format_general_by_shortest_form(double v, int w, int d);

// The same fields for an integer, whose decimal digits are taken exactly (no
// passage through a double, so every 64-bit value keeps all its digits).
std::string format_fixed(std::int64_t v, int w, int d);
std::string format_exponential(std::int64_t v, int w, int d);
std::string format_general(std::int64_t v, int w, int d);

// Iw of a real: the value rounded to the nearest integer (halfway away from
// zero) from its shortest decimal form; one that needs more than w characters,
// and NaN or an infinity that does not fit, gives asterisks.
std::string format_integer(double v, int w);

}  // namespace curvex

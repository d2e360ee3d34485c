#include "console/number_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace curvex {
namespace {

// The digits of a number, held in place: a record's fields format numbers by
// the thousand, and the 16 or 17 digits of most doubles are more than a
// short string holds without an allocation.
class DigitString {
 public:
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  char back() const { return digits_[size_ - 1]; }
  void pop_back() { --size_; }
  void push_back(char ch) { digits_[size_++] = ch; }
  void push_front(char ch) {
    std::memmove(digits_.data() + 1, digits_.data(), size_);
    digits_[0] = ch;
    ++size_;
  }
  void shorten(std::size_t n) { size_ = static_cast<std::uint8_t>(n); }
  // Appends the decimal digits of n.
  void append(std::uint64_t n) {
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, n).ptr;
    for (const char* p = text; p < end; ++p) push_back(*p);
  }
  char& operator[](std::size_t i) { return digits_[i]; }
  char operator[](std::size_t i) const { return digits_[i]; }
  const char* begin() const { return digits_.data(); }
  const char* end() const { return digits_.data() + size_; }

 private:
  // A double's shortest form has at most 17 digits, a 64-bit integer 19.
  std::array<char, 24> digits_{};
  std::uint8_t size_ = 0;
};

// A finite value as sign, digits and exponent: 0.d1d2d3... times ten to the
// exponent. The digits have no leading zero; zero has none at all.
struct Decimal {
  bool negative = false;
  DigitString digits;
  int exponent = 0;

  static Decimal Zero(bool negative) {
    Decimal d;
    d.negative = negative;
    return d;
  }

  bool zero() const {
    for (char ch : digits)
      if (ch != '0') return false;
    return true;
  }
  // The digit at index i, zeros before and after the stored ones.
  char at(long i) const {
    return i >= 0 && i < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                          : '0';
  }
};

// The shortest decimal form that reads back as the same double (v finite).
Decimal decimal_of(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0.0) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));  // d[.ddd]e±xx
  std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits.push_back(s[i]);
  int exp10 = 0;
  std::string_view ex = s.substr(e + 1);
  if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), exp10);
  d.exponent = exp10 + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

Decimal decimal_of(std::int64_t v) {
  Decimal d;
  d.negative = v < 0;
  if (v == 0) return d;
  std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  d.digits.append(mag);
  d.exponent = static_cast<int>(d.digits.size());
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero; the
// decimal digits beyond are exact, so a 5 followed by nothing is a true tie.
Decimal round_at(Decimal d, long keep) {
  if (d.digits.empty()) return d;
  if (keep < 0) return Decimal::Zero(d.negative);
  if (static_cast<long>(d.digits.size()) <= keep) return d;
  bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.shorten(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {  // 999 -> 1000: one more digit before the point
      d.digits.push_front('1');
      d.digits.pop_back();
      if (keep == 0) d.digits.push_back('1');
      ++d.exponent;
    }
  }
  if (d.zero()) return Decimal::Zero(d.negative);
  return d;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

std::string right_aligned(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// NaN and the infinities, as the text that fits; false for a finite value.
bool special(double v, int w, std::string& out) {
  if (std::isnan(v)) {
    out = right_aligned("NaN", w);
    return true;
  }
  if (std::isinf(v)) {
    bool neg = v < 0;
    std::string longer = neg ? "-Infinity" : "Infinity";
    std::string shorter = neg ? "-Inf" : "Inf";
    out =
        static_cast<int>(longer.size()) <= w ? right_aligned(longer, w) : right_aligned(shorter, w);
    return true;
  }
  return false;
}

std::string fixed(const Decimal& value, int w, int d) {
  if (w < 1) return "";
  if (d < 0) return stars(w);
  Decimal r = round_at(value, static_cast<long>(value.exponent) + d);
  bool negative = r.negative && !r.zero();
  std::string body;
  for (long i = 0; i < r.exponent; ++i) body.push_back(r.at(i));
  bool integer_digits = !body.empty();
  if (body.size() > static_cast<std::size_t>(w)) return stars(w);
  body.push_back('.');
  for (long i = 0; i < d; ++i) body.push_back(r.at(r.exponent + i));
  if (negative) body.insert(body.begin(), '-');
  if (!integer_digits) {
    // A zero before the point when there is room for it; a field that would
    // hold no digit at all (F1.0 of 0.4) is not a number and overflows.
    std::size_t at = negative ? 1 : 0;
    if (static_cast<int>(body.size()) < w || d == 0) body.insert(at, "0");
  }
  return right_aligned(body, w);
}

std::string exponential(const Decimal& value, int w, int d) {
  if (w < 1) return "";
  if (d < 1) return stars(w);
  Decimal r = round_at(value, d);
  bool negative = r.negative && !r.zero();
  int e = r.zero() ? 0 : r.exponent;
  std::string exp_part;
  int mag = std::abs(e);
  char sign = e < 0 ? '-' : '+';
  if (mag <= 99) {
    exp_part = {'E', sign, static_cast<char>('0' + mag / 10), static_cast<char>('0' + mag % 10)};
  } else if (mag <= 999) {
    exp_part = {sign, static_cast<char>('0' + mag / 100), static_cast<char>('0' + mag / 10 % 10),
                static_cast<char>('0' + mag % 10)};
  } else {
    return stars(w);
  }
  std::string mantissa = ".";
  for (long i = 0; i < d; ++i) mantissa.push_back(r.at(i));
  std::string s = (negative ? "-" : "") + std::string("0") + mantissa + exp_part;
  if (static_cast<int>(s.size()) > w) s = (negative ? "-" : "") + mantissa + exp_part;
  return right_aligned(s, w);
}

// The first d (at most 9) significant digits of a finite, nonzero v, as a
// number of d digits times ten to the exponent less d, rounded from its
// shortest decimal form, taken from one product of doubles where
// that tells them beyond doubt: the product is within 2^-53 of its exact
// value, and the shortest form within as much of v, so that unless the digits
// that follow lie near one half (a tie, or too near one to tell), the
// rounding of all three is the same. False where it cannot tell, and for
// magnitudes whose power of ten is not an exact double.
bool RoundedQuickly(double v, int d, std::uint64_t& rounded, int& rounded_exponent) {
  constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double a = std::fabs(v);
  if (d < 1 || d > 9 || !(a >= 1e-250 && a <= 1e250)) return false;
  int exponent = static_cast<int>(std::floor(std::log10(a))) + 1;  // a < 10^exponent
  const int scale = d - exponent;
  if (scale > 22 || scale < -22) return false;
  const double scaled = scale >= 0 ? a * kPowersOfTen[scale] : a / kPowersOfTen[-scale];
  // The guess of the exponent is off by one near a power of ten.
  if (scaled < kPowersOfTen[d - 1] || scaled >= kPowersOfTen[d]) return false;
  const double whole = std::floor(scaled);
  const double rest = scaled - whole;
  if (std::fabs(rest - 0.5) < 1e-6) return false;
  auto digits = static_cast<std::uint64_t>(whole) + (rest > 0.5 ? 1 : 0);
  if (digits == static_cast<std::uint64_t>(kPowersOfTen[d])) {  // 99999.7 -> 0.10000 x 10^(e+1)
    digits /= 10;
    ++exponent;
  }
  rounded = digits;
  rounded_exponent = exponent;
  return true;
}

// general() of a nonzero value of exactly d digits (1 to 9, the first not a
// zero) times ten to the exponent less d, as RoundedQuickly gives it: the same
// field, written in place, for the thousands of fields a writer fills.
std::string GeneralOfDigits(bool negative, std::uint64_t digits, int exponent, int w, int d) {
  char digit[9];
  for (int i = d - 1; i >= 0; --i) {
    digit[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  char text[32];  // the field without its padding
  int n = 0;
  int width = w;  // of the part before the four blanks of a fixed form
  if (exponent >= 0 && exponent <= d) {
    width = w - 4;
    const int sign = negative ? 1 : 0;
    // A zero before the point of 0.ddd where there is room for it.
    const bool zero_before = exponent == 0 && sign + 1 + d < width;
    if (w <= 4 || sign + 1 + d > width) return stars(w);
    if (negative) text[n++] = '-';
    if (zero_before) text[n++] = '0';
    for (int i = 0; i < exponent; ++i) text[n++] = digit[i];
    text[n++] = '.';
    for (int i = exponent; i < d; ++i) text[n++] = digit[i];
  } else {
    const int magnitude = std::abs(exponent);
    if (magnitude > 999) return stars(w);
    const int sign = negative ? 1 : 0;
    // -0.ddddE+ee, or without its zero where it does not fit.
    const bool zero_before = sign + 2 + d + 4 <= w;
    if (!zero_before && sign + 1 + d + 4 > w) return stars(w);
    if (negative) text[n++] = '-';
    if (zero_before) text[n++] = '0';
    text[n++] = '.';
    for (int i = 0; i < d; ++i) text[n++] = digit[i];
    if (magnitude <= 99) text[n++] = 'E';
    text[n++] = exponent < 0 ? '-' : '+';
    if (magnitude > 99) text[n++] = static_cast<char>('0' + magnitude / 100);
    text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
    text[n++] = static_cast<char>('0' + magnitude % 10);
  }
  std::string field(static_cast<std::size_t>(width - n), ' ');
  field.append(text, static_cast<std::size_t>(n));
  if (width != w) field.append("    ");
  return field;
}

std::string general(const Decimal& value, int w, int d) {
  if (w < 1) return "";
  if (d < 1) return stars(w);
  Decimal r = round_at(value, d);
  std::string f;
  if (r.zero()) {
    f = fixed(r, w - 4, d - 1);
  } else if (r.exponent >= 0 && r.exponent <= d) {
    f = fixed(r, w - 4, d - r.exponent);
  } else {
    return exponential(value, w, d);
  }
  if (w <= 4 || f.find('*') != std::string::npos) return stars(w);
  return f + "    ";
}

}  // namespace

std::string format_integer(std::int64_t v, int w) {
  if (w < 1) return "";
  return right_aligned(std::to_string(v), w);
}

std::string format_integer(double v, int w) {
  if (w < 1) return "";
  std::string s;
  if (special(v, w, s)) return s;
  Decimal value = decimal_of(v);
  Decimal r = round_at(value, value.exponent);
  std::string digits;
  for (long i = 0; i < r.exponent; ++i) digits.push_back(r.at(i));
  if (digits.empty()) digits = "0";
  if (r.negative && !r.zero()) digits.insert(digits.begin(), '-');
  return right_aligned(digits, w);
}

std::string format_fixed(double v, int w, int d) {
  std::string s;
  if (w < 1) return s;
  if (special(v, w, s)) return s;
  return fixed(decimal_of(v), w, d);
}
std::string format_exponential(double v, int w, int d) {
  std::string s;
  if (w < 1) return s;
  if (special(v, w, s)) return s;
  return exponential(decimal_of(v), w, d);
}
std::string format_general(double v, int w, int d) {
  std::string s;
  if (w < 1) return s;
  if (special(v, w, s)) return s;
  // The field depends only on the value rounded to d digits.
  std::uint64_t digits = 0;
  int exponent = 0;
  if (v != 0 && RoundedQuickly(v, d, digits, exponent))
    return GeneralOfDigits(std::signbit(v), digits, exponent, w, d);
  return general(decimal_of(v), w, d);
}

std::string format_general_by_shortest_form(double v, int w, int d) {
  std::string s;
  if (w < 1) return s;
  if (special(v, w, s)) return s;
  return general(decimal_of(v), w, d);
}

std::string format_fixed(std::int64_t v, int w, int d) { return fixed(decimal_of(v), w, d); }
std::string format_exponential(std::int64_t v, int w, int d) {
  return exponential(decimal_of(v), w, d);
}
std::string format_general(std::int64_t v, int w, int d) { return general(decimal_of(v), w, d); }

}  // namespace curvex

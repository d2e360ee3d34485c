/*
 * Converts between numbers and text for the warnings: ReadValueArray turns the bytes of one JSON
 * array into values with their file offsets, and Number writes a value into a message. Both work
 * on plain characters through the charconv functions, so the locale has no influence.
 */
#include "check/value_array.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace curvex::check {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// The limit is one-sided: 1e35 is missing, -1e35 is not.
bool IsMissing(double v) { return std::isnan(v) || v > kMissingAbove; }

std::string Number(double v) {
  char buf[64];
  const double a = std::fabs(v);
  const auto format =
      a == 0 || (a >= 1e-3 && a < 1e12) ? std::chars_format::fixed : std::chars_format::scientific;
  const auto res = std::to_chars(buf, buf + sizeof buf, v, format);
  std::string out(buf, res.ptr);
  // 2e-4 rather than 2e-04, 1e35 rather than 1e+35.
  if (const auto e = out.find('e'); e != std::string::npos) {
    // For "2e-04" this moves past the sign and erases the 0; the last digit of the exponent always
    // stays.
    std::size_t digits = e + 1;
    if (out[digits] == '+') out.erase(digits, 1);
    if (out[digits] == '-') ++digits;
    while (digits + 1 < out.size() && out[digits] == '0') out.erase(digits, 1);
  }
  return out;
}

ValueArray ReadValueArray(std::string_view text, std::uint64_t origin) {
  ValueArray out;
  // From its "[" or from its first value: either way the elements follow.
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && IsBlank(text[i])) ++i;
  if (i < n && text[i] == '[') ++i;
  while (i < n) {
    while (i < n && (IsBlank(text[i]) || text[i] == ',')) ++i;
    if (i >= n || text[i] == ']') break;
    const std::size_t start = i;
    while (i < n && !IsBlank(text[i]) && text[i] != ',' && text[i] != ']') ++i;
    const std::string_view item = text.substr(start, i - start);
    double v = std::numeric_limits<double>::quiet_NaN();
    if (item != "null") {
      double parsed = 0;
      const auto res = std::from_chars(item.data(), item.data() + item.size(), parsed);
      // The number must fill the whole item; otherwise the value stays NaN.
      if (res.ec == std::errc() && res.ptr == item.data() + item.size()) v = parsed;
    }
    // Values and offsets grow together, so an index is good for both, missing elements included.
    out.values.push_back(IsMissing(v) ? std::numeric_limits<double>::quiet_NaN() : v);
    out.offsets.push_back(origin + start);
  }
  return out;
}

}  // namespace curvex::check

// Fuzz target: the record writer and the number fields.
//
// An input is text, one item a line:
//   line 1        a layout in the record notation ("E12.5, 2X, A4", $ ...)
//   i<digits>     an integer value          r<number>   a real value (strtod: 1e300, nan,
//   0x1p-1074) t<text>       a text value              w<w>.<d>    width and digits for the direct
//   field calls
// The layout is rendered with the values, every value is also put through the
// number fields directly, and every text through the integer reader. Beyond
// crashes and sanitizer reports the target checks what the callers rely on: a
// number field is exactly w characters, either asterisks or a number that lies
// within half a unit of its last digit of the value's shortest decimal form,
// and the integer reader agrees with a plain reading of the same field.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_fields.h"
#include "console/record.h"

namespace {

using curvex::Value;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "record_fuzz: %s\n", what.c_str());
  std::abort();
}

void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

bool all_stars(std::string_view s) { return s.find_first_not_of('*') == std::string_view::npos; }

// A number field's characters read as "[-]digits.digits[E±dd|±ddd]" with
// leading blanks (and, for G, four trailing ones): its value and the weight of
// its last digit. nullopt when the characters are not such a number.
struct FieldNumber {
  long double value;
  long double last_digit;  // 10^(exponent - digits after the point)
};

std::optional<FieldNumber> read_field(std::string_view s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  std::string_view t = s.substr(i);
  std::string mantissa;
  std::size_t p = 0;
  if (p < t.size() && t[p] == '-') mantissa += t[p++];
  while (p < t.size() && t[p] >= '0' && t[p] <= '9') mantissa += t[p++];
  if (p >= t.size() || t[p] != '.') return std::nullopt;
  mantissa += t[p++];
  long decimals = 0;
  while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
    mantissa += t[p++];
    ++decimals;
  }
  if (mantissa == "." || mantissa == "-.") return std::nullopt;
  int exponent = 0;
  if (p < t.size() && (t[p] == 'E' || t[p] == '+' || t[p] == '-')) {
    std::size_t q = p + (t[p] == 'E' ? 1 : 0);
    if (q >= t.size() || (t[q] != '+' && t[q] != '-')) return std::nullopt;
    bool negative = t[q] == '-';
    std::string_view digits = t.substr(q + 1);
    std::size_t n = digits.find_first_not_of("0123456789");
    std::string_view ds = digits.substr(0, n);
    bool letter = t[p] == 'E';
    if (!(letter ? ds.size() == 2 : ds.size() == 3)) return std::nullopt;
    std::from_chars(ds.data(), ds.data() + ds.size(), exponent);
    if (negative) exponent = -exponent;
    p = q + 1 + ds.size();
  }
  if (t.substr(p).find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
  long double m = std::strtold(mantissa.c_str(), nullptr);
  FieldNumber r;
  r.value = m * std::pow(10.0L, exponent);
  r.last_digit = std::pow(10.0L, static_cast<long double>(exponent) - decimals);
  return r;
}

// The field is w characters, asterisks or a number within half a unit of its
// last digit of v (with room for the binary value's own rounding).
void check_field(const std::string& out, long double v, int w, const std::string& what) {
  if (w < 1) {
    check(out.empty(), what + ": a field of width < 1 is not empty: [" + out + "]");
    return;
  }
  check(static_cast<int>(out.size()) == w, what + ": " + std::to_string(out.size()) +
                                               " characters instead of " + std::to_string(w) +
                                               ": [" + out + "]");
  if (all_stars(out)) return;
  if (std::isnan(v) || std::isinf(v)) return;
  std::optional<FieldNumber> n = read_field(out);
  check(n.has_value(), what + ": not a number field: [" + out + "]");
  long double tolerance = 0.5L * n->last_digit * (1 + 1e-12L) + 4 * std::fabs(v) * 1.2e-16L;
  long double error = std::fabs(n->value - v);
  // The shortest decimal form stands for the double; compare in relative
  // terms where the field shows more digits than a double holds.
  if (error > tolerance && error > std::fabs(v) * 1e-15L)
    fail(what + ": [" + out + "] is not within half a unit of its last digit of the value");
}

void check_integer_field(const std::string& out, long double v, int w, const std::string& what) {
  if (w < 1) {
    check(out.empty(), what + ": a field of width < 1 is not empty");
    return;
  }
  check(static_cast<int>(out.size()) == w, what + ": wrong width: [" + out + "]");
  if (all_stars(out) || std::isnan(v) || std::isinf(v)) return;
  std::string_view t(out);
  t.remove_prefix(t.find_first_not_of(' '));
  std::string digits(t);
  check(digits.find_first_not_of("-0123456789") == std::string::npos,
        what + ": not an integer: [" + out + "]");
  long double n = std::strtold(digits.c_str(), nullptr);
  long double error = std::fabs(n - v);
  if (error > 0.5L + 1e-9L && error > std::fabs(v) * 1e-15L)
    fail(what + ": [" + out + "] is not the nearest integer");
}

// The value a field stands for is the double's shortest decimal form (for a
// subnormal such as 1e-322 that is far from the binary value in relative terms).
long double shortest_value(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
  *res.ptr = '\0';
  return std::strtold(buf, nullptr);
}

void fields_of_real(double v, int w, int d) {
  const std::string at = "(" + std::to_string(w) + "." + std::to_string(d) + ")";
  const long double sv = shortest_value(v);
  check_integer_field(curvex::format_integer(v, w), sv, w, "I of a real " + at);
  check_field(curvex::format_fixed(v, w, d), sv, w, "F " + at);
  if (d >= 1) {
    check_field(curvex::format_exponential(v, w, d), sv, w, "E " + at);
    check_field(curvex::format_general(v, w, d), sv, w, "G " + at);
  }
}

void fields_of_integer(std::int64_t v, int w, int d) {
  const std::string at = "(" + std::to_string(w) + "." + std::to_string(d) + ")";
  const long double lv = static_cast<long double>(v);
  check_integer_field(curvex::format_integer(v, w), lv, w, "I " + at);
  check_field(curvex::format_fixed(v, w, d), lv, w, "F of an integer " + at);
  if (d >= 1) {
    check_field(curvex::format_exponential(v, w, d), lv, w, "E of an integer " + at);
    check_field(curvex::format_general(v, w, d), lv, w, "G of an integer " + at);
  }
}

// A plain reading of an Iw field: blanks dropped, then [sign]digits.
std::optional<std::int64_t> plain_integer(std::string_view text, int w) {
  std::string s;
  for (char c : text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(w))))
    if (c != ' ') s += c;
  if (s.empty()) return 0;
  std::string_view body(s);
  if (body[0] == '+') {
    body.remove_prefix(1);
    if (body.empty() || body[0] == '-' || body[0] == '+') return std::nullopt;
  }
  std::int64_t value = 0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), value);
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return std::nullopt;
  if (body[0] == '-' && body.size() == 1) return std::nullopt;
  return value;
}

int clamp(long v, int lo, int hi) {
  return static_cast<int>(std::min<long>(std::max<long>(v, lo), hi));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;  // layouts and values of the program are short
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t eol = input.find('\n');
  std::string_view layout = input.substr(0, eol);
  std::string_view rest = eol == std::string_view::npos ? "" : input.substr(eol + 1);

  std::vector<std::string> texts;  // owns the characters the text values point at
  std::vector<Value> values;
  int w = 12, d = 5;
  texts.reserve(rest.size() + 1);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    if (line.empty()) continue;
    const std::string body = line.substr(1);
    switch (line[0]) {
      case 'i': {
        std::int64_t v = 0;
        std::from_chars(body.data(), body.data() + body.size(), v);
        values.emplace_back(static_cast<long long>(v));
        fields_of_integer(v, w, d);
        break;
      }
      case 'r': {
        double v = std::strtod(body.c_str(), nullptr);
        values.emplace_back(v);
        fields_of_real(v, w, d);
        break;
      }
      case 't': {
        texts.push_back(body);
        values.emplace_back(std::string_view(texts.back()));
        for (int width : {w, 2, 80}) {
          if (width < 0) continue;
          std::optional<std::int64_t> got = curvex::read_integer(body, width);
          std::optional<std::int64_t> want = plain_integer(body, width);
          check(got == want, "read_integer(\"" + body + "\", " + std::to_string(width) +
                                 ") disagrees with a plain reading");
        }
        break;
      }
      case 'w': {
        long a = 0, b = 0;
        const char* s = body.c_str();
        char* after = nullptr;
        a = std::strtol(s, &after, 10);
        if (*after == '.') b = std::strtol(after + 1, nullptr, 10);
        // The program's fields are at most a few dozen columns wide; keep
        // room beyond that without asking for absurd amounts of memory.
        w = clamp(a, -2, 400);
        d = clamp(b, -2, 400);
        break;
      }
      default:
        break;
    }
  }

  const std::string once = curvex::render_layout(layout, values);
  const std::string again = curvex::render_layout(layout, values);
  check(once == again, "a layout renders differently the second time (layout cache)");
  const bool dollar = !layout.empty() && layout.find_last_not_of(" \t") != std::string_view::npos &&
                      layout[layout.find_last_not_of(" \t")] == '$';
  if (!dollar) check(!once.empty() && once.back() == '\n', "a record without its line end");

  const std::string message = curvex::render_message(values);
  check(message.size() >= 2 && message.front() == ' ' && message.back() == '\n',
        "a free-form message that does not start with a blank and end its line");
  // One value in the layout taken as a one-field descriptor, as writers use it.
  if (!values.empty()) (void)curvex::format_field(layout, values.front());
  return 0;
}

// Compares the number fields with gfortran's own edit descriptors, which are
// the reference for Iw, Fw.d, Ew.d and Gw.d. The Fortran program in
// tests/gfortran/ is compiled and run at test time on generated cases.
//
// The two may differ only in two ways, and every difference must be one of them:
// - a tie: the value's shortest decimal form ends in a 5 exactly at the rounding
//   position. We round that decimal form half away from zero; gfortran rounds
//   the exact binary value, which lies a little below or above the tie (or, for
//   an exactly representable tie such as 0.125, rounds it to even). gfortran's
//   field must then be the field of the value with that last 5 dropped.
// - a negative value that rounds to zero (and -0.0): we write no minus sign,
//   gfortran does; apart from the sign (and the zero before the point that the
//   sign may push out) the fields must agree.
#include <gtest/gtest.h>

#include <unistd.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "console/number_fields.h"
#include "tests/support/scratch.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

struct Descriptor {
  char letter;
  int w, d;
};

// The fields the console tables and the interface files use, and a few
// narrower ones that overflow or lose the zero before the point.
constexpr Descriptor kRealDescriptors[] = {
    {'F', 5, 3},  {'F', 4, 3},  {'F', 6, 3},  {'F', 8, 3},  {'F', 10, 5}, {'F', 6, 1},
    {'F', 3, 0},  {'F', 12, 0}, {'F', 12, 1}, {'F', 12, 2}, {'F', 12, 3}, {'F', 12, 4},
    {'F', 12, 5}, {'F', 12, 6}, {'F', 12, 7}, {'F', 12, 8}, {'F', 12, 9}, {'E', 10, 3},
    {'E', 12, 5}, {'E', 15, 5}, {'E', 11, 4}, {'E', 9, 3},  {'E', 8, 3},  {'G', 10, 4},
    {'G', 12, 5}, {'G', 15, 7}, {'G', 11, 4}, {'G', 7, 4},
};
constexpr int kIntegerWidths[] = {1, 2, 3, 5, 12, 20};

struct Case {
  Descriptor desc;
  double real = 0.0;
  std::int64_t integer = 0;
};

std::string ours(const Descriptor& f, double v) {
  switch (f.letter) {
    case 'F':
      return format_fixed(v, f.w, f.d);
    case 'E':
      return format_exponential(v, f.w, f.d);
    default:
      return format_general(v, f.w, f.d);
  }
}

// Digits and exponent of the shortest decimal form: 0.digits times 10^exponent.
struct Shortest {
  std::string digits;
  int exponent = 0;
};

Shortest shortest(double v) {
  Shortest s;
  if (v == 0.0 || !std::isfinite(v)) return s;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string text(buf, r.ptr);
  std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') s.digits.push_back(text[i]);
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
  s.exponent = std::atoi(text.c_str() + e + 1) + 1;
  return s;
}

// The number of significant digits a descriptor keeps of v.
long kept_digits(const Descriptor& f, const Shortest& s) {
  return f.letter == 'F' ? s.exponent + f.d : f.d;
}

bool is_tie(const Descriptor& f, double v) {
  Shortest s = shortest(v);
  long keep = kept_digits(f, s);
  return keep >= 0 && static_cast<long>(s.digits.size()) == keep + 1 && s.digits.back() == '5';
}

// v with the final 5 of its shortest form dropped: the tie rounded toward zero.
double tie_dropped(double v) {
  Shortest s = shortest(v);
  std::string text = std::string(std::signbit(v) ? "-" : "") + "0." +
                     s.digits.substr(0, s.digits.size() - 1) + "0e" + std::to_string(s.exponent);
  return std::strtod(text.c_str(), nullptr);
}

// A field without blanks, minus sign and a zero standing before the point.
std::string unsigned_form(const std::string& field) {
  std::string r;
  for (char c : field)
    if (c != ' ' && c != '-') r.push_back(c);
  if (r.size() >= 2 && r[0] == '0' && r[1] == '.') r.erase(0, 1);
  return r;
}

bool shows_zero(const std::string& field) {
  std::size_t end = field.find_first_of("E+-", field.find('.'));
  std::string mantissa = field.substr(0, end);
  for (char c : mantissa)
    if (c >= '1' && c <= '9') return false;
  return mantissa.find('0') != std::string::npos;
}

// gfortran writes the minus sign of a negative value that rounds to zero; the
// sign may also push out the zero before the point, or overflow the field.
bool negative_zero_only(double v, const std::string& reference, const std::string& mine) {
  if (!std::signbit(v) || mine.find('-') != std::string::npos || !shows_zero(mine)) return false;
  if (reference.find_first_not_of('*') == std::string::npos) {
    std::string signed_mine = "-" + unsigned_form(mine);
    return signed_mine.size() > mine.size();
  }
  return reference.find('-') != std::string::npos && shows_zero(reference) &&
         unsigned_form(reference) == unsigned_form(mine);
}

std::int64_t bits_of(double v) {
  std::int64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double decimal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::vector<Case> generate_cases() {
  std::mt19937_64 rng(20240611);
  auto uniform = [&](long lo, long hi) {
    return lo + static_cast<long>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
  };
  auto digits = [&](int n, bool first_nonzero) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s.push_back(
          static_cast<char>('0' + (i == 0 && first_nonzero ? uniform(1, 9) : uniform(0, 9))));
    return s;
  };
  auto signed_value = [&](double v) { return (rng() & 1) ? -v : v; };

  std::vector<double> values = {0.0,
                                -0.0,
                                1e-12,
                                -1e-12,
                                1e36,
                                -1e36,
                                1e35,
                                0.1,
                                1.0,
                                10.0,
                                100.0,
                                1000.0,
                                1e4,
                                1e5,
                                0.5,
                                -0.5,
                                373.15,
                                12345.6,
                                -987.6,
                                0.099996,
                                9999.4,
                                9999.6,
                                9.9996,
                                0.0999996,
                                -1e-4,
                                -4e-4,
                                -4.9e-6,
                                1.005,
                                0.125,
                                2.5,
                                -2.5,
                                99999.5,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // Any double from 1e-12 to 1e36, both signs.
  for (int i = 0; i < 2000; ++i)
    values.push_back(
        signed_value(decimal(digits(17, true) + "e" + std::to_string(uniform(-28, 20)))));
  // Short decimal forms, where the ties are.
  for (int i = 0; i < 2000; ++i)
    values.push_back(signed_value(decimal(digits(static_cast<int>(uniform(1, 8)), true) + "e" +
                                          std::to_string(uniform(-14, 30)))));
  // Values that round up into a new digit: 9.9996, 999.97, 0.0999995 ...
  for (int i = 0; i < 600; ++i)
    values.push_back(signed_value(
        decimal("0." + std::string(static_cast<std::size_t>(uniform(1, 9)), '9') +
                std::to_string(uniform(5, 9)) + digits(static_cast<int>(uniform(0, 3)), false) +
                "e" + std::to_string(uniform(-11, 13)))));
  // Small negative values that round to zero in fixed-point fields.
  for (int i = 0; i < 300; ++i)
    values.push_back(-decimal(digits(static_cast<int>(uniform(1, 6)), true) + "e" +
                              std::to_string(uniform(-18, -4))));

  std::vector<Case> cases;
  for (const Descriptor& f : kRealDescriptors) {
    for (double v : values) cases.push_back({f, v, 0});
    // Values exactly halfway between two outputs of this field.
    for (int i = 0; i < 300; ++i) {
      std::string text;
      if (f.letter == 'F') {
        int int_digits = static_cast<int>(uniform(0, std::max(0, f.w - f.d - 2)));
        text = (int_digits > 0 ? digits(int_digits, true) : "0") + "." + digits(f.d, false) + "5";
      } else {
        text = "0." + digits(f.d, true) + "5e" + std::to_string(uniform(-11, 36));
      }
      cases.push_back({f, signed_value(decimal(text)), 0});
    }
  }

  std::vector<std::int64_t> integers = {0, 1, -1, std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
  std::int64_t power = 1;  // 10^0 to 10^18 and their neighbours
  for (int k = 0; k <= 18; ++k, power = k <= 18 ? power * 10 : power)
    for (std::int64_t v : {power, power - 1, power + 1, -power, -(power - 1), -(power + 1)})
      integers.push_back(v);
  for (int i = 0; i < 2000; ++i) {
    std::string s = digits(static_cast<int>(uniform(1, 18)), true);
    std::int64_t v = std::stoll(s);
    integers.push_back((rng() & 1) ? -v : v);
  }
  for (int w : kIntegerWidths)
    for (std::int64_t v : integers) cases.push_back({{'I', w, 0}, 0.0, v});
  return cases;
}

std::string find_gfortran() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path candidate = fs::path(dir.empty() ? "." : dir) / "gfortran";
    if (access(candidate.string().c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

std::string shell_quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(NumberFieldsAgainstGfortran, EveryDifferenceIsATieOrANegativeZero) {
  std::string gfortran = find_gfortran();
  if (gfortran.empty()) {
    if (std::getenv("CI")) FAIL() << "gfortran is needed for this comparison (Debian: gfortran)";
    GTEST_SKIP() << "gfortran not installed; the comparison with it is skipped";
  }
  const test_support::ScratchDir scratch("curvex-gfortran");
  ASSERT_TRUE(scratch.made());
  const fs::path& work = scratch.path();

  fs::path source = fs::path(CURVEX_SOURCE_DIR) / "tests" / "gfortran" / "reference_fields.f90";
  fs::path program = work / "reference_fields";
  std::string compile = shell_quoted(fs::path(gfortran)) + " -O1 -o " + shell_quoted(program) +
                        " " + shell_quoted(source) + " -J " + shell_quoted(work);
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

  std::vector<Case> cases = generate_cases();
  {
    std::ofstream in(work / "cases.txt");
    char line[80];
    for (const Case& c : cases) {
      long long payload = c.desc.letter == 'I' ? c.integer : bits_of(c.real);
      std::snprintf(line, sizeof line, "%c %3d %3d %20lld\n", c.desc.letter, c.desc.w, c.desc.d,
                    payload);
      in << line;
    }
  }
  std::string run = shell_quoted(program) + " < " + shell_quoted(work / "cases.txt") + " > " +
                    shell_quoted(work / "fields.txt");
  ASSERT_EQ(std::system(run.c_str()), 0) << run;

  std::ifstream out(work / "fields.txt");
  long identical = 0, unexplained = 0;
  long ties[3] = {0, 0, 0}, negative_zeros[3] = {0, 0, 0};  // by F, E, G
  auto slot = [](char letter) { return letter == 'F' ? 0 : letter == 'E' ? 1 : 2; };
  std::size_t compared = 0;
  std::string reference;
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(out, reference)) << "gfortran wrote fewer fields than cases";
    ++compared;
    if (c.desc.letter == 'I') {
      std::string mine = format_integer(c.integer, c.desc.w);
      if (mine == reference) {
        ++identical;
      } else {
        ++unexplained;
        ADD_FAILURE() << "I" << c.desc.w << " of " << c.integer << ": gfortran [" << reference
                      << "] ours [" << mine << "]";
      }
      continue;
    }
    std::string mine = ours(c.desc, c.real);
    if (mine == reference) {
      ++identical;
    } else if (is_tie(c.desc, c.real) &&
               (ours(c.desc, tie_dropped(c.real)) == reference ||
                negative_zero_only(c.real, reference, ours(c.desc, tie_dropped(c.real))))) {
      ++ties[slot(c.desc.letter)];
    } else if (negative_zero_only(c.real, reference, mine)) {
      ++negative_zeros[slot(c.desc.letter)];
    } else {
      ++unexplained;
      char shortest_text[64];
      *std::to_chars(shortest_text, shortest_text + 63, c.real).ptr = '\0';
      if (unexplained <= 25)
        ADD_FAILURE() << c.desc.letter << c.desc.w << '.' << c.desc.d << " of " << shortest_text
                      << ": gfortran [" << reference << "] ours [" << mine << "]";
    }
  }
  EXPECT_FALSE(std::getline(out, reference)) << "gfortran wrote more fields than cases";

  std::cout << "gfortran comparison: " << compared << " (value, descriptor) pairs compared, "
            << identical << " identical\n"
            << "  ties of the shortest decimal form (F, E, G): " << ties[0] << ", " << ties[1]
            << ", " << ties[2] << "\n"
            << "  negative values rounding to zero (F, E, G): " << negative_zeros[0] << ", "
            << negative_zeros[1] << ", " << negative_zeros[2] << "\n"
            << "  unexplained differences: " << unexplained << "\n";
  RecordProperty("pairs_compared", static_cast<int>(compared));
  RecordProperty("ties", static_cast<int>(ties[0] + ties[1] + ties[2]));
  RecordProperty("negative_zeros",
                 static_cast<int>(negative_zeros[0] + negative_zeros[1] + negative_zeros[2]));
  RecordProperty("unexplained", static_cast<int>(unexplained));
  EXPECT_GE(compared, 100000u);
  EXPECT_EQ(unexplained, 0);
  // The generated cases reach the places where the two may differ.
  EXPECT_GT(ties[0] + ties[1] + ties[2], 0);
  EXPECT_GT(negative_zeros[0], 0);
}

}  // namespace
}  // namespace curvex

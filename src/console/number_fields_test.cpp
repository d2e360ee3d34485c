#include "console/number_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace curvex {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RealCase {
  char kind;  // 'F', 'E', 'G'
  int w, d;
  double v;
  const char* expected;
};

std::string format(const RealCase& c) {
  switch (c.kind) {
    case 'F':
      return format_fixed(c.v, c.w, c.d);
    case 'E':
      return format_exponential(c.v, c.w, c.d);
    default:
      return format_general(c.v, c.w, c.d);
  }
}

void check(const RealCase* begin, const RealCase* end) {
  for (const RealCase* c = begin; c != end; ++c) {
    std::string got = format(*c);
    EXPECT_EQ(got, c->expected) << c->kind << c->w << '.' << c->d << " of " << c->v;
    EXPECT_EQ(got.size(), static_cast<std::size_t>(c->w)) << "the field keeps its width";
  }
}

TEST(FixedPointField, RoundsPadsAndOverflows) {
  const RealCase cases[] = {
      {'F', 8, 3, 373.15, " 373.150"},
      {'F', 5, 3, 0.5, "0.500"},
      {'F', 5, 3, 12.0, "*****"},
      {'F', 5, 3, -0.5, "-.500"},  // the zero goes when it alone would overflow
      {'F', 6, 3, -0.5, "-0.500"},
      {'F', 4, 3, 0.5, ".500"},
      {'F', 4, 3, -0.5, "****"},
      {'F', 10, 5, 0.0, "   0.00000"},
      {'F', 6, 3, 9.9996, "10.000"},  // rounding adds a digit
      {'F', 5, 3, 9.9996, "*****"},   // ... that no longer fits
      {'F', 6, 3, 0.0004, " 0.000"},
      {'F', 6, 3, 0.0005, " 0.001"},  // exact tie in the decimal form
      {'F', 6, 3, 0.0006, " 0.001"},
      {'F', 6, 1, 373.15, " 373.2"},  // halfway in the shortest form: away from zero
      {'F', 6, 1, -373.15, "-373.2"},
      {'F', 5, 2, 1.005, " 1.01"},
      {'F', 5, 2, 0.125, " 0.13"},
      {'F', 3, 0, 2.5, " 3."},
      {'F', 4, 0, -2.5, " -3."},
      {'F', 5, 0, 0.4, "   0."},
      {'F', 2, 0, 0.4, "0."},
      {'F', 1, 0, 0.4, "*"},  // a field without any digit is no number
      {'F', 12, 9, -0.5, "-0.500000000"},
      {'F', 12, 7, 373.15, " 373.1500000"},
      {'F', 12, 5, 12345.678, " 12345.67800"},
      {'F', 12, 0, 1234567890.4, " 1234567890."},
      {'F', 12, 8, -99.9999999996, "************"},
      {'F', 10, 3, 1e35, "**********"},
      {'F', 10, 3, 1e-12, "     0.000"},
      {'F', 25, 3, 123456789012345678.0, "   123456789012345680.000"},  // shortest form
  };
  check(std::begin(cases), std::end(cases));
}

TEST(ExponentialField, MantissaBelowOneAndFourCharacterExponent) {
  const RealCase cases[] = {
      {'E', 12, 5, 12345.6, " 0.12346E+05"},
      {'E', 10, 3, -987.6, "-0.988E+03"},  // exactly ten characters
      {'E', 9, 3, -987.6, "-.988E+03"},    // the zero goes first
      {'E', 8, 3, -987.6, "********"},
      {'E', 12, 5, 0.0, " 0.00000E+00"},
      {'E', 12, 5, 1.0, " 0.10000E+01"},
      {'E', 12, 5, 0.1, " 0.10000E+00"},
      {'E', 12, 5, 0.099999, " 0.99999E-01"},
      {'E', 12, 5, 0.0999996, " 0.10000E+00"},  // rounds up into the next decade
      {'E', 10, 3, 999.6, " 0.100E+04"},
      {'E', 12, 5, 1e35, " 0.10000E+36"},
      {'E', 12, 5, 1e-12, " 0.10000E-11"},
      {'E', 12, 5, 1e-99, " 0.10000E-98"},
      {'E', 12, 5, 1e-100, " 0.10000E-99"},
      {'E', 12, 5, 1e-101, " 0.10000-100"},  // three digits take the letter's place
      {'E', 12, 5, 1e200, " 0.10000+201"},
      {'E', 12, 5, -1.7976931348623157e308, "-0.17977+309"},
      // The smallest double reads back from the single digit 5.
      {'E', 12, 5, 4.9406564584124654e-324, " 0.50000-323"},
      {'E', 12, 5, 1.234565, " 0.12346E+01"},  // halfway in the shortest form
      {'E', 12, 5, -1.234565, "-0.12346E+01"},
      {'E', 15, 5, 123.0, "    0.12300E+03"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(GeneralField, FixedPointInTheMiddleRangeExponentialOutside) {
  const RealCase cases[] = {
      {'G', 10, 4, 373.15, " 373.2    "},
      {'G', 10, 4, 0.5, "0.5000    "},
      {'G', 10, 4, 0.0, " 0.000    "},
      {'G', 10, 4, 123456.0, "0.1235E+06"},
      {'G', 10, 4, 0.1, "0.1000    "},
      {'G', 10, 4, 0.099996, "0.1000    "},  // rounds up into the range
      {'G', 10, 4, 0.09999, "0.9999E-01"},
      {'G', 10, 4, 9999.4, " 9999.    "},
      {'G', 10, 4, 9999.6, "0.1000E+05"},  // rounds up out of the range
      {'G', 10, 4, 9.9996, " 10.00    "},  // one digit fewer after the point
      {'G', 10, 4, -12.345, "-12.35    "},
      {'G', 10, 4, 1e35, "0.1000E+36"},
      {'G', 10, 4, -1e-12, "-.1000E-11"},
      {'G', 10, 4, 1e-100, "0.1000E-99"},
      {'G', 10, 1, 0.0, "    0.    "},
      {'G', 10, 1, 5.0, "    5.    "},
      {'G', 7, 4, 123.4, "*******"},  // the fixed-point part overflows: the whole field
      {'G', 4, 1, 5.0, "****"},
      {'G', 15, 7, 3.5, "   3.500000    "},
      {'G', 15, 7, 1234567.8, "   1234568.    "},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(NumberFields, NegativeValuesRoundingToZeroHaveNoSign) {
  const RealCase cases[] = {
      {'F', 6, 3, -0.0001, " 0.000"},   {'F', 6, 3, -0.0, " 0.000"},
      {'F', 3, 0, -0.4, " 0."},         {'E', 12, 5, -0.0, " 0.00000E+00"},
      {'G', 10, 4, -0.0, " 0.000    "}, {'F', 6, 3, -0.0005, "-0.001"},
  };
  check(std::begin(cases), std::end(cases));
  EXPECT_EQ(format_integer(-0.4, 3), "  0");
  EXPECT_EQ(format_integer(-0.0, 3), "  0");
}

TEST(NumberFields, NotANumberAndInfinityAsTheFieldAllows) {
  const RealCase cases[] = {
      {'F', 10, 3, kNaN, "       NaN"}, {'F', 2, 1, kNaN, "**"},
      {'F', 10, 3, kInf, "  Infinity"}, {'F', 10, 3, -kInf, " -Infinity"},
      {'F', 4, 1, -kInf, "-Inf"},       {'F', 3, 1, -kInf, "***"},
      {'E', 3, 1, kInf, "Inf"},         {'G', 10, 4, kNaN, "       NaN"},
  };
  check(std::begin(cases), std::end(cases));
  EXPECT_EQ(format_integer(kNaN, 4), " NaN");
}

TEST(IntegerField, RightAlignedWithSignAndOverflow) {
  struct Case {
    std::int64_t v;
    int w;
    const char* expected;
  };
  const Case cases[] = {
      {123, 2, "**"},
      {123, 3, "123"},
      {7, 3, "  7"},
      {-99, 3, "-99"},
      {-99, 2, "**"},
      {0, 1, "0"},
      {std::numeric_limits<std::int64_t>::min(), 20, "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::max(), 19, "9223372036854775807"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_integer(c.v, c.w), c.expected) << c.v << " I" << c.w;
}

TEST(NumberFields, IntegersInRealFieldsKeepTheirExactDigits) {
  EXPECT_EQ(format_fixed(std::int64_t{7}, 6, 2), "  7.00");
  EXPECT_EQ(format_fixed(std::int64_t{-12}, 6, 1), " -12.0");
  EXPECT_EQ(format_exponential(std::int64_t{0}, 10, 3), " 0.000E+00");
  EXPECT_EQ(format_general(std::int64_t{30}, 10, 4), " 30.00    ");
  // 2^53 + 1 has no double; its digits still come out whole.
  EXPECT_EQ(format_exponential(std::int64_t{9007199254740993}, 22, 16), "0.9007199254740993E+16");
  EXPECT_EQ(format_exponential(std::numeric_limits<std::int64_t>::min(), 26, 19),
            "-0.9223372036854775808E+19");
}

TEST(NumberFields, RealsInIntegerFieldsRoundHalfAwayFromZero) {
  struct Case {
    double v;
    int w;
    const char* expected;
  };
  const Case cases[] = {
      {2.5, 3, "  3"},    {-2.5, 3, " -3"}, {2.4999, 3, "  2"}, {0.5, 2, " 1"},
      {1e35, 5, "*****"}, {99.5, 3, "100"}, {99.5, 2, "**"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_integer(c.v, c.w), c.expected) << c.v;
}

// Most general fields are formatted from one product of doubles; every one
// must be what rounding the shortest decimal form gives: values of every
// magnitude, ties of the shortest form (373.15, 0.125), values about powers
// of ten and just beside ties.
TEST(NumberFields, GeneralFieldsAreThoseOfTheShortestForm) {
  std::mt19937_64 random(11);
  std::vector<double> values = {373.15, 0.125,    2.5,         99999.5,  9.99995, 0.099999996,
                                1e-5,   123456.5, 1.0000049,   999.995,  1e22,    1e-22,
                                1e23,   4.35,     -0.00012345, 12345.65, 0.5,     1.0};
  for (int i = 0; i < 8000; ++i) {
    // Random bits over every magnitude, and short decimals about one half
    // of their last digit.
    const double bits = std::bit_cast<double>(random());
    if (std::isfinite(bits)) values.push_back(bits);
    const int exponent = static_cast<int>(random() % 40) - 20;
    const double decimal = static_cast<double>(random() % 2000000) + 0.5;
    values.push_back(decimal * std::pow(10.0, exponent));
    values.push_back(static_cast<double>(random() % 100000000) * std::pow(10.0, exponent));
  }
  const int fields[][2] = {{12, 5}, {10, 4}, {15, 7}, {8, 1}, {16, 9}, {18, 10}, {6, 2}};
  for (const double v : values)
    for (const auto& f : fields) {
      for (const double x : {v, -v})
        ASSERT_EQ(format_general(x, f[0], f[1]), format_general_by_shortest_form(x, f[0], f[1]))
            << "G" << f[0] << "." << f[1] << " of " << x;
    }
}

TEST(NumberFields, WidthBelowOneGivesNothing) {
  EXPECT_EQ(format_integer(std::int64_t{5}, 0), "");
  EXPECT_EQ(format_fixed(5.0, 0, 1), "");
  EXPECT_EQ(format_exponential(5.0, -1, 1), "");
  EXPECT_EQ(format_general(kNaN, 0, 1), "");
}

}  // namespace
}  // namespace curvex

#include "writers/drax/format_value12.h"

#include <gtest/gtest.h>

#include <string>

namespace curvex {
namespace {

struct Case {
  double value;
  const char* text;  // all 12 characters
};

// Expected texts worked out from the rule: zero below 1e-9, TOO LARGE from
// 1e10, otherwise F12.d with d = 9 - max(trunc(log10|v|), 0).
constexpr Case kCases[] = {
    {373.15, " 373.1500000"},
    {-0.5, "-0.500000000"},
    {12345.678, " 12345.67800"},
    {0.0, " 0.000000000"},
    {-0.0, " 0.000000000"},
    {9.5, " 9.500000000"},
    {10.0, " 10.00000000"},  // the first value with one decimal fewer
    {-12.5, "-12.50000000"},
    {99.5, " 99.50000000"},
    {1234567.891, " 1234567.891"},
    {-123456789.5, "-123456789.5"},
    {999999999.99, "1000000000.0"},  // rounds up to a full field, still fits
    {1e9, " 1000000000."},
    {-5e9, "-5000000000."},
    {9999999999.0, " 9999999999."},
    {9999999999.6, "10000000000."},
    {0.123456789012, " 0.123456789"},
    {0.1234567895, " 0.123456790"},  // a halfway case goes away from zero
    // The zero threshold is 1e-9 in single precision, 9.999999717e-10.
    {1e-9, " 0.000000001"},
    {9.9999998e-10, " 0.000000001"},
    {9.99999e-10, " 0.000000000"},
    {-1e-9, "-0.000000001"},
    {-1e-10, " 0.000000000"},
    // Rounding that adds a digit to a full field overflows.
    {-99.9999999996, "************"},
    {99.9999999996, "100.00000000"},
    {-9999999999.6, "************"},
    // From 1e10 on there are no digits left for the field.
    {1e10, "TOO LARGE   "},
    {2e10, "TOO LARGE   "},
    {-2e10, "TOO LARGE   "},
    {1e30, "TOO LARGE   "},
    {1e35, "TOO LARGE   "},
    {-1e35, "TOO LARGE   "},
};

TEST(FormatValue12, GivesTwelveCharactersByTheMagnitudeOfTheValue) {
  for (const Case& c : kCases) {
    const Text<12> text = FormatValue12(c.value);
    EXPECT_EQ(std::string(text.view()), std::string(c.text)) << "value " << c.value;
  }
}

}  // namespace
}  // namespace curvex

/*
 * Checks the array reader and the number format on short literals, where each offset can be
 * counted by hand: the origin plus the element's position in the text.
 */
#include "check/value_array.h"

#include <gtest/gtest.h>

#include <cmath>

namespace curvex::check {
namespace {

TEST(ValueArray, ValuesAndTheirPlaces) {
  // The array starts at byte 100 of the file.
  const ValueArray a = ReadValueArray("[1.5,null ,\n  -2e3,2e35, 0]", 100);
  ASSERT_EQ(a.values.size(), 5u);
  EXPECT_EQ(a.values[0], 1.5);
  EXPECT_TRUE(std::isnan(a.values[1]));
  EXPECT_EQ(a.values[2], -2000);
  EXPECT_TRUE(std::isnan(a.values[3]));  // above 1e30: missing, as null
  EXPECT_EQ(a.values[4], 0);
  // The null starts 5 bytes after the bracket, so at 105; the line break and two blanks put -2e3
  // at 114.
  EXPECT_EQ(a.offsets, (std::vector<std::uint64_t>{101, 105, 114, 119, 125}));
}

TEST(ValueArray, FromTheFirstValue) {
  const ValueArray a = ReadValueArray(" 7, null]", 10);
  ASSERT_EQ(a.values.size(), 2u);
  EXPECT_EQ(a.values[0], 7);
  EXPECT_EQ(a.offsets, (std::vector<std::uint64_t>{11, 14}));
}

TEST(ValueArray, EmptyArray) {
  EXPECT_TRUE(ReadValueArray("[ ]", 0).values.empty());
  EXPECT_TRUE(ReadValueArray("", 0).values.empty());
}

TEST(ValueArray, NumbersInMessages) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.001 is the smallest magnitude still written in plain form, while 1.5e12 lies past the upper
  // limit of 1e12 and takes an exponent.
  const Case cases[] = {{101325, "101325"}, {450000.5, "450000.5"}, {0, "0"},
                        {-5, "-5"},         {-2e-4, "-2e-4"},       {1.5e12, "1.5e12"},
                        {1e35, "1e35"},     {0.001, "0.001"},       {2.5e-10, "2.5e-10"}};
  for (const Case& c : cases) EXPECT_EQ(Number(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace curvex::check

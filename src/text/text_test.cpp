/*
 * Pins down the rules of fixed-width text: how copies cut or pad, which blanks count in
 * comparisons and lengths, and which characters change case. Most tests run a table of cases and
 * print the source text on failure. The last one has the compiler check the same operations.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace curvex {
namespace {

TEST(FixedWidthText, CopyTruncatesOrPadsToTheWidth) {
  struct Case {
    std::string_view source;
    std::string_view stored;  // all 4 characters
  };
  const Case cases[] = {
      {"TEMPERATURE", "TEMP"}, {"AB", "AB  "}, {"", "    "},
      {"ABCD", "ABCD"},        {" A", " A  "},  // leading blanks are kept
      {"AB   X", "AB  "},
  };
  // Construction and assignment from a string_view must store the same four characters.
  for (const Case& c : cases) {
    Text<4> t(c.source);
    EXPECT_EQ(t.view(), c.stored) << c.source;
    Text<4> u;
    u = c.source;
    EXPECT_EQ(u.view(), c.stored) << c.source;
  }
}

TEST(FixedWidthText, CopyBetweenWidths) {
  Text<8> wide("HXCHG   ");
  Text<3> narrow = wide;
  EXPECT_EQ(narrow.view(), "HXC");
  Text<12> wider = wide;
  EXPECT_EQ(wider.view(), "HXCHG       ");
  Text<8> back;
  // What the narrow copy cut off does not come back: HXC is padded with five blanks.
  back = narrow;
  EXPECT_EQ(back.view(), "HXC     ");
  // Assigning over an existing longer text leaves no trace of it.
  Text<6> t("ABCDEF");
  t = "X";
  EXPECT_EQ(t.view(), "X     ");
  t.clear();
  EXPECT_TRUE(t.blank());
}

TEST(FixedWidthText, ComparisonIgnoresTrailingBlanksOnly) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"HOT", "HOT   ", true}, {"HOT ", "HOT", true}, {"", "   ", true},   {"HOT", "HOTX", false},
      {" HOT", "HOT", false},  {"HOT", "hot", false}, {"A B", "A", false}, {"", "A", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_text(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(same_text(c.b, c.a), c.equal) << "symmetry";
  }
  // Fields of different widths compare by their texts.
  EXPECT_TRUE(Text<4>("COLD") == Text<16>("COLD"));
  // The left side is cut to COLD on construction, before any comparison takes place.
  EXPECT_FALSE(Text<4>("COLDER") == Text<16>("COLDER"));  // COLD vs COLDER
  EXPECT_TRUE(Text<8>("B1") == "B1");
  EXPECT_TRUE(Text<8>() == std::string_view(""));
}

TEST(FixedWidthText, LengthAndCutAreWithoutTrailingBlanksAndAtLeastOne) {
  struct Case {
    std::string_view text;
    std::size_t length;
    std::string_view cut;
  };
  const Case cases[] = {
      {"B1      ", 2, "B1"}, {"        ", 1, " "},        {"", 1, " "},
      {" A  ", 2, " A"},     {"FULLTEXT", 8, "FULLTEXT"}, {"A B  ", 3, "A B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_length(c.text), c.length) << '"' << c.text << '"';
    EXPECT_EQ(cut(c.text), c.cut) << '"' << c.text << '"';
  }
  // Every length of text before every run of blanks, across words of eight.
  for (std::size_t length = 0; length <= 20; ++length)
    for (std::size_t blanks = 0; blanks <= 20; ++blanks) {
      std::string text(length, 'x');
      // A text of length 1 thus becomes a single blank, which is why lengths 0 and 1 share the
      // expected length of 1 and the cut of one blank below.
      if (length > 0) text[0] = ' ';  // leading and inner blanks stay
      // For lengths from 3 up, length / 2 is never the last index, so the text still ends in x and
      // its trimmed length stays equal to length.
      if (length > 2) text[length / 2] = ' ';
      text += std::string(blanks, ' ');
      EXPECT_EQ(text_length(text), length > 1 ? length : 1) << '"' << text << '"';
      EXPECT_EQ(cut(text), length > 1 ? text.substr(0, length) : " ") << '"' << text << '"';
    }
  Text<8> blank;
  EXPECT_EQ(blank.length(), 1u);
  EXPECT_EQ(blank.cut(), " ");
  EXPECT_TRUE(blank.blank());
  Text<8> id("B1");
  EXPECT_EQ(id.length(), 2u);
  EXPECT_EQ(id.cut(), "B1");
  EXPECT_FALSE(id.blank());
  EXPECT_EQ(id.str(), "B1      ");
}

TEST(FixedWidthText, UpperCasesAsciiLettersOnly) {
  // Eleven characters in a field of twelve, so the expected text ends in a padding blank.
  Text<12> t("yes, ok 1/z");
  t.upper();
  EXPECT_EQ(t.view(), "YES, OK 1/Z ");
  EXPECT_EQ(upper_copy("exit?\xe9"), "EXIT?\xe9");  // bytes beyond ASCII stay
}

TEST(FixedWidthText, WorksInConstantExpressions) {
  // In constant evaluation trimmed_length skips its eight-byte steps, which rest on memcpy, and
  // counts blanks one by one. The run-time tests above do not reach that path alone, and a wrong
  // result here stops the build.
  constexpr Text<5> t("AB");
  static_assert(t.length() == 2);
  static_assert(t == "AB   ");
  static_assert(t.cut() == "AB");
  SUCCEED();
}

}  // namespace
}  // namespace curvex

/*
 * Compares the records rendered from layouts, free-form messages, single formatted fields and
 * integer reads with exact expected results, so a changed blank or line end fails a row. The fixed
 * tables list inputs beside expected results, and a loop under each table runs every row with
 * EXPECT, so one mismatch does not hide later ones. Layout rows pass from a vector through a small
 * helper into the renderer, whose cache of parsed layouts outlives a single test on the same
 * thread. One test instead mutates known layouts with a seeded generator and checks properties of
 * the output.
 */
#include "console/record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace curvex {
namespace {

// The span borrows the vector, and text values in turn borrow their characters, so both must live
// until the call returns. The result is an owned string and keeps none of them.
std::string render(std::string_view layout, const std::vector<Value>& values) {
  return render_layout(layout, std::span<const Value>(values.data(), values.size()));
}

TEST(RecordLayout, RecordsOfTheProgram) {
  // The expected rows rely on these objects viewing their full width with blanks on the right: A10
  // takes the first 10 of 16 characters, giving HXCHG and five blanks. A plain literal of five
  // characters would be right-aligned instead.
  const Text<16> model_type("HXCHG");
  const Text<76> line("BOILER FEED");
  const Text<76> fluid("WATER");
  const Text<8> block_id("B1");  // values hold views: the texts outlive the table
  struct Case {
    const char* what;
    std::string_view layout;
    std::vector<Value> values;
    // An owned string, because the description row builds its result: 76 columns less the 11
    // characters of BOILER FEED leave 65 trailing blanks.
    std::string expected;
  };
  // Rows also pin number edge cases. In F5.3 the value 1e35 cannot fit and gives five asterisks,
  // while 1234.5678 in F8.3 rounds to 1234.568. In G12.5, 350.0 is written in fixed form followed
  // by four blanks, but 0.05 switches to the exponent form.
  const Case cases[] = {
      {"catalogue row",
       R"L(" |", A1, I3, 2X, "|", 1X, A4, 1X, "|", 1X, A4, 1X, "|", E10.3, 1X, E10.3, 1X, "|", F8.3, 1X, F8.3, 1X, "|", 1X, F5.3, 1X, F5.3, 1X, "|")L",
       {"*", 1, "HOT ", "COND", 101325.0, 2.5e5, 373.15, 350.0, 1.0, 0.0},
       " |*  1  | HOT  | COND | 0.101E+06  0.250E+06 | 373.150  350.000 | 1.000 0.000 |\n"},
      {"catalogue row with a missing vapour fraction",
       R"L(" |", A1, I3, 2X, "|", 1X, A4, 1X, "|", 1X, A4, 1X, "|", E10.3, 1X, E10.3, 1X, "|", F8.3, 1X, F8.3, 1X, "|", 1X, F5.3, 1X, F5.3, 1X, "|")L",
       {" ", 12, "COLD", "----", -1.5, 0.0, -40.0, 1234.5678, 1e35, 0.25},
       " |  12  | COLD | ---- |-0.150E+01  0.000E+00 | -40.000 1234.568 | ***** 0.250 |\n"},
      {"catalogue heading (literals only)",
       R"L(" |Number", "| Side ", "| Type ", "|    Pressure range    ", "|   Temp. range    ", "| Vfrac range ", "|")L",
       {},
       " |Number| Side | Type |    Pressure range    |   Temp. range    | Vfrac range |\n"},
      {"block table row: Aw of a wider field keeps its first w characters",
       R"L(" | ", 1X, A, A, "|", 4X, A10, "|")L",
       {"B1      ", " ", model_type},
       " |  B1       |    HXCHG     |\n"},
      {"slot record 1 to 9",
       R"L(A4, A1, "S0", I1, "=", A12)L",
       {"TEFL", "C", 3, " 352.4000000"},
       "TEFLCS03= 352.4000000\n"},
      {"slot record 10 to 13",
       R"L(A4, A1, "S", I2, "=", A12)L",
       {"TEFL", "H", 13, "TOO LARGE   "},
       "TEFLHS13=TOO LARGE   \n"},
      {"application type", R"L("TYAP", A1, "SXX=", I1)L", {"H", 3}, "TYAPHSXX=3\n"},
      {"Aw right-aligns a shorter text",
       R"L(A12, "|", A4, "|")L",
       {"ABC", "TEMPERATURE"},
       "         ABC|TEMP|\n"},
      {"process card with a group",
       R"L(A4, ",", E12.5, 4(",", E12.5))L",
       {"HPRO", 1000.0, 1.0, 0.0, 150.0, 90.0},
       "HPRO, 0.10000E+04, 0.10000E+01, 0.00000E+00, 0.15000E+03, 0.90000E+02\n"},
      {"process card, state 3",
       R"L(A4, ", , , ,", E12.5, 2(",", E12.5))L",
       {"CPRO", 20.0, 80.0, 101.325},
       "CPRO, , , , 0.20000E+02, 0.80000E+02, 0.10133E+03\n"},
      {"card line with a repeat count after a group",
       R"L("    ", 3(",", G12.5), ",", I2, "*")L",
       {373.15, 350.0, 0.05, 2},
       "    ,  373.15    ,  350.00    , 0.50000E-01, 2*\n"},
      {"fluid card: A12 of the wider name field",
       R"L(A4, ", '", A12, "'", ", , , , , ", I2)L",
       {"HFLU", fluid, 30},
       "HFLU, 'WATER       ', , , , , 30\n"},
      {"control card", R"L("CONT, , ,", I2)L", {1}, "CONT, , , 1\n"},
      {"comment and curve id",
       R"L(A, I3)L",
       {"* PROCESS DATA FROM VELMOR BLOCK ID= B1, CURVE TYPE=HCURVE, CURVE ID=", 1},
       "* PROCESS DATA FROM VELMOR BLOCK ID= B1, CURVE TYPE=HCURVE, CURVE ID=  1\n"},
      {"side card",
       R"L("202", 1X, I2, 3(1X, G10.4))L",
       {1, 1000.0, 1.0, 0.0},
       "202  1  1000.      1.000      0.000    \n"},
      {"description line at full width",
       R"L("00", I1, 1X, A76)L",
       {1, line},
       "001 BOILER FEED" + std::string(65, ' ') + "\n"},
      {"A writes all the characters of the field", R"L(A, "|")L", {block_id}, "B1      |\n"},
      {"prompt: no line end",
       R"L(" ", A, " > ", $)L",
       {"Please enter a value."},
       " Please enter a value. > "},
      {"prompt of a second line", R"L(" > ", $)L", {}, " > "},
      {"empty layout: an empty record", "", {}, "\n"},
      {"blanks, counts and spacing are free", R"L(  "[" ,2 X, I2 , 3X,"]"  )L", {7}, "[   7   ]\n"},
      {"a doubled quote inside a literal", R"L("say ""hi""", I1)L", {5}, "say \"hi\"5\n"},
      {"lower-case descriptors", R"L(a2, i3, f6.2)L", {"AB", 4, 1.5}, "AB  4  1.50\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.layout, c.values), c.expected) << c.what;
}

// An unfilled field stops the whole walk, not just its group: the false result passes up through
// every nested run. The line end is added afterwards and depends only on the $ flag.
TEST(RecordLayout, FewerValuesThanFieldsStopAtTheFirstEmptyField) {
  struct Case {
    std::string_view layout;
    std::vector<Value> values;
    std::string expected;
  };
  // In the row with three repeats and two values, the third pass writes its comma, finds no value
  // for I2 and stops, so the closing literal is missing but the line end is there.
  const Case cases[] = {
      {R"L("(", I2, ")", I2, "]")L", {1}, "( 1)\n"},
      {R"L("(", I2, ")", I2, "]")L", {}, "(\n"},
      {R"L("(", I2, ")", I2, "]")L", {1, 2}, "( 1) 2]\n"},
      {R"L(3(",", I2), " end")L", {1, 2}, ", 1, 2,\n"},
      {R"L("Q", I2, " > ", $)L", {}, "Q"},  // the stop keeps the cursor on the line too
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.layout, c.values), c.expected) << c.layout;
}

TEST(RecordLayout, MoreValuesThanFieldsRepeatFromTheLastGroup) {
  struct Case {
    std::string_view layout;
    std::vector<Value> values;
    std::string expected;
  };
  // Trace of the row with A, 2(I2), B, I2 and seven values: the first pass takes 1 to 3, and
  // reversion starts at the group, so the leading A is not repeated. The second pass takes 4 to 6,
  // and the third writes 7 and stops at the group's second field, before B.
  const Case cases[] = {
      // No group: the whole layout again on a new line.
      {R"L("X=", I3)L", {1, 2, 3}, "X=  1\nX=  2\nX=  3\n"},
      // From the group, its count included; stops at the group's empty field.
      {R"L(A4, ",", E12.5, 4(",", E12.5))L",
       {"HPRO", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0},
       "HPRO, 0.10000E+01, 0.20000E+01, 0.30000E+01, 0.40000E+01, 0.50000E+01\n"
       ", 0.60000E+01, 0.70000E+01,\n"},
      // Fields after the group belong to the repeated part.
      {R"L("A", 2(I2), "B", I2)L", {1, 2, 3, 4, 5, 6, 7}, "A 1 2B 3\n 4 5B 6\n 7\n"},
      // The last group at the top level, not the one nested inside it.
      {R"L("<", 2("[", 2(I1), "]"), ">")L", {1, 2, 3, 4, 5, 6}, "<[12][34]>\n[56][\n"},
      // The rightmost of two groups.
      {R"L(2(I1), "|", 1(I2), ";")L", {1, 2, 3, 4, 5}, "12| 3;\n 4;\n 5;\n"},
      // Ending exactly at the layout's end writes no empty record.
      {R"L(2(I2))L", {1, 2, 3, 4}, " 1 2\n 3 4\n"},
      // With $, only the last record stays open.
      {R"L(I2, $)L", {1, 2}, " 1\n 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.layout, c.values), c.expected) << c.layout;
}

TEST(RecordLayout, NumbersInTextFieldsAndTextsInNumberFields) {
  struct Case {
    std::string_view layout;
    std::vector<Value> values;
    std::string expected;
  };
  // The first row's asterisks are the sum of the field widths, 3 + 6 + 10 + 10 = 29; even an empty
  // text fills its field. In the last row 2.5 rounds away from zero to 3.
  const Case cases[] = {
      {"I3, F6.2, E10.3, G10.4", {"ABC", "x", "", "1.5"}, "*****************************\n"},
      {"A, \"|\", A5, \"|\", A", {42, -7, 373.15}, "42|   -7|373.15\n"},
      {"A, \"|\", A", {1e35, 0.1}, "1e+35|0.1\n"},
      {"F8.3, \"|\", E10.3, \"|\", G10.4", {12, -5, 0}, "  12.000|-0.500E+01| 0.000    \n"},
      {"I3, \"|\", I3", {2.5, -1e35}, "  3|***\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.layout, c.values), c.expected) << c.layout;
}

TEST(RecordLayout, MalformedLayoutsRenderAsOneRecordNamingThem) {
  // Several entries fail only after a valid start. I2.3 parses as I2 and leaves unread characters;
  // the newline before $ is not a blank, since only spaces and tabs are skipped. In the triple
  // 1000 entry each number is allowed, but the inner two make 1,000,000 characters, exactly the
  // limit, and the outer count exceeds it.
  const char* bad[] = {
      R"L("unterminated)L",
      "I",
      "I0",
      "F8",
      "F8.",
      "F8.3.2",
      "E10.0",
      "G10.0",
      "A0",
      "0X",
      "3I2",
      "2()",
      "()",
      "(",
      ")",
      "2(I2))",
      "I2,",
      ",I2",
      "I2,,I3",
      "$, I2",
      "I2 $ I3",
      R"L("a" "b")L",
      "I2 I3",
      "99999X",
      "I99999",
      "F8.99999",
      "1000(1000(1000X))",
      "Q5",
      "I2.3",
      "I-2",
      "(I2, $)",
      "$$",
      "I2,$,",
      "\"a\"\n$",
      "A\x01",
  };
  for (const char* layout : bad) {
    EXPECT_EQ(render_layout(layout, {1, 2.0, "t"}), "*** bad layout: " + std::string(layout) + "\n")
        << layout;
    // Rendering again without values shows that the text itself is rejected. With values alone, a
    // well-formed layout lacking fields would give the same message.
    EXPECT_EQ(render_layout(layout), "*** bad layout: " + std::string(layout) + "\n") << layout;
  }
  // Nesting is allowed to 32 levels, so the 33rd opening parenthesis fails here, while the 8
  // levels below pass.
  std::string deep = std::string(40, '(') + "I2" + std::string(40, ')');
  EXPECT_EQ(render_layout(deep, {1}), "*** bad layout: " + deep + "\n");
  std::string nested = std::string(8, '(') + "I2" + std::string(8, ')');
  EXPECT_EQ(render_layout(nested, {1}), " 1\n");
}

TEST(RecordLayout, ValuesALayoutCanNeverTakeMakeItBad) {
  EXPECT_EQ(render_layout(R"L("only text")L", {1}), "*** bad layout: \"only text\"\n");
  // The first pass has already written a record when value 2 is found left over and the group
  // holds no field. The output is cut back to its starting length, so the message replaces that
  // partial record.
  EXPECT_EQ(render_layout(R"L(I2, 2(","))L", {1, 2}), "*** bad layout: I2, 2(\",\")\n");
  EXPECT_EQ(render_layout(R"L(I2, 2(","))L", {1}), " 1,,\n");  // one value is fine
  EXPECT_EQ(render_layout(R"L("only text")L"), "only text\n");
}

TEST(RecordLayout, ARepeatedLayoutGivesTheSameRecordFromTheCache) {
  // The second call is served from the parsed layout; values differ per call.
  for (int i = 0; i < 3; ++i) {
    // The two texts differ by one trailing blank and alternate, so the shortcut for the last
    // layout misses and later rounds are answered by the map lookup.
    EXPECT_EQ(render_layout("\"n=\", I2", {i}), "n= " + std::to_string(i) + "\n");
    EXPECT_EQ(render_layout("\"n=\", I2 ", {"x"}), "n=**\n");  // another text, another entry
  }
}

// Mutated layouts never crash, never read beyond their text (the sanitizer
// build runs this too) and render a record of bounded size.
TEST(RecordLayout, MutatedLayoutsAreSafe) {
  const std::string seeds[] = {
      R"L(" |", A1, I3, 2X, "|", 1X, A4, 1X, "|", E10.3, 1X, F8.3, 1X, "|")L",
      R"L(A4, ",", E12.5, 4(",", E12.5))L",
      R"L("202", 1X, I2, 3(1X, G10.4))L",
      R"L(" ", A, " > ", $)L",
  };
  // Mostly characters with a meaning in the notation, so that many edits still parse. The index
  // below uses the size less one to leave out the terminating null.
  const char alphabet[] = "\"'(),$ .0123456789AIFEGXaifegx";
  // A fixed seed gives the same mutations on every run, so a failing text can be reproduced.
  std::mt19937 rng(12345);
  const std::vector<Value> values = {"TEXT", 7, 373.15, -1e35, 0, "X", 2.5, 12};
  int bad = 0, good = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string s = seeds[rng() % std::size(seeds)];
    int edits = 1 + static_cast<int>(rng() % 4);
    // An erase can empty the text, and the remainder by its size below would then divide by zero.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      std::size_t at = rng() % s.size();
      char ch = alphabet[rng() % (sizeof alphabet - 1)];
      switch (rng() % 3) {
        case 0:
          s[at] = ch;
          break;
        case 1:
          s.insert(at, 1, ch);
          break;
        default:
          s.erase(at, 1);
          break;
      }
    }
    // Takes a prefix of 0 to 8 values, so early stops, exact fits and reversion can all occur.
    std::size_t n = rng() % (values.size() + 1);
    std::string out = render_layout(s, std::span<const Value>(values.data(), n));
    if (out.rfind("*** bad layout: ", 0) == 0) {
      ++bad;
      EXPECT_EQ(out, "*** bad layout: " + s + "\n");
    } else {
      ++good;
      // The bound grows with the text and allows for 9999, the largest number the parser accepts.
      EXPECT_LE(out.size(), 9 * 9999 + 9 * s.size() + 16) << s;
    }
  }
  // The mutations exercise both outcomes.
  EXPECT_GT(bad, 100);
  EXPECT_GT(good, 100);
}

TEST(FreeFormMessage, OneBlankThenTheItems) {
  struct Case {
    std::vector<Value> items;
    std::string expected;
  };
  // The integer 1000 fills 12 columns with eight blanks before it, and the text's own trailing
  // blank makes nine. The smallest 64-bit integer needs 20 characters, so its field widens and no
  // blank separates it.
  const Case cases[] = {
      {{"There are no Hcurves for this block."}, " There are no Hcurves for this block.\n"},
      {{" "}, "  \n"},  // a blank line
      {{"Heat curve exceeds ", 1000, " points."}, " Heat curve exceeds         1000 points.\n"},
      {{"Curve", -12}, " Curve         -12\n"},
      {{"n=", std::numeric_limits<std::int64_t>::min()}, " n=-9223372036854775808\n"},
      {{"Card ", "312 ", " has missing values"}, " Card 312  has missing values\n"},
      {{"T=", 373.15}, " T=   373.1500    \n"},
      {{"P=", 1e35}, " P=  0.1000000E+36\n"},
      {{}, " \n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(render_message(std::span<const Value>(c.items.data(), c.items.size())), c.expected);
}

TEST(FormatField, OneValueWithoutLineEnd) {
  struct Case {
    std::string_view descriptor;
    Value value;
    std::string expected;
  };
  // The last row shows that a malformed descriptor is returned as the usual message, also without
  // its line end.
  const Case cases[] = {
      {"G12.5", 373.15, "  373.15    "},     {"F12.7", 373.15, " 373.1500000"},
      {"F12.9", -0.5, "-0.500000000"},       {"E12.5", 1e35, " 0.10000E+36"},
      {"G10.4", 1e-5, "0.1000E-04"},         {"I3", 5, "  5"},
      {"A12", "WATER", "       WATER"},      {"A4", "TEMPERATURE", "TEMP"},
      {"F12.", 1.0, "*** bad layout: F12."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_field(c.descriptor, c.value), c.expected) << c.descriptor;
}

TEST(ReadInteger, BlanksIgnoredSignAndDigitsAnythingElseFails) {
  struct Case {
    std::string_view text;
    int w;
    std::optional<std::int64_t> expected;
  };
  // The magnitude is gathered unsigned, so 9223372036854775808 fails when positive but is accepted
  // after a minus sign. The run of 23 nines is refused at the 20th digit, before the
  // multiplication could wrap. A width of 0 reads an empty field as 0, whereas a negative width
  // fails.
  const Case cases[] = {
      {"10", 2, 10},
      {"30", 2, 30},
      {"", 2, 0},
      {"  ", 2, 0},
      {" 7", 2, 7},
      {"7 ", 2, 7},
      {"1 0", 3, 10},
      {"123", 2, 12},  // only the first w characters
      {"12x", 2, 12},
      {"-5", 2, -5},
      {"- 5", 3, -5},
      {"+7", 2, 7},
      {"5-", 2, std::nullopt},
      {"--5", 3, std::nullopt},
      {"-", 1, std::nullopt},
      {"+ ", 2, std::nullopt},
      {"1a", 2, std::nullopt},
      {"A", 2, std::nullopt},
      {"1.", 2, std::nullopt},
      {"\t1", 2, std::nullopt},
      {"9223372036854775807", 19, std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", 19, std::nullopt},
      {"-9223372036854775808", 20, std::numeric_limits<std::int64_t>::min()},
      {"-9223372036854775809", 20, std::nullopt},
      {"99999999999999999999999", 23, std::nullopt},
      {"5", 0, 0},
      {"5", -1, std::nullopt},
  };
  // Comparing optionals keeps a failed read distinct from a field of blanks, which yields 0.
  for (const Case& c : cases)
    EXPECT_EQ(read_integer(c.text, c.w), c.expected) << '"' << c.text << "\" I" << c.w;
}

}  // namespace
}  // namespace curvex

/*
 * Tests the summary check by its results: the status, the list of problems and the place and
 * wording of each. Most tests build a small JSON text from shared pieces, mark the byte where the
 * fault lies, take the mark out with Unmark and compare the reported line and column with the
 * counted ones. Others read example files, compare the check with the separate syntax check on
 * mutated files, or build texts of several megabytes. Status 0 stands for a valid file, 2 for one
 * that is not JSON and 3 for JSON that breaks a rule.
 */
#include "toolkit/summary_check.h"

#include "toolkit/json_syntax.h"

#include <gtest/gtest.h>

#include "tests/support/scratch.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace curvex::toolkit {
namespace {

// The path is built from a directory given at compile time, so the tests do not depend on the
// directory they are run from.
std::string ReadTestFile(const std::string& name) {
  return test_support::ReadExistingFile(std::string(CURVEX_TEST_DIR) + "/testdata/" + name);
}

// The example files of broken rules, with the place and message each gets.
struct FileCase {
  const char* file;
  std::int64_t status;
  // Both count from 1. For a member that is missing, the place is the opening brace of the object
  // that lacks it, as 1:1 for a file without "blocks".
  std::size_t line, column;
  const char* message;
};
// Each file holds a single fault, since the test demands exactly one problem. The places are tied
// to the files' layout: adding a blank or a line before the fault in a file means changing its row
// here.
const FileCase kInvalidFiles[] = {
    {"bad-status.sum", 3, 3, 29, "status 4 is not 0, 1, 2 or 3"},
    {"basis-needed.sum", 3, 4, 19, "HMX needs basis \"MASS\" or \"MOLE\""},
    {"duplicate-block.sum", 3, 2, 49, "block id \"B1\" is used by an earlier block"},
    {"duplicate-curve.sum", 3, 4, 4, "curve HCURVE 1 appears twice in block \"B1\""},
    {"missing-points-member.sum", 3, 3, 14, "\"points\" needs \"vfrac\""},
    {"no-blocks-member.sum", 3, 1, 1, "the file needs \"blocks\""},
    {"not-json.sum", 2, 1, 1, "not JSON: expected a value, found \"this\""},
    {"string-value.sum", 3, 3, 38,
     "value 2 of \"temperature\" is a string; values are numbers or null"},
    {"text-too-long.sum", 3, 2, 35,
     "\"model\" is longer than 12 characters: \"A-MODEL-NAME-TOO-LONG\""},
    {"truncated.sum", 2, 1, 58,
     "not JSON: the file ends inside the array that opens at line 1, column 57"},
    {"unequal-arrays.sum", 3, 3, 58, "\"temperature\" has 2 values, \"pressure\" has 1"},
    {"values-length.sum", 3, 4, 65,
     "\"values\" of MUMX LIQUID has 1 value, the curve has 2 points"},
    {"wrong-format.sum", 3, 1, 12,
     "\"format\" must be \"velmorsim-summary\", not \"some-other-format\""},
    {"wrong-version.sum", 3, 1, 44, "\"version\" must be 1, not 2"},
};

TEST(SummaryCheck, ExampleFilesOfBrokenRulesAreRefusedAtTheirFault) {
  for (const FileCase& c : kInvalidFiles) {
    SCOPED_TRACE(c.file);
    SummaryCheck check = CheckSummary(ReadTestFile(std::string("invalid/") + c.file));
    EXPECT_EQ(check.status, c.status);
    // An assertion that ends the test rather than an expectation, because the lines after it look
    // into the problem that must be there.
    ASSERT_EQ(check.problems.size(), 1u);
    const SummaryProblem* p = check.decisive();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->line, c.line);
    EXPECT_EQ(p->column, c.column);
    EXPECT_EQ(p->message, c.message);
    // The flag on the problem must agree with the status: only status 2 comes from a syntax fault,
    // and a broken rule must leave the flag unset.
    EXPECT_EQ(p->syntax, c.status == 2);
  }
}

// In the cases below a backquote marks the byte where the fault is to be
// reported; it is taken out before the text is checked.
constexpr char kMark = '`';

// A text ready to be checked and the place, counted from 1, where its mark stood.
struct Marked {
  std::string text;
  std::size_t line = 1, column = 1;
};

Marked Unmark(std::string marked) {
  Marked m;
  std::size_t at = marked.find(kMark);
  EXPECT_NE(at, std::string::npos) << marked;
  for (std::size_t i = 0; i < at; ++i) {
    unsigned char c = static_cast<unsigned char>(marked[i]);
    if (c == '\n') {
      ++m.line;
      m.column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++m.column;
    }
  }
  // Only the mark goes, and it stands after the counted bytes, so the place counted above holds
  // for the text without it.
  marked.erase(at, 1);
  m.text = std::move(marked);
  return m;
}

// These strings are built at run time, in the order they are defined in this file. The tables of
// cases further down are initialised from them, so they have to stay above those tables.
const std::string kHead = R"({"format": "velmorsim-summary", "version": 1, "blocks": [)";
const std::string kTail = "]}";
// A valid set of arrays with two points. Properties put on a curve with these points therefore
// need two values each, and a case with one or three values tests the length rule.
const std::string kPoints =
    R"("points": {"temperature": [300, 310], "pressure": [1e5, 1e5], "vfrac": [0, 0], "duty": [0, 5]})";

// A file of one block B1 with the given curves.
std::string OneBlock(const std::string& curves) {
  // The text given goes between the brackets of "hcurves", so it may hold several curves separated
  // by commas, or a mark in front of one of them.
  return kHead + R"({"id": "B1", "hcurves": [)" + curves + "]}" + kTail;
}
// A file of one curve of two points with the given properties.
std::string OneCurve(const std::string& properties) {
  // The curve has id 1 and no kind or column. The argument is the inside of the "properties"
  // array, so a case can give two properties to test a repeated profile.
  return OneBlock(R"({"id": 1, )" + kPoints + R"(, "properties": [)" + properties + "]}");
}

struct TextCase {
  // Shown when a case fails, to tell which row of the table it was; it is not compared with
  // anything.
  const char* what;
  std::string marked;
  std::int64_t status;
  const char* message;
};

// Each text breaks one rule and is otherwise valid, because the test demands exactly one problem.
// The mark goes where the fault is reported, which is not always where a reader would notice it: a
// string that is not closed is reported at its opening quote, a repeated curve at the brace of the
// second one, and a truncated file at its end while the message names the place of the object left
// open.
const TextCase kBadTexts[] = {
    // Not JSON.
    {"empty file", "`", 2, "not JSON: the file is empty"},
    {"blanks only", "`  \n  ", 2, "not JSON: the file is empty"},
    {"text after the document", kHead + kTail + " `x", 2,
     "not JSON: text after the end of the document: \"x\""},
    {"a string and more", "\"x\" `1", 2, "not JSON: text after the end of the document: \"1\""},
    {"a second document", kHead + kTail + "\n`{}", 2,
     "not JSON: text after the end of the document: \"{\""},
    {"string not closed", kHead + kTail.substr(0, 1) + ", `\"x}", 2,
     "not JSON: the string that starts here is not closed"},
    {"invalid escape", R"({"format": "velmorsim`\q-summary", "version": 1, "blocks": []})", 2,
     "not JSON: invalid escape \"\\q\" in a string"},
    {"leading zero", R"({"format": "velmorsim-summary", "version": `01, "blocks": []})", 2,
     "not JSON: invalid number \"01\""},
    {"bare minus",
     OneBlock(
         R"({"id": 1, "points": {"temperature": [`-], "pressure": [1], "vfrac": [0], "duty": [0]}})"),
     2, "not JSON: invalid number \"-\""},
    {"missing comma", OneBlock(R"({"id": 1, "points": {"temperature": [300.0 `310.0]}})"), 2,
     "not JSON: expected \",\" or \"]\" after an array element, found \"310.0\""},
    {"missing colon", R"({"format" `"velmorsim-summary"})", 2,
     "not JSON: expected \":\" after a member name, found a string"},
    {"unquoted name", R"({`format: 1})", 2,
     "not JSON: expected a member name in double quotes, found \"format\""},
    {"trailing comma", OneBlock(R"({"id": 1, "points": {"duty": [0, `]}})"), 2,
     "not JSON: expected a value, found \"]\""},
    {"invalid UTF-8", kHead + "{\"id\": \"B`\xff\"}" + kTail, 2,
     "not JSON: invalid UTF-8 in a string"},
    {"raw tab in a string", kHead + "{\"id\": \"B`\t1\"}" + kTail, 2,
     "not JSON: a control character in a string must be written as an escape (\\n, \\t, \\u0001)"},
    {"truncated inside a block", kHead + "\n {\"id\": \"B1\", \"hcurves\": [{\"id\": 1`", 2,
     "not JSON: the file ends inside the object that opens at line 2, column 27"},

    // JSON, but not a summary file.
    {"an array", "`[]", 3, "a summary file holds one JSON object, not an array"},
    {"no format", R"(`{"version": 1, "blocks": []})", 3,
     "the file needs \"format\": \"velmorsim-summary\""},
    {"no version", R"(`{"format": "velmorsim-summary", "blocks": []})", 3,
     "the file needs \"version\": 1"},
    {"format a number", R"({"format": `1, "version": 1, "blocks": []})", 3,
     "\"format\" must be \"velmorsim-summary\""},
    {"version a string", R"({"format": "velmorsim-summary", "version": `"1", "blocks": []})", 3,
     "\"version\" must be a whole number"},
    {"version a decimal", R"({"format": "velmorsim-summary", "version": `1.0, "blocks": []})", 3,
     "\"version\" must be a whole number, not 1.0"},
    {"blocks an object", R"({"format": "velmorsim-summary", "version": 1, "blocks": `{}})", 3,
     "\"blocks\" must be an array"},
    {"run an array", R"({"format": "velmorsim-summary", "version": 1, "run": `[], "blocks": []})",
     3, "\"run\" must be an object"},
    {"block a string", kHead + "`\"B1\"" + kTail, 3, "a block must be an object, not a string"},
    {"block without id", kHead + R"(`{"model": "HXCHG"})" + kTail, 3, "a block needs an \"id\""},
    {"blank block id", kHead + R"({"id": `"   "})" + kTail, 3, "block \"id\" is blank"},
    {"block id a number", kHead + R"({"id": `101})" + kTail, 3, "\"id\" must be a string"},
    {"control character", kHead + R"({"id": `"B\u0001"})" + kTail, 3,
     "\"id\" holds a control character"},
    {"repeated member", kHead + R"({"id": "B1", "id": `"B2"})" + kTail, 3,
     "\"id\" appears twice in this object"},
    {"hcurves an object", kHead + R"({"id": "B1", "hcurves": `{}})" + kTail, 3,
     "\"hcurves\" must be an array"},
    {"curve id a string", OneBlock(R"({"id": `"1", )" + kPoints + "}"), 3,
     "\"id\" must be a whole number"},
    {"curve id 0", OneBlock(R"({"id": `0, )" + kPoints + "}"), 3,
     "curve \"id\" must be at least 1, not 0"},
    {"curve id negative", OneBlock(R"({"id": `-3, )" + kPoints + "}"), 3,
     "curve \"id\" must be at least 1, not -3"},
    {"curve id a decimal", OneBlock(R"({"id": `2.5, )" + kPoints + "}"), 3,
     "\"id\" must be a whole number, not 2.5"},
    {"curve id beyond 64 bits", OneBlock(R"({"id": `9223372036854775808, )" + kPoints + "}"), 3,
     "\"id\" must be a whole number, not 9223372036854775808"},
    {"curve without id", OneBlock("`{" + kPoints + "}"), 3, "a curve needs an \"id\""},
    {"curve without points", OneBlock(R"(`{"id": 1})"), 3, "a curve needs \"points\""},
    {"points an array", OneBlock(R"({"id": 1, "points": `[]})"), 3, "\"points\" must be an object"},
    {"no temperature",
     OneBlock(R"({"id": 1, "points": `{"pressure": [1e5], "vfrac": [0], "duty": [0]}})"), 3,
     "\"points\" needs \"temperature\""},
    {"no point at all",
     OneBlock(
         R"({"id": 1, "points": {"temperature": `[], "pressure": [], "vfrac": [], "duty": []}})"),
     3, "\"temperature\" is empty: a curve has at least one point"},
    {"vfrac shorter",
     OneBlock(
         R"({"id": 1, "points": {"temperature": [1, 2, 3], "pressure": [1, 2, 3], "vfrac": `[0, 0], "duty": [0, 1, 2]}})"),
     3, "\"temperature\" has 3 values, \"vfrac\" has 2"},
    {"status longer",
     OneBlock(
         R"({"id": 1, "points": {"status": `[0, 0], "temperature": [1], "pressure": [1], "vfrac": [0], "duty": [0]}})"),
     3, "\"temperature\" has 1 value, \"status\" has 2"},
    {"status below 0",
     OneBlock(
         R"({"id": 1, "points": {"status": [0, `-1], "temperature": [1, 2], "pressure": [1, 2], "vfrac": [0, 0], "duty": [0, 1]}})"),
     3, "status -1 is not 0, 1, 2 or 3"},
    {"status a decimal",
     OneBlock(
         R"({"id": 1, "points": {"status": [`1.5, 0], "temperature": [1, 2], "pressure": [1, 2], "vfrac": [0, 0], "duty": [0, 1]}})"),
     3, "status 1.5 is not 0, 1, 2 or 3"},
    {"status null",
     OneBlock(
         R"({"id": 1, "points": {"status": [0, `null], "temperature": [1, 2], "pressure": [1, 2], "vfrac": [0, 0], "duty": [0, 1]}})"),
     3, "status 2 is null; a status is 0, 1, 2 or 3"},
    {"value true",
     OneBlock(
         R"({"id": 1, "points": {"temperature": [1], "pressure": [1], "vfrac": [0], "duty": [`true]}})"),
     3, "value 1 of \"duty\" is true or false; values are numbers or null"},
    {"value an array",
     OneBlock(
         R"({"id": 1, "points": {"temperature": [1, 2], "pressure": [1, `[2]], "vfrac": [0, 0], "duty": [0, 1]}})"),
     3, "value 2 of \"pressure\" is an array; values are numbers or null"},
    {"number out of range",
     OneBlock(
         R"({"id": 1, "points": {"temperature": [`1e400], "pressure": [1], "vfrac": [0], "duty": [0]}})"),
     3, "number 1e400 is out of range"},
    {"properties an object", OneBlock(R"({"id": 1, )" + kPoints + R"(, "properties": `{}})"), 3,
     "\"properties\" must be an array"},
    {"property a string", OneCurve("`\"HMX\""), 3, "a property must be an object, not a string"},
    {"property without name", OneCurve(R"(`{"phase": "TOTAL", "values": [1, 2]})"), 3,
     "a property needs a \"name\""},
    {"property without phase", OneCurve(R"(`{"name": "MWMX", "values": [1, 2]})"), 3,
     "a property needs a \"phase\""},
    {"property without values", OneCurve(R"(`{"name": "MWMX", "phase": "TOTAL"})"), 3,
     "a property needs \"values\""},
    {"values longer", OneCurve(R"({"name": "KMX", "phase": "VAPOR", "values": `[1, 2, 3]})"), 3,
     "\"values\" of KMX VAPOR has 3 values, the curve has 2 points"},
    {"blank basis",
     OneCurve(R"({"name": "CPMX", "phase": "VAPOR", "basis": `"", "values": [1, 2]})"), 3,
     "CPMX needs basis \"MASS\" or \"MOLE\", not a blank basis"},
    {"other basis",
     OneCurve(R"({"name": "RHOMX", "phase": "VAPOR", "basis": `"WT", "values": [1, 2]})"), 3,
     "RHOMX needs basis \"MASS\" or \"MOLE\", not \"WT\""},
    {"repeated profile",
     OneCurve(
         R"({"name": "HMX", "phase": "VAPOR", "basis": "MASS", "values": [1, 2]}, `{"name": "HMX", "phase": "VAPOR ", "basis": "MASS", "values": [3, 4]})"),
     3, "property HMX VAPOR MASS appears twice in this curve"},
    {"repeated curve in a column",
     OneBlock(R"({"id": 2, "kind": "REBOILER", "column": "COL1", )" + kPoints +
              R"(}, `{"id": 2, "kind": "REBOILER", "column": "COL1 ", )" + kPoints + "}"),
     3, "curve REBOILER 2 of column COL1 appears twice in block \"B1\""},
};

// The text is checked without its mark, and the place is compared with the one counted by Unmark,
// so a case can be edited without counting columns by hand.
TEST(SummaryCheck, EachBrokenRuleIsReportedWhereItIs) {
  for (const TextCase& c : kBadTexts) {
    SCOPED_TRACE(c.what);
    Marked m = Unmark(c.marked);
    SummaryCheck check = CheckSummary(m.text);
    EXPECT_EQ(check.status, c.status);
    ASSERT_EQ(check.problems.size(), 1u) << check.problems[0].message;
    EXPECT_EQ(check.problems[0].line, m.line);
    EXPECT_EQ(check.problems[0].column, m.column);
    EXPECT_EQ(check.problems[0].message, c.message);
  }
}

// The member begins like a null where an array belongs, which could be taken for a value of the
// wrong type and given status 3. The syntax fault has to win: status 2, with the word quoted as it
// stands.
TEST(SummaryCheck, MisspeltLiteralIsNotJsonEvenWhereAnArrayWasExpected) {
  Marked m = Unmark(kHead + R"({"id": "B1", "hcurves": `nul})" + kTail);
  SummaryCheck check = CheckSummary(m.text);
  EXPECT_EQ(check.status, 2);
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0].message, "not JSON: expected a value, found \"nul\"");
  EXPECT_EQ(check.problems[0].column, m.column);
}

// A member the format does not know is skipped, but its value is still read as JSON. Here the
// fault lies two levels down, in an array inside an object, so looking for the closing brace alone
// would not find it.
TEST(SummaryCheck, IgnoredMembersMustStillBeJson) {
  Marked m = Unmark(
      R"({"format": "velmorsim-summary", "version": 1, "extra": {"a": [1, `tru]}, "blocks": []})");
  SummaryCheck check = CheckSummary(m.text);
  EXPECT_EQ(check.status, 2);
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0].column, m.column);
}

// Tests both sides of the limit: the deepest file that is accepted, and one level more, which is
// refused at the bracket that goes too deep.
TEST(SummaryCheck, NestingBeyondTheReadersLimitIsNotJson) {
  // The file's object is the first level; 999 arrays inside it make 1000.
  auto file = [](std::size_t arrays, bool mark_last) {
    // One bracket fewer than asked for, as the last is added below, with or without a mark in
    // front. For three arrays with a mark this gives "[[`[" and then "]]]".
    std::string deep(arrays - 1, '[');
    deep += mark_last ? "`[" : "[";
    deep += std::string(arrays, ']');
    return R"({"format": "velmorsim-summary", "version": 1, "extra": )" + deep +
           R"(, "blocks": []})";
  };
  EXPECT_EQ(CheckSummary(file(999, false)).status, 0);
  // With 1000 arrays inside the object the innermost is level 1001, so the mark stands before the
  // first bracket beyond the limit.
  Marked m = Unmark(file(1000, true));
  SummaryCheck check = CheckSummary(m.text);
  EXPECT_EQ(check.status, 2);
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0].message,
            "not JSON: objects and arrays are nested more than 1000 deep");
  EXPECT_EQ(check.problems[0].column, m.column);
}

// Every text member at its width and one character beyond.
struct WidthCase {
  // The member's name as the message quotes it, which must be the same as in the text the function
  // builds.
  const char* member;
  std::size_t width;
  // Builds a whole file around the text. The argument comes with its quotes, so that a mark can be
  // put in front of the opening one. A plain function pointer is enough because the lambdas in the
  // table capture nothing.
  std::string (*file)(const std::string& quoted_text);
};
// A file built here has to be valid apart from the length of the one text, as the test expects
// status 0 when the text just fills its width.
const WidthCase kWidths[] = {
    {"release", 20,
     [](const std::string& t) {
       return R"({"format": "velmorsim-summary", "version": 1, "run": {"release": )" + t +
              R"(}, "blocks": []})";
     }},
    {"runid", 8,
     [](const std::string& t) {
       return R"({"format": "velmorsim-summary", "version": 1, "run": {"runid": )" + t +
              R"(}, "blocks": []})";
     }},
    {"date", 80,
     [](const std::string& t) {
       return R"({"format": "velmorsim-summary", "version": 1, "run": {"date": )" + t +
              R"(}, "blocks": []})";
     }},
    {"text", 80,
     [](const std::string& t) {
       return R"({"format": "velmorsim-summary", "version": 1, "run": {"text": )" + t +
              R"(}, "blocks": []})";
     }},
    {"id", 128, [](const std::string& t) { return kHead + R"({"id": )" + t + "}" + kTail; }},
    {"model", 12,
     [](const std::string& t) { return kHead + R"({"id": "B1", "model": )" + t + "}" + kTail; }},
    {"kind", 16,
     [](const std::string& t) {
       // A kind of sixteen X characters has to pass, so this test also shows that the kind is not
       // held to a fixed list of words.
       return OneBlock(R"({"id": 1, "kind": )" + t + ", " + kPoints + "}");
     }},
    {"column", 8,
     [](const std::string& t) {
       return OneBlock(R"({"id": 1, "column": )" + t + ", " + kPoints + "}");
     }},
    {"name", 12,
     [](const std::string& t) {
       // The name made of X characters is in no table of properties. It passes because an unknown
       // property is allowed and needs no basis.
       return OneCurve(R"({"name": )" + t + R"(, "phase": "TOTAL", "values": [1, 2]})");
     }},
    {"phase", 8,
     [](const std::string& t) {
       return OneCurve(R"({"name": "MWMX", "phase": )" + t + R"(, "values": [1, 2]})");
     }},
    {"basis", 4,
     [](const std::string& t) {
       // MWMX is a property whose basis does not count, so "XXXX" is accepted here. With HMX the
       // same text would be refused for not being MASS or MOLE, and the width could not be tested
       // alone.
       return OneCurve(R"({"name": "MWMX", "phase": "TOTAL", "basis": )" + t +
                       R"(, "values": [1, 2]})");
     }},
};

TEST(SummaryCheck, TextsMayFillTheirWidthButNotMore) {
  for (const WidthCase& c : kWidths) {
    SCOPED_TRACE(c.member);
    // For "basis" these are four and five characters: the first must pass and the second fail, so
    // a limit wrong by one in either direction is noticed.
    std::string fits(c.width, 'X'), too_long(c.width + 1, 'X');
    EXPECT_EQ(CheckSummary(c.file("\"" + fits + "\"")).status, 0);
    // The mark goes before the opening quote, since that is the column reported for a text that is
    // too long, not the first character beyond the width.
    Marked m = Unmark(c.file("`\"" + too_long + "\""));
    SummaryCheck check = CheckSummary(m.text);
    EXPECT_EQ(check.status, 3);
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0].message, "\"" + std::string(c.member) + "\" is longer than " +
                                             std::to_string(c.width) + " characters: \"" +
                                             too_long + "\"");
    EXPECT_EQ(check.problems[0].column, m.column);
  }
}

// The other side of the refusals above: unusual texts that are still valid and must give status 0,
// an empty list and no decisive problem.
TEST(SummaryCheck, ValidFilesPass) {
  std::string minimal = ReadTestFile("minimal.sum");
  std::string variants = ReadTestFile("variants.sum");
  std::string crlf;
  // Each line feed becomes a carriage return and a line feed, and the other characters are copied,
  // so the content is the same as that of the file with plain line ends.
  for (char c : variants) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Builds one curve of 1001 points. In each array the first value is written out and the loop,
  // starting at 1, adds 1000 more, so the four arrays have equal lengths and no length rule is
  // broken.
  std::string long_curve = OneBlock(R"({"id": 1, "points": {"temperature": [)" +
                                    [] {
                                      std::string s = "300";
                                      for (int i = 1; i < 1001; ++i) s += ", 300";
                                      return s;
                                    }() +
                                    R"(], "pressure": [1e5)" +
                                    [] {
                                      std::string s;
                                      for (int i = 1; i < 1001; ++i) s += ", 1e5";
                                      return s;
                                    }() +
                                    R"(], "vfrac": [0)" +
                                    [] {
                                      std::string s;
                                      for (int i = 1; i < 1001; ++i) s += ", 0";
                                      return s;
                                    }() +
                                    R"(], "duty": [null)" +
                                    [] {
                                      // Nulls are allowed as values of a point, so a duty array
                                      // made of nothing else is valid.
                                      std::string s;
                                      for (int i = 1; i < 1001; ++i) s += ", null";
                                      return s;
                                    }() +
                                    "]}}");
  // Two of the cases pair with refusals above. Curves with the same id are told apart by kind and
  // column, whereas two with the same id, kind and column are refused. And 1e-400, too small for a
  // double, is accepted, whereas 1e400 is out of range.
  struct Valid {
    const char* what;
    std::string text;
  } cases[] = {
      {"minimal", minimal},
      {"variants", variants},
      {"byte order mark", "\xEF\xBB\xBF" + minimal},
      {"CR LF line ends", crlf},
      {"escapes in texts", kHead + R"({"id": "\u0042\u0031 \"X\"", "model": "A\/B"})" + kTail},
      {"no blocks", kHead + kTail},
      {"same curve id in other kinds and columns",
       OneBlock(R"({"id": 1, )" + kPoints + R"(}, {"id": 1, "kind": "REBOILER", )" + kPoints +
                R"(}, {"id": 1, "column": "COL1", )" + kPoints + "}")},
      {"basis of a property whose basis does not count",
       OneCurve(
           R"({"name": "MUMX", "phase": "VAPOR", "basis": "MASS", "values": [1, 2]}, {"name": "MUMX", "phase": "VAPOR", "basis": "MOLE", "values": [1, 2]})")},
      {"a curve over 1000 points", long_curve},
      {"tiny and large numbers",
       OneBlock(
           R"({"id": 1, "points": {"temperature": [1e-400], "pressure": [-0.0], "vfrac": [1E+2], "duty": [1.7976931348623157e308]}})")},
  };
  for (const Valid& c : cases) {
    SCOPED_TRACE(c.what);
    SummaryCheck check = CheckSummary(c.text);
    EXPECT_EQ(check.status, 0);
    EXPECT_TRUE(check.problems.empty()) << check.problems[0].message;
    // With no problem there is nothing to decide, and the answer is a null pointer, so callers
    // must test it before use.
    EXPECT_EQ(check.decisive(), nullptr);
  }
}

// A broken rule does not stop the check. The first block has a model that is too long, yet its
// curve is still checked and its id still counts as used, which is why the second "B1" is
// reported.
TEST(SummaryCheck, EveryBrokenRuleOfAFileIsListedInFileOrder) {
  std::string text =
      R"({"format": "velmorsim-summary", "version": 1, "blocks": [
  {"id": "B1", "model": "MODEL-NAME-TOO-LONG", "hcurves": [
    {"id": 1, "points": {"status": [5], "temperature": [300], "pressure": [1e5], "vfrac": [0], "duty": [0]}}]},
  {"id": "B1"},
  {"model": "HXCHG"}]})";
  SummaryCheck check = CheckSummary(text);
  EXPECT_EQ(check.status, 3);
  ASSERT_EQ(check.problems.size(), 4u);
  // Column 25 is the opening quote of the model: two blanks, then the brace in column 3, the id
  // member up to column 13, and the name "model" from column 16 to 22.
  EXPECT_EQ(DescribeProblem("f.sum", check.problems[0]),
            "f.sum:2:25: \"model\" is longer than 12 characters: \"MODEL-NAME-TOO-LONG\"");
  EXPECT_EQ(DescribeProblem("f.sum", check.problems[1]),
            "f.sum:3:37: status 5 is not 0, 1, 2 or 3");
  EXPECT_EQ(DescribeProblem("f.sum", check.problems[2]),
            "f.sum:4:10: block id \"B1\" is used by an earlier block");
  EXPECT_EQ(DescribeProblem("f.sum", check.problems[3]), "f.sum:5:3: a block needs an \"id\"");
  // Where no syntax fault is present, the first problem in file order is the decisive one. The
  // addresses are compared, so it must point into the list and not at a copy.
  EXPECT_EQ(check.decisive(), &check.problems[0]);
}

// The syntax fault comes last in the list, since nothing after it can be read, but it sets the
// status to 2 and is the decisive problem ahead of the two broken rules before it.
TEST(SummaryCheck, BrokenRulesBeforeASyntaxFaultAreKeptAndTheFaultDecides) {
  // The missing comma after "B2" puts the fault at column 15 of the third line, the quote that
  // opens "model". The two lines before it each break a rule without breaking the syntax.
  std::string text =
      "{\"format\": \"velmorsim-summary\", \"version\": 2, \"blocks\": [\n"
      "  {\"id\": \"B1\", \"model\": 7},\n"
      "  {\"id\": \"B2\" \"model\": \"HXCHG\"}]}";
  SummaryCheck check = CheckSummary(text);
  EXPECT_EQ(check.status, 2);
  ASSERT_EQ(check.problems.size(), 3u);
  EXPECT_EQ(DescribeProblem("f", check.problems[0]), "f:1:44: \"version\" must be 1, not 2");
  EXPECT_EQ(DescribeProblem("f", check.problems[1]), "f:2:25: \"model\" must be a string");
  EXPECT_EQ(DescribeProblem("f", check.problems[2]),
            "f:3:15: not JSON: expected \",\" or \"}\" after a member, found a string");
  EXPECT_EQ(check.decisive(), &check.problems[2]);
}

}  // namespace
}  // namespace curvex::toolkit

namespace curvex::toolkit {
namespace {

// The reader and the plain syntax check must agree on what is JSON: a file the
// reader takes for JSON that is not would slip through, and a fault the check
// cannot find would be reported in the reader's own words. And reading a file
// in pieces must find what reading it whole finds. Mutations of a valid file:
// one byte deleted, inserted or replaced by a character that matters to JSON.
TEST(SummaryCheck, ReaderAndSyntaxCheckAgreeOnMutatedFiles) {
  const std::string base = ReadTestFile("variants.sum");
  // Holds brackets, quotes, digits, the letters of true, false and null, a line feed, a control
  // character and a byte that cannot occur in UTF-8, so that a single change often hits the
  // syntax.
  const std::string significant = "{}[],:\"\\ 0123456789-+.eEtrufalsn\n\x01\xff";
  // A fixed seed gives the same 3000 mutations on each run, so the round number in a failure
  // message is enough to find the case again.
  std::uint64_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat after short periods, and the remainders taken below
    // would show it. The shift drops the low 33 bits and leaves 31, far more than the length of
    // the text needs.
    return static_cast<std::size_t>(seed >> 33);
  };
  int not_json = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = base;
    std::size_t at = next() % text.size();
    char c = significant[next() % significant.size()];
    // Deletes a byte, inserts one before the position, or replaces one. A replacement may put back
    // the same character; the text is then unchanged and still has to pass the comparison.
    switch (next() % 3) {
      case 0:
        text.erase(at, 1);
        break;
      case 1:
        text.insert(at, 1, c);
        break;
      default:
        text[at] = c;
        break;
    }
    SummaryCheck check = CheckSummary(text);
    // This checker is run on its own and gives the verdict the reader is held to, so neither is
    // compared with a table of expected results.
    bool syntax_fault = FindSyntaxFault(text).has_value();
    // Ends the test at the first disagreement and prints the mutated text, since the steps below
    // rely on the two having the same view of the syntax.
    ASSERT_EQ(check.status == kSummaryNotJson, syntax_fault) << "round " << round << ":\n" << text;
    if (syntax_fault) {
      ++not_json;
      // Searching backwards from position 0 can only match at the start, so this tests for the
      // prefix.
      EXPECT_EQ(check.decisive()->message.rfind("not JSON: ", 0), 0u);
      EXPECT_EQ(check.decisive()->message, "not JSON: " + FindSyntaxFault(text)->message);
    }
    // The same file with an escape in the name "format" is read whole, not in
    // pieces; it must meet the same problems (columns shift on that line only).
    std::size_t key = text.find("\"format\"");
    if (key != std::string::npos) {
      std::string escaped = text;
      escaped.replace(key, 8, "\"form\\u0061t\"");
      // Counted from 1, as the problems count their lines: the line feeds before the name, plus
      // one.
      std::size_t key_line = 1 + std::count(text.begin(), text.begin() + key, '\n');
      SummaryCheck whole = CheckSummary(escaped);
      ASSERT_EQ(whole.status, check.status) << "round " << round << ":\n" << text;
      // Messages of a syntax fault may quote the text, escape included.
      if (!syntax_fault) {
        // Checked before the loop below, which uses one index for both lists and would run past
        // the end of the shorter one.
        ASSERT_EQ(whole.problems.size(), check.problems.size()) << "round " << round << ":\n"
                                                                << text;
      }
      for (std::size_t i = 0; !syntax_fault && i < whole.problems.size(); ++i) {
        EXPECT_EQ(whole.problems[i].message, check.problems[i].message) << "round " << round;
        EXPECT_EQ(whole.problems[i].line, check.problems[i].line) << "round " << round;
        // Columns on the line of the name are not compared, because of the shift; the message and
        // the line number still are.
        if (check.problems[i].line != key_line) {
          EXPECT_EQ(whole.problems[i].column, check.problems[i].column) << "round " << round;
        }
      }
    }
  }
  // Guards the test itself: if the mutations seldom broke the syntax, the agreement above would
  // prove little.
  EXPECT_GT(not_json, 1000);  // the mutations do reach the syntax paths
}

}  // namespace
}  // namespace curvex::toolkit

namespace curvex::toolkit {
namespace {

// The example of the user documentation is a file CURVEX accepts.
TEST(SummaryCheck, TheDocumentedExampleIsValid) {
  std::ifstream in(std::string(CURVEX_SOURCE_DIR) + "/docs/summary-file.md");
  ASSERT_TRUE(in.good());
  std::ostringstream s;
  s << in.rdbuf();
  std::string doc = s.str();
  std::size_t begin = doc.find("```json\n");
  ASSERT_NE(begin, std::string::npos);
  // Steps over the opening fence, which is three backquotes, "json" and a line feed, 8 characters
  // in all.
  begin += 8;
  // The search starts after the opening fence, as it would otherwise find that fence again.
  std::size_t end = doc.find("```", begin);
  ASSERT_NE(end, std::string::npos);
  SummaryCheck check = CheckSummary(doc.substr(begin, end - begin));
  EXPECT_EQ(check.status, 0);
  EXPECT_TRUE(check.problems.empty()) << check.problems[0].message;
}

}  // namespace
}  // namespace curvex::toolkit

namespace curvex::toolkit {
namespace {

// Joins copies of the value with commas, without one at the end: "0" and 3 give "0, 0, 0". The
// first copy is always there, so n must be at least 1.
std::string Repeated(const std::string& value, std::size_t n) {
  std::string s = value;
  for (std::size_t i = 1; i < n; ++i) s += ", " + value;
  return s;
}

// Most files are read a few blocks at a time; a block too large for that is
// read where it stands, and a member of the file as large likewise. Faults in
// them are found at the same places.
TEST(SummaryCheck, LargeBlocksAndMembersAreCheckedLikeSmallOnes) {
  // A value such as "300.5" takes 7 bytes with its comma and blank, so 150000 of them make 1.05
  // million bytes.
  const std::size_t n = 150000;  // five arrays of about 1 MB each
  // The status array has one zero fewer and then the marked 7, which makes its length equal to the
  // others. The bad status is thus the only fault, and it is the very last value of the block.
  std::string points = R"("points": {"temperature": [)" + Repeated("300.5", n) +
                       R"(], "pressure": [)" + Repeated("1.0e5", n) + R"(], "vfrac": [)" +
                       Repeated("0.125", n) + R"(], "duty": [)" + Repeated("-1234", n) +
                       R"(], "status": [)" + Repeated("0", n - 1) + ", `7]}";
  std::string big_block = R"({"id": "BIG", "hcurves": [{"id": 1, )" + points + "}]}";
  // The 1200000 ones take about 3.6 million bytes in a member that is otherwise ignored, and the
  // fault comes after them, so it is found only if the member is read to its end.
  std::string extra = R"("extra": {"numbers": [)" + Repeated("1", 1200000) + R"(], "bad": `tru}, )";
  struct {
    const char* what;
    std::string marked;
    std::int64_t status;
    const char* message;
  } cases[] = {
      {"a large block", kHead + R"({"id": "B0"}, )" + big_block + R"(, {"id": "B2"})" + kTail, 3,
       "status 7 is not 0, 1, 2 or 3"},
      {"a large member",
       R"({"format": "velmorsim-summary", "version": 1, )" + extra + R"("blocks": []})", 2,
       "not JSON: expected a value, found \"tru\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps the cases honest: were the counts above lowered, the texts might be small enough for
    // the ordinary way of reading and the test would no longer reach the other.
    ASSERT_GT(c.marked.size(), 2u << 20);
    Marked m = Unmark(c.marked);
    SummaryCheck check = CheckSummary(m.text);
    EXPECT_EQ(check.status, c.status);
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0].message, c.message);
    EXPECT_EQ(check.problems[0].line, m.line);
    EXPECT_EQ(check.problems[0].column, m.column);
  }
  // Without the faults both are valid.
  std::string valid_block = big_block;
  // Replaces two characters, the mark and the 7, by an allowed status, so the text needs no
  // Unmark.
  valid_block.replace(valid_block.find("`7"), 2, "3");
  EXPECT_EQ(CheckSummary(kHead + valid_block + kTail).status, 0);
  std::string valid_extra = extra;
  // The mark and "tru" are 4 characters, as is "true", so the length of the text stays the same.
  valid_extra.replace(valid_extra.find("`tru"), 4, "true");
  EXPECT_EQ(CheckSummary(R"({"format": "velmorsim-summary", "version": 1, )" + valid_extra +
                         R"("blocks": []})")
                .status,
            0);
}

}  // namespace
}  // namespace curvex::toolkit

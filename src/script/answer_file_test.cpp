/*
 * Checks reading, writing and question matching through the public functions, mostly with tables
 * of inputs and expected results. Parse is the helper for text that must be valid: it turns a
 * parse error into a test failure and still returns the entries read before it. The writing test
 * sends its lines back through Parse, so writer and reader are held to the same rules.
 */
#include "script/answer_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace curvex::script {
namespace {

std::vector<AnswerEntry> Parse(const std::string& text) {
  std::vector<AnswerEntry> entries;
  const std::optional<AnswerFileError> error = ParseAnswerFile(text, entries);
  // The streamed part is evaluated when the check fails, so `error` is dereferenced only when it
  // holds a value.
  EXPECT_FALSE(error) << text << " -> line " << error->line << ": " << error->message;
  return entries;
}

TEST(AnswerFileParse, EntriesCommentsBlankLinesAndCrLf) {
  const std::vector<AnswerEntry> entries = Parse(
      "# CURVEX 1.1.0 answer file\r\n"
      "\r\n"
      "   # an indented comment\n"
      "Please enter the VELMORSIM runid. = case1\r\n"
      "\t\n"
      "Please enter a stream name (up to 20 characters) for the data. =\r\n"
      "Please select a block id from the list. =   E-101  \n"
      "Please enter a process name. = a = b # not a comment\n"
      "Press RETURN to continue ... = ?");  // a last line without its line end
  // `want` has five rows and the loop below runs over `entries`, so a wrong count must stop the
  // test here.
  ASSERT_EQ(entries.size(), 5u);
  const struct {
    int line;
    const char* question;
    const char* answer;
  } want[] = {
      {4, "Please enter the VELMORSIM runid.", "case1"},
      {6, "Please enter a stream name (up to 20 characters) for the data.", ""},
      {7, "Please select a block id from the list.", "E-101"},  // bare answers are trimmed
      {8, "Please enter a process name.", "a = b # not a comment"},
      {9, "Press RETURN to continue ...", "?"},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].line, want[i].line);
    EXPECT_EQ(entries[i].question, want[i].question);
    EXPECT_EQ(entries[i].answer, want[i].answer);
  }
}

TEST(AnswerFileParse, QuotedFieldsKeepBlanksAndEscapes) {
  // The doubled backslashes put the escapes themselves into the text, so it is the parser that
  // turns \x00 into a byte. An empty question is accepted in quotes, as are blanks after a closing
  // quote.
  const std::vector<AnswerEntry> entries = Parse(
      "\"1 = 2?\" = \"  two blanks before, one after \"\n"
      "\"\" = \"a \\\"quoted\\\" \\\\ word\\tand a tab\"\n"
      "Q = \"nul \\x00 and cr \\x0d\"  \n");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].question, "1 = 2?");
  EXPECT_EQ(entries[0].answer, "  two blanks before, one after ");
  EXPECT_EQ(entries[1].question, "");
  EXPECT_EQ(entries[1].answer, "a \"quoted\" \\ word\tand a tab");
  // The explicit length 14 keeps the NUL and what follows it; as a plain literal the text would
  // end after "nul ".
  EXPECT_EQ(entries[2].answer, std::string("nul \0 and cr \r", 14));
}

TEST(AnswerFileParse, BadLinesAreNamedWithTheirNumber) {
  // An unclosed question swallows its own " = ", so the quotes are reported and not the separator.
  // After \x4 the second digit would be the closing quote, hence the unknown escape. In the row
  // that starts with a comment, the last quote is escaped and so closes nothing.
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"Q = a\njust some words\n", 2, "no \" = \" between question and answer"},
      {"Q=a\n", 1, "no \" = \" between question and answer"},
      {"\"open question = a\n", 1, "quotes not closed on their line"},
      {"\"Q\" a\n", 1, "no '=' after the quoted question"},
      {"Q = \"a\" b\n", 1, "text after the closing quote of the answer"},
      {"Q = \"a\\q\"\n", 1, "unknown escape in quotes (use \\\" \\\\ \\t or \\xHH)"},
      {"Q = \"a\\x4\"\n", 1, "unknown escape in quotes (use \\\" \\\\ \\t or \\xHH)"},
      {"# c\r\n\r\nQ = \"a\\\"\r\n", 3, "quotes not closed on their line"},
      {"Q = \"two\\x0Alines\"\n", 1, "an answer cannot hold a line end (\\x0A)"},
  };
  for (const auto& c : cases) {
    std::vector<AnswerEntry> entries;
    const std::optional<AnswerFileError> error = ParseAnswerFile(c.text, entries);
    // Stops before `error` could be dereferenced without a value.
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_EQ(error->message, c.message) << c.text;
  }
}

TEST(AnswerFileFormat, WritesBareWhereItCanAndReadsBackExactly) {
  // Strings rather than char pointers, because one answer holds a NUL and its length of 4 must
  // reach FormatAnswerEntry.
  const struct {
    std::string question, answer, line;
  } cases[] = {
      {"Please enter the VELMORSIM runid.", "case1", "Please enter the VELMORSIM runid. = case1"},
      {"Q.", "", "Q. ="},
      {"Q.", "?", "Q. = ?"},
      {"Q.", " lead", "Q. = \" lead\""},
      {"Q.", "trail ", "Q. = \"trail \""},
      {"Q.", "\"x", "Q. = \"\\\"x\""},
      {"Q.", "a = b", "Q. = a = b"},
      {"Q.", "tab\there", "Q. = \"tab\\there\""},
      {"Q.", std::string("n\0l\r", 4), "Q. = \"n\\x00l\\x0D\""},
      {"Q.", "caf\xc3\xa9", "Q. = caf\xc3\xa9"},
      {"a = b", "x", "\"a = b\" = x"},
      {"a=b", "x", "\"a=b\" = x"},
      {"# not a comment", "x", "\"# not a comment\" = x"},
      {"", "x", "\"\" = x"},
      {"say \"hi\"", "x", "say \"hi\" = x"},
  };
  for (const auto& c : cases) {
    const std::string line = FormatAnswerEntry(c.question, c.answer);
    EXPECT_EQ(line, c.line);
    // Comparing the text alone would not show that the reader agrees with the writer, so the same
    // line goes back through the parser.
    const std::vector<AnswerEntry> back = Parse(line + "\n");
    ASSERT_EQ(back.size(), 1u) << line;
    EXPECT_EQ(back[0].question, c.question) << line;
    EXPECT_EQ(back[0].answer, c.answer) << line;
  }
}

TEST(AnswerFileQuestion, IsThePromptLineWithoutItsMarker) {
  // " 1 > " loses its marker and gives "1". Where the marker stands on a line of its own, nothing
  // is left of that line and the one above is the question. Blank text gives an empty question.
  const struct {
    const char* prompt_text;
    const char* question;
  } cases[] = {
      {" Please enter the VELMORSIM runid. > ", "Please enter the VELMORSIM runid."},
      // a long prompt stands on its own line, the marker on the next
      {"  \n Please enter the output file name. (Default is /runs/case1.dri)\n > ",
       "Please enter the output file name. (Default is /runs/case1.dri)"},
      // a table and messages before the prompt are not part of it
      {" +-------+\n | E-101 |\n +-------+\n  \n Please select a block id from the list. > ",
       "Please select a block id from the list."},
      {"  \n  Two liquid phases are available for property MUMX\n  Do you wish to write "
       "LIQUID phase 1 or 2 ? (1/2) > ",
       "Do you wish to write LIQUID phase 1 or 2 ? (1/2)"},
      {" Press RETURN to continue ...", "Press RETURN to continue ..."},
      {"  \n HIT RETURN TO CONTINUE ", "HIT RETURN TO CONTINUE"},
      {" 1 > ", "1"},
      {"", ""},
      {"  \n  \n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuestionOf(c.prompt_text), c.question) << c.prompt_text;
}

TEST(AnswerFileQuestion, SameQuestionIgnoresCaseBlanksAndTheOfferedDefault) {
  // Rows whose defaults differ still match, even where the closing parenthesis is cut off. The row
  // "without extension" fails because the wording before the default differs.
  const struct {
    const char* recorded;
    const char* asked;
    bool same;
  } cases[] = {
      {"Please select a block id from the list.", "Please select a block id from the list.", true},
      {"please  select a BLOCK id from the list.", "Please select a block id from the list.", true},
      {"Please enter the output file name. (Default is /a/run.dri)",
       "Please enter the output file name. (Default is /b/other/run.dri)", true},
      // a default cut short by the 80 columns of the prompt
      {"Please enter the output file name. (Default is /a/run.dri)",
       "Please enter the output file name. (Default is /very/long/path/that/is/cu", true},
      {"Please enter the output file name. (Default is /a/run.dri)",
       "Please enter output file name without extension.", false},
      {"Please select a block id from the list.", "Do you want to overwrite it? (Y/N)", false},
      {"Please select an id from the list.", "Please select a block id from the list.", false},
      {"1", "2", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameQuestion(c.recorded, c.asked), c.same) << c.recorded << " / " << c.asked;
}

}  // namespace
}  // namespace curvex::script

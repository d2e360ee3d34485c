/*
 * Runs ask and wait_for_return against a Console over string streams and checks what they return
 * and leave in the answer field. A Dialogue takes its whole typed input up front, and its out
 * stream collects the transcript across calls. Typed lines are not echoed into it, so a refused
 * answer shows up as prompt, complaint and prompt again. Input is consumed in order, so a call
 * that reads a line too many or too few upsets the next read or ends in EndOfConsoleInput.
 * Expected help output comes from a text file in the test directory.
 */
#include "console/ask.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace curvex {
namespace {

// Binary mode keeps the bytes as stored, line ends included, because the result is compared with
// the transcript character by character. A file that cannot be opened gives an empty string, not
// an error.
std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Read on the first call and kept for the rest of the run.
const std::string& help_text() {
  static const std::string text = read_file(CURVEX_TEST_DIR "/testdata/help.txt");
  return text;
}

// The help text up to and including its n-th pause.
std::string help_up_to_pause(int n) {
  // Must match the help file's wording exactly, since the pauses are located by searching for it.
  const std::string pause = " Press RETURN to continue ...";
  std::size_t at = 0;
  // The first search starts at 0; later ones start one past the previous match, or they would find
  // the same pause again. The text must hold at least n pauses, with n from 1.
  for (int i = 0; i < n; ++i) at = help_text().find(pause, i == 0 ? 0 : at + 1);
  return help_text().substr(0, at + pause.size());
}

// A console over string streams with the typed lines as its input.
struct Dialogue {
  explicit Dialogue(std::string input) : in(std::move(input)), console(in, out) {}
  std::istringstream in;
  std::ostringstream out;
  // Declared after in and out because members are built in declaration order and the console keeps
  // hold of both streams.
  Console console;
};

// Gives the full content of a blank-filled field, for comparison with view(). A string longer than
// width would be cut.
std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// The leading blank is the one a free-form message record puts before its items.
constexpr const char* kTooMany = " Too many characters. Please re-enter.\n";

// The limit is prompt length plus max_length up to 77. The 69-letter prompt with 8 trailing blanks
// stays on one line at 8 because 69 + 8 = 77; with its blanks counted it would be 85.
TEST(AskPrompt, OneLineWhilePromptAndAnswerFitElseTheAnswerStartsALineOfItsOwn) {
  const std::string p34(34, 'p');  // lengths named by the prompt's size
  const std::string p61 = std::string(60, 'q') + "?";
  const std::string p74(74, 'r');
  const std::string p75(75, 's');
  const std::string p80 = std::string(79, 't') + "u";
  struct Case {
    std::string prompt;
    std::int64_t max_length;
    std::string shown;
  } const cases[] = {
      {p61, 3, " " + p61 + " > "},
      {p34, 80, " " + p34 + "\n > "},
      {p74, 3, " " + p74 + " > "},    // 74 + 3 = 77: still one line
      {p75, 3, " " + p75 + "\n > "},  // 78: two lines
      {"Block id", 128, " Block id\n > "},
      // The length of a prompt leaves out its trailing blanks.
      {"Name     ", 8, " Name > "},
      {std::string(69, 'v') + "        ", 8, " " + std::string(69, 'v') + " > "},
      // A prompt beyond 80 characters is cut after its 80th.
      {p80 + "CUT AWAY", 2, " " + p80 + "\n > "},
      {"", 3, "   > "},  // an empty prompt has length 1: one blank
  };
  for (const Case& c : cases) {
    // One character is within the smallest max_length used here, 2, so the prompt is shown exactly
    // once.
    Dialogue d("A\n");
    Text<80> answer;
    EXPECT_EQ(ask(d.console, c.prompt, c.max_length, answer), kAnswerGiven) << c.prompt;
    EXPECT_EQ(d.out.str(), c.shown) << c.prompt;
  }
}

// The length test looks for a non-blank after the first max_length characters. At 3, "   X" is
// refused for the X in fourth place, while "YES" followed by blanks passes.
TEST(AskAnswer, CodesAnswersAndWhatIsShown) {
  const std::string prompt = "Is this right? (Y/N)";
  const std::string shown = " Is this right? (Y/N) > ";
  const std::string own_line = " Is this right? (Y/N)\n > ";  // 20 + 58 and more
  const std::string hundred = std::string(50, 'a') + std::string(50, 'b');
  struct Case {
    const char* name;
    std::int64_t max_length;
    std::string input;
    AskResult code;
    std::string answer;  // without the blanks that fill the field
    std::string output;
  } const cases[] = {
      {"three letters at 3", 3, "YES\n", kAnswerGiven, "YES", shown},
      {"taken as typed", 3, "yEs\n", kAnswerGiven, "yEs", shown},
      {"four letters at 3 asked again", 3, "YESS\nNO\n", kAnswerGiven, "NO",
       shown + kTooMany + shown},
      {"asked again as often as needed", 3, "ABCD\n   X\nN\n", kAnswerGiven, "N",
       shown + kTooMany + shown + kTooMany + shown},
      {"trailing blanks are not characters too many", 3, "YES       \n", kAnswerGiven, "YES",
       shown},
      {"a carriage return before the line end is no character", 3, "YES\r\n", kAnswerGiven, "YES",
       shown},
      {"leading blanks stay and count", 3, "  Y\n", kAnswerGiven, "  Y", shown},
      {"leading blanks beyond the length", 3, "   Y\nY\n", kAnswerGiven, "Y",
       shown + kTooMany + shown},
      {"a blank answer is an answer", 3, "\n", kAnswerGiven, "", shown},
      {"a last line without its line end", 3, "NO", kAnswerGiven, "NO", shown},
      {"79 characters at 79", 79, std::string(79, 'x') + "\n", kAnswerGiven, std::string(79, 'x'),
       own_line},
      {"80 characters at 79", 79, std::string(80, 'x') + "\n" + "ok\n", kAnswerGiven, "ok",
       own_line + kTooMany + own_line},
      // Only the first 80 characters of a line are read.
      {"beyond the 80th column nothing counts", 3, "YES" + std::string(77, ' ') + "XYZ\n",
       kAnswerGiven, "YES", shown},
      {"no length test from 80 on", 80, std::string(85, 'z') + "\n", kAnswerGiven,
       std::string(80, 'z'), own_line},
      {"100 characters at 128", 128, hundred + "\n", kAnswerGiven, hundred.substr(0, 80), own_line},
      // EXIT and QUIT: the first four characters in any case of letters, before
      // help and length.
      {"quit with 11 characters at 2", 2, "quit please\n", kExitTyped, "quit please", shown},
      {"EXIT", 3, "EXIT\n", kExitTyped, "EXIT", shown},
      {"exit", 3, "exit\n", kExitTyped, "exit", shown},
      {"Quit", 3, "Quit\n", kExitTyped, "Quit", shown},
      {"EXITING", 3, "EXITING\n", kExitTyped, "EXITING", shown},
      {"QUITE", 80, "QUITE\n", kExitTyped, "QUITE", own_line},
      {"eXiT?", 3, "eXiT?\n", kExitTyped, "eXiT?", shown},
      {"EXIT after a too long answer", 3, "MAYBE\nexit\n", kExitTyped, "exit",
       shown + kTooMany + shown},
      {"EXIT after a leading blank is text", 80, " EXIT\n", kAnswerGiven, " EXIT", own_line},
      {"EXI is text", 3, "EXI\n", kAnswerGiven, "EXI", shown},
      {"QUI T is text", 80, "QUI T\n", kAnswerGiven, "QUI T", own_line},
  };
  for (const Case& c : cases) {
    Dialogue d(c.input);
    // Wider than the 80-character line buffer and filled beforehand, so both leftover text and
    // missing padding would show.
    Text<128> answer("stale answer");
    EXPECT_EQ(ask(d.console, prompt, c.max_length, answer), c.code) << c.name;
    EXPECT_EQ(answer.view(), padded(c.answer, 128)) << c.name;
    // The exact transcript also fixes how many times the question was asked.
    EXPECT_EQ(d.out.str(), c.output) << c.name;
  }
}

TEST(AskAnswer, TheFieldIsCutWhenNarrowerAndPaddedWhenWider) {
  {
    Dialogue d("COLUMN-ID-TOO-LONG\n");
    // The limit passed below is 80, not the field's 8, so the 18 characters are accepted and then
    // cut to the first 8.
    Text<8> column;
    EXPECT_EQ(ask(d.console, "Column id", 80, column), kAnswerGiven);
    EXPECT_EQ(column.view(), "COLUMN-I");
  }
  {
    Dialogue d("my run\n");
    std::array<char, 255> field;
    // Any position ask fails to write would still hold '#'.
    field.fill('#');
    EXPECT_EQ(ask(d.console, "Runid", 80, std::span<char>(field)), kAnswerGiven);
    EXPECT_EQ(std::string(field.data(), field.size()), padded("my run", 255));
  }
}

TEST(AskHelp, QuestionMarkShowsTheHelpAndGivesABlankAnswer) {
  // Stops here when the file could not be read, since the transcript comparisons below would then
  // only fail confusingly.
  ASSERT_FALSE(help_text().empty()) << "expected help text missing";
  const std::string units = "Please select the units to display the data. (SI, ENG or MET)";
  // The prompt has 61 characters, and 61 + 3 = 64 fits on one line.
  const std::string shown = " " + units + " > ";
  // The units question allows 3 characters: help comes before the length test.
  struct Case {
    const char* name;
    std::string first_line;
  } const cases[] = {
      {"question mark alone", "?"},
      {"anything may follow it", "?SI and more than three"},
      {"beyond the line buffer", "?" + std::string(120, 'h')},
  };
  for (const Case& c : cases) {
    // Three RETURNs turn the pages; the caller then asks its question again.
    Dialogue d(c.first_line + "\n\n\n\nSI\n");
    Text<255> answer("stale");
    EXPECT_EQ(ask(d.console, units, 3, answer), kHelpShown) << c.name;
    EXPECT_TRUE(answer.blank()) << c.name;
    // The console's own buffer is cleared too, so the question mark does not linger there after
    // the call.
    EXPECT_TRUE(d.console.line_buffer.blank()) << c.name;
    EXPECT_EQ(d.out.str(), shown + help_text()) << c.name;

    // Getting SI shows that the help took exactly three lines: with fewer read, a leftover empty
    // line would be the answer.
    EXPECT_EQ(ask(d.console, units, 3, answer), kAnswerGiven) << c.name;
    EXPECT_EQ(answer, "SI") << c.name;
    EXPECT_EQ(d.out.str(), shown + help_text() + shown) << c.name;
  }
}

// A leading blank makes the line an ordinary answer, kept as typed.
TEST(AskHelp, TheQuestionMarkMustComeFirst) {
  Dialogue d(" ?\n");
  Text<80> answer;
  EXPECT_EQ(ask(d.console, "Block id", 80, answer), kAnswerGiven);
  EXPECT_EQ(answer, " ?");
  EXPECT_EQ(d.out.str(), " Block id\n > ");
}

TEST(AskEndOfInput, EndsTheDialogueWhereverItComes) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  } const cases[] = {
      {"at the question", "", " Ready? (Y/N) > "},
      {"after a refused answer", "MAYBE\n",
       " Ready? (Y/N) > " + std::string(kTooMany) + " Ready? (Y/N) > "},
      // One RETURN turns the first page; input ends at the second pause.
      {"inside the help pages", "?\n\n", " Ready? (Y/N) > " + help_up_to_pause(2)},
  };
  for (const Case& c : cases) {
    Dialogue d(c.input);
    Text<3> answer;
    // The exception passes through ask, including from within the help pages, so no result code
    // stands for the end of input.
    EXPECT_THROW(ask(d.console, "Ready? (Y/N)", 3, answer), EndOfConsoleInput) << c.name;
    EXPECT_EQ(d.out.str(), c.output) << c.name;
  }
}

TEST(AskEndOfInput, ABrokenInputStreamDoesNotLoop) {
  Dialogue d("YES\n");
  // The line YES is still unread, but getline fails on a broken stream and read_line treats that
  // like the end of input.
  d.in.setstate(std::ios::badbit);
  Text<3> answer;
  EXPECT_THROW(ask(d.console, "Ready? (Y/N)", 3, answer), EndOfConsoleInput);
  // A single prompt shows that the question was not repeated.
  EXPECT_EQ(d.out.str(), " Ready? (Y/N) > ");
}

TEST(WaitForReturn, ReadsOneLineAsPlainText) {
  struct Case {
    std::string input;
    std::string field;
  } const cases[] = {
      {"\n", ""},
      {"EXIT\n", "EXIT"},  // no convention of ask applies here
      {"?\n", "?"},
      {std::string(76, 'w') + "cut\n", std::string(76, 'w')},
      {"typed\r\n", "typed"},
  };
  for (const Case& c : cases) {
    // The extra line is there to be read afterwards, proving that the wait took one line and no
    // more.
    Dialogue d(c.input + "next\n");
    Text<76> field("stale");
    wait_for_return(d.console, field);
    EXPECT_EQ(field.view(), padded(c.field, 76)) << c.input;
    EXPECT_EQ(d.out.str(), " HIT RETURN TO CONTINUE ") << c.input;
    EXPECT_EQ(d.console.read_line(), "next") << "reads exactly one line: " << c.input;
  }
}

TEST(WaitForReturn, EndOfInputThrows) {
  Dialogue d("");
  Text<76> field;
  EXPECT_THROW(wait_for_return(d.console, field), EndOfConsoleInput);
  // The prompt is written before the read, so it is in the transcript even though the call throws.
  EXPECT_EQ(d.out.str(), " HIT RETURN TO CONTINUE ");
}

}  // namespace
}  // namespace curvex

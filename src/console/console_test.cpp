/*
 * Drives a Console over string streams and compares exactly what it reads, writes and tells a
 * hook. The input is fixed when its stream is built, so a read past the end is an end of input and
 * cannot block. HeldOutput under the output stream makes flushes visible, which a plain string
 * stream cannot do. KeepingHook records the calls it gets and can supply scripted answers in place
 * of the input.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace curvex {
namespace {

// An output buffer that hands its characters on only when flushed, so a test
// can see what the user would see on the screen at a given moment.
class HeldOutput : public std::streambuf {
 public:
  // The put area is the whole array, so text stays unseen until sync(); overflow() would show it
  // early after 4096 characters, far more than these tests write.
  HeldOutput() { setp(held_, held_ + sizeof held_); }
  std::string shown;

 protected:
  // Without the second setp() the next flush would append the same characters again.
  int sync() override {
    shown.append(pbase(), pptr());
    setp(held_, held_ + sizeof held_);
    return 0;
  }
  // The full buffer is emptied first, so that sputc() finds room and does not call back here. An
  // eof argument brings no character to store, and not_eof() turns it into a value that does not
  // signal failure.
  int_type overflow(int_type ch) override {
    sync();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) sputc(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }

 private:
  char held_[4096];
};

TEST(ConsoleReadLine, DropsTheLineEndAndACarriageReturnBeforeIt) {
  struct Case {
    const char* input;
    const char* line;
  } const cases[] = {
      {"abc\n", "abc"},   {"abc\r\n", "abc"},  // answer files made on other systems
      {"a\rb\n", "a\rb"},                      // only the one before the line end goes
      {"\n", ""},         {"\r\n", ""},       {"  lead\n", "  lead"},
      {"last", "last"},  // a last line without its line end is still a line
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.read_line(), c.line) << c.input;
  }
}

TEST(ConsoleReadLine, EndOfInputThrows) {
  std::istringstream in("one\n");
  std::ostringstream out;
  Console console(in, out);
  EXPECT_EQ(console.read_line(), "one");
  // Nothing is left after "one\n", which is not the same as an empty line: "\n" gives "".
  EXPECT_THROW(console.read_line(), EndOfConsoleInput);
  EXPECT_THROW(console.read_line(), EndOfConsoleInput);  // and stays ended
}

TEST(ConsoleReadLine, ABrokenStreamThrowsInsteadOfGivingEmptyLines) {
  std::istringstream in("never read\n");
  // The text is there but the stream refuses it. If read_line() gave "" here, a caller that asks
  // again on an empty answer would loop without end.
  in.setstate(std::ios::badbit);
  std::ostringstream out;
  Console console(in, out);
  EXPECT_THROW(console.read_line(), EndOfConsoleInput);
}

TEST(ConsoleWrite, RecordsAndMessages) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out);
  // A1 gives the star, I3 two blanks and the 7, 2X two more blanks. A layout without $ ends its
  // line; the prompt below has $ and leaves its line open.
  console.write(R"(" |", A1, I3, 2X, "|")", {"*", 7});
  console.message({"Too many characters. Please re-enter."});
  console.blank_line();
  console.write(R"(" > ", $)");
  EXPECT_EQ(out.str(),
            " |*  7  |\n"
            " Too many characters. Please re-enter.\n"
            "  \n"
            " > ");
}

TEST(ConsoleWrite, APromptLeftOnItsLineIsFlushed) {
  HeldOutput screen;
  std::ostream out(&screen);
  std::istringstream in;
  Console console(in, out);

  console.message({"Held back"});
  EXPECT_EQ(screen.shown, "");  // the test buffer really holds output back
  console.write(R"(" Answer > ", $)");
  EXPECT_EQ(screen.shown, " Held back\n Answer > ");
}

TEST(ConsoleReadLine, ShowsHeldOutputBeforeReading) {
  HeldOutput screen;
  std::ostream out(&screen);
  std::istringstream in("x\n");
  Console console(in, out);

  console.message({"Shown first"});
  EXPECT_EQ(screen.shown, "");
  // The test ties no streams itself, so the flush has to come from the console.
  console.read_line();
  EXPECT_EQ(screen.shown, " Shown first\n");
}

// A hook that keeps what it is told and answers from a list (nothing: the console reads).
class KeepingHook : public ConsoleHook {
 public:
  std::string shown_text, errors, summary, interface_files;
  std::vector<std::pair<std::string, std::string>> reads;  // prompt text, line
  // A string answers one read, and an empty string is an answer too. A nullopt hands that one read
  // to the console's input, as an empty list does.
  std::vector<std::optional<std::string>> supplies;

  void shown(std::string_view text) override { shown_text += text; }
  std::optional<std::string> supply(std::string_view) override {
    if (supplies.empty()) return std::nullopt;
    std::optional<std::string> next = supplies.front();
    supplies.erase(supplies.begin());
    return next;
  }
  void answered(std::string_view prompt, std::string_view line) override {
    reads.emplace_back(prompt, line);
  }
  void error_shown(std::string_view line) override { errors += std::string(line) + "|"; }
  void summary_file_opened(std::string_view path) override { summary = path; }
  void interface_file_opened(std::string_view path) override { interface_files += path; }
};

TEST(ConsoleHook, WithoutAHookTheConsoleWritesToItsStreamItself) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out);
  EXPECT_EQ(&console.out(), &out);
  console.note_summary_file("/x.sum");  // nothing to tell: no effect
  console.write(R"(" A > ", $)");
  EXPECT_EQ(out.str(), " A > ");
}

TEST(ConsoleHook, SeesThePromptTextOfEveryReadAndEverythingShown) {
  std::istringstream in("typed\r\nsecond\n");
  std::ostringstream out, err;
  Console console(in, out);
  console.set_error_stream(err);
  KeepingHook hook;
  console.message({"Before the hook"});
  console.set_hook(&hook);

  console.message({"Table"});
  console.out() << " raw text\n";  // written past the records, still seen
  console.write(R"(" First > ", $)");
  // The prompt text of a read is all that was shown since the read before it, here three pieces.
  // The hook gets the line as it is returned, without "\r\n".
  EXPECT_EQ(console.read_line(), "typed");
  console.write(R"(" Second > ", $)");
  EXPECT_EQ(console.read_line(), "second");
  // Goes to the error stream with a line end and to the hook without one; neither out nor
  // shown_text gets it.
  console.error("curvex: something");
  console.note_summary_file("/runs/a.sum");
  console.note_interface_file("/runs/a.dri");

  ASSERT_EQ(hook.reads.size(), 2u);
  EXPECT_EQ(hook.reads[0].first, " Table\n raw text\n First > ");
  EXPECT_EQ(hook.reads[0].second, "typed");
  EXPECT_EQ(hook.reads[1].first, " Second > ");  // only what came after the last read
  EXPECT_EQ(hook.reads[1].second, "second");
  EXPECT_EQ(hook.shown_text, " Table\n raw text\n First >  Second > ");
  EXPECT_EQ(out.str(), " Before the hook\n Table\n raw text\n First >  Second > ");
  EXPECT_EQ(err.str(), "curvex: something\n");
  EXPECT_EQ(hook.errors, "curvex: something|");
  EXPECT_EQ(hook.summary, "/runs/a.sum");
  EXPECT_EQ(hook.interface_files, "/runs/a.dri");
}

TEST(ConsoleHook, ASuppliedLineIsShownAfterItsPromptAndTheInputIsNotRead) {
  std::istringstream in("from the console\n");
  std::ostringstream out;
  Console console(in, out);
  KeepingHook hook;
  hook.supplies = {std::string("E-101"), std::string(""), std::nullopt};
  console.set_hook(&hook);

  console.write(R"(" Block > ", $)");
  EXPECT_EQ(console.read_line(), "E-101");
  console.write(R"(" Name > ", $)");
  EXPECT_EQ(console.read_line(), "");
  console.write(R"(" Third > ", $)");
  EXPECT_EQ(console.read_line(), "from the console");
  // A supplied line is echoed with a line end, since nobody typed it; the empty one still ends its
  // line. The third answer came from the input, so nothing follows its prompt.
  EXPECT_EQ(out.str(), " Block > E-101\n Name > \n Third > ");
  // The echo is no program output: the hook hears of it as an answer only.
  EXPECT_EQ(hook.shown_text, " Block >  Name >  Third > ");
  ASSERT_EQ(hook.reads.size(), 3u);
  EXPECT_EQ(hook.reads[1].first, " Name > ");
}

TEST(ConsoleHook, AHookMayStopTheReading) {
  struct Stopping : KeepingHook {
    std::optional<std::string> supply(std::string_view prompt) override {
      // Has to pass out through read_line() before a line is taken, so answered() is not called.
      // The prompt starts with a blank of its own, hence the two blanks in the expected message.
      throw AnswersStopped{"stopped at " + std::string(prompt)};
    }
  } hook;
  std::istringstream in("never\n");
  std::ostringstream out;
  Console console(in, out);
  console.set_hook(&hook);
  console.write(R"(" Q > ", $)");
  try {
    console.read_line();
    ADD_FAILURE() << "read went on";
  } catch (const AnswersStopped& stop) {
    EXPECT_EQ(stop.message, "stopped at  Q > ");
  }
  EXPECT_TRUE(hook.reads.empty());
}

}  // namespace
}  // namespace curvex

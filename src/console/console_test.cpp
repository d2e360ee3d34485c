#include "console/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace curvex {
namespace {

// An output buffer that hands its characters on only when flushed, so a test
// can see what the user would see on the screen at a given moment.
class HeldOutput : public std::streambuf {
 public:
  HeldOutput() { setp(held_, held_ + sizeof held_); }
  std::string shown;

 protected:
  int sync() override {
    shown.append(pbase(), pptr());
    setp(held_, held_ + sizeof held_);
    return 0;
  }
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
  EXPECT_THROW(console.read_line(), EndOfConsoleInput);
  EXPECT_THROW(console.read_line(), EndOfConsoleInput);  // and stays ended
}

TEST(ConsoleReadLine, ALineOfOnlyCtrlZEndsTheInputForGood) {
  struct Case {
    const char* input;
    std::vector<std::string> lines;  // read before the end
  } const cases[] = {
      {"one\n\x1A\ntwo\n", {"one"}},                                 // nothing after it is read
      {"one\r\n\x1A\r\ntwo\r\n", {"one"}},                           // typed on Windows
      {"\x1A", {}},                                                  // without a line end
      {"a\x1A\n\x1A\x1A\n \x1A\n", {"a\x1A", "\x1A\x1A", " \x1A"}},  // not alone: an answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    std::ostringstream out;
    Console console(in, out);
    for (const std::string& line : c.lines) EXPECT_EQ(console.read_line(), line);
    EXPECT_THROW(console.read_line(), EndOfConsoleInput);
    EXPECT_THROW(console.read_line(), EndOfConsoleInput);
  }
}

TEST(ConsoleReadLine, ABrokenStreamThrowsInsteadOfGivingEmptyLines) {
  std::istringstream in("never read\n");
  in.setstate(std::ios::badbit);
  std::ostringstream out;
  Console console(in, out);
  EXPECT_THROW(console.read_line(), EndOfConsoleInput);
}

TEST(ConsoleWrite, RecordsAndMessages) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out);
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

TEST(ConsoleWrite, EveryLineEndIsTheOneGiven) {
  // Records, messages and what is written to out() directly alike.
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, "\r\n");
  console.write(R"(" |", A1, I3, 2X, "|")", {"*", 7});
  console.message({"next"});
  console.blank_line();
  console.out() << "a\nb\n\n" << '\n';
  console.write(R"(" > ", $)");
  EXPECT_EQ(out.str(), " |*  7  |\r\n next\r\n  \r\na\r\nb\r\n\r\n\r\n > ");
  EXPECT_EQ(console.line_end(), "\r\n");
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

  // The same through the line end translation.
  HeldOutput windows_screen;
  std::ostream windows_out(&windows_screen);
  Console windows(in, windows_out, "\r\n");
  windows.message({"Held back"});
  EXPECT_EQ(windows_screen.shown, "");
  windows.write(R"(" Answer > ", $)");
  EXPECT_EQ(windows_screen.shown, " Held back\r\n Answer > ");
}

TEST(ConsoleReadLine, ShowsHeldOutputBeforeReading) {
  HeldOutput screen;
  std::ostream out(&screen);
  std::istringstream in("x\n");
  Console console(in, out);

  console.message({"Shown first"});
  EXPECT_EQ(screen.shown, "");
  console.read_line();
  EXPECT_EQ(screen.shown, " Shown first\n");
}

}  // namespace
}  // namespace curvex

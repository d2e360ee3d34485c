#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "console/ask.h"

namespace curvex {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The expected text was written from the page tables: every text line is one
// blank and the text, a blank line is two blanks, a pause leaves the cursor
// after " Press RETURN to continue ...", and 23 blank lines close it.
TEST(Help, ThreePagesThenTheScreenScrolledOnByteForByte) {
  const std::string expected = read_file(CURVEX_TEST_DIR "/testdata/help.txt");
  ASSERT_FALSE(expected.empty()) << "expected help text missing";
  // Whatever is typed at a pause only turns the page: EXIT and "?" too.
  const char* const pause_inputs[] = {
      "\n\n\n",
      "EXIT\n?\nQUIT\n",
      "a line far longer than the eighty characters of the line buffer, it goes on and on\r\n"
      "y\n\n",
  };
  for (const char* typed : pause_inputs) {
    std::istringstream in(std::string(typed) + "after the help\n");
    std::ostringstream out;
    Console console(in, out);
    show_help(console);
    EXPECT_EQ(out.str(), expected) << typed;
    EXPECT_EQ(console.read_line(), "after the help") << "three pauses read three lines";
  }
}

}  // namespace
}  // namespace curvex

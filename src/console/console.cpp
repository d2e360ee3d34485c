#include "console/console.h"

#include <istream>
#include <ostream>

namespace curvex {

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

void Console::write(std::string_view layout, std::initializer_list<Value> values) {
  const std::string records = render_layout(layout, values);
  out_ << records;
  // A record left open is a prompt: the user must see it before typing.
  if (records.empty() || records.back() != '\n') out_.flush();
}

void Console::message(std::initializer_list<Value> items) { out_ << render_message(items); }

void Console::blank_line() { message({" "}); }

std::string Console::read_line() {
  // Whatever is still buffered belongs before the user's answer.
  out_.flush();
  std::string line;
  // getline fails only when it got no character at all (end of input) or the
  // stream broke; a last line without its line end is still a line.
  if (!std::getline(in_, line)) throw EndOfConsoleInput{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace curvex

// The console: one input and one output stream. main binds stdin and stdout;
// tests bind string streams. Everything CURVEX shows goes through here as
// records (layouts) or free-form messages.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

#include "console/record.h"
#include "text/text.h"

namespace curvex {

// Thrown by Console::read_line when console input has ended (or a read failed,
// which cannot be told from the end for a stream). The driver's top level
// catches it and ends the program with exit status 0; nothing else catches it.
// Every console read follows a prompt that left the cursor on its line, so the
// driver ends that line and says why the program stops, and writes nothing else:
//   console.out() << '\n';
//   console.message({"End of console input."});
// The transcript then ends in "\n End of console input.\n".
struct EndOfConsoleInput {};

class Console {
 public:
  Console(std::istream& in, std::ostream& out);

  // Writes the records of a layout; a layout ending in $ leaves the cursor on
  // the line and flushes, so the user sees the prompt.
  void write(std::string_view layout, std::initializer_list<Value> values = {});
  // A free-form message record: one blank, then the items.
  void message(std::initializer_list<Value> items);
  // A blank line: the free-form record of one blank item, so two blanks and the
  // line end ("  \n").
  void blank_line();

  // Reads one console line without its line end; a carriage return before the
  // line end is dropped, so answer files made on other systems read the same.
  // Throws EndOfConsoleInput when no line can be read.
  std::string read_line();

  std::ostream& out() { return out_; }
  std::istream& in() { return in_; }

  // The prompt reader's 80-character line buffer, kept from one call to the next.
  Text<80> line_buffer;

 private:
  std::istream& in_;
  std::ostream& out_;
};

}  // namespace curvex

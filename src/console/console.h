// The console: one input and one output stream. main binds stdin and stdout;
// tests bind string streams. Everything CURVEX shows goes through here as
// records (layouts) or free-form messages.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <streambuf>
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

// The line end of the system's console and text files, which CURVEX writes
// itself on binary streams: "\r\n" on Windows, "\n" elsewhere.
std::string_view SystemLineEnd();
// Puts the standard streams in binary mode before any I/O (main does).
void UseBinaryStandardStreams();

// An output buffer that hands every character on to `target`, each '\n' as
// `line_end`: records are made with '\n' and reach the system with its own.
class LineEndBuffer : public std::streambuf {
 public:
  LineEndBuffer(std::streambuf* target, std::string_view line_end)
      : target_(target), line_end_(line_end) {}

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  std::streambuf* target_;
  std::string line_end_;
};

class Console {
 public:
  // Records are written with `line_end` at the end of every line ("\n", or
  // SystemLineEnd() for the real console); what is read may end in either.
  Console(std::istream& in, std::ostream& out, std::string_view line_end = "\n");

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
  // Throws EndOfConsoleInput when no line can be read, and at a line that
  // holds only Ctrl-Z (the end of input as Windows users type it).
  std::string read_line();

  // The output stream; a '\n' written to it reaches the console as line_end().
  std::ostream& out() { return *out_; }
  std::istream& in() { return in_; }
  const std::string& line_end() const { return line_end_; }

  // The prompt reader's 80-character line buffer, kept from one call to the next.
  Text<80> line_buffer;

 private:
  std::istream& in_;
  std::string line_end_;
  std::unique_ptr<LineEndBuffer> translation_;  // none for "\n"
  std::unique_ptr<std::ostream> translated_;
  std::ostream* out_;
  bool ended_ = false;
};

}  // namespace curvex

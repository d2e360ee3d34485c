// The console: one input and one output stream. main binds stdin and stdout;
// tests bind string streams. Everything CURVEX shows goes through here as
// records (layouts) or free-form messages.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/record.h"
#include "text/text.h"

namespace curvex {

// Thrown by Console::read_line when console input has ended (or a read failed,
// which cannot be told from the end for a stream). The driver's top level
// catches it and ends the program with exit status 3; nothing else catches it.
// Every console read follows a prompt that left the cursor on its line, so the
// driver ends that line and says why the program stops, and writes nothing else:
//   console.out() << '\n';
//   console.message({"End of console input."});
// The transcript then ends in "\n End of console input.\n".
struct EndOfConsoleInput {};

// Thrown by a console hook when the answers it supplies cannot go on: the
// answer file ran out, or the question asked is not the one it holds. The
// driver's top level catches it, ends the prompt line, shows `message` on the
// error stream and ends the program with exit status 3.
struct AnswersStopped {
  std::string message;
};

// What scripted use of the console plugs in: it sees everything the console
// shows and every line read, and may answer the questions in place of the
// console's input.
class ConsoleHook {
 public:
  virtual ~ConsoleHook() = default;
  // Text written to the console's output, as it is written.
  virtual void shown(std::string_view text) = 0;
  // A line is about to be read. `prompt` is everything written since the last
  // read (or since the start). Returns the line to take instead of reading the
  // console, or nothing to read the console; may throw AnswersStopped.
  virtual std::optional<std::string> supply(std::string_view prompt) = 0;
  // The line taken for the read after `prompt`, from the console or supplied.
  virtual void answered(std::string_view prompt, std::string_view line) = 0;
  // A line written to the error stream (without its line end).
  virtual void error_shown(std::string_view line) = 0;
  // The run's summary file is open under this path.
  virtual void summary_file_opened(std::string_view path) = 0;
  // An interface file is open for output under this path.
  virtual void interface_file_opened(std::string_view path) = 0;
};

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
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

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
  // holds only Ctrl-Z (the end of input as Windows users type it). With a
  // hook, the hook may supply the line instead; a supplied line is shown after
  // its prompt, as if typed.
  std::string read_line();

  // A line on the error stream (standard error in the program), not the console.
  void error(std::string_view line);

  // Events of the run that a hook keeps for its records; without a hook they do nothing.
  void note_summary_file(std::string_view path);
  void note_interface_file(std::string_view path);

  // Plugs a hook in (nullptr takes it out). Output written from here on passes
  // through it. The hook must outlive its use by the console.
  void set_hook(ConsoleHook* hook);
  void set_error_stream(std::ostream& err) { err_ = &err; }

  // The output stream; a '\n' written to it reaches the console as line_end().
  std::ostream& out() { return hook_ != nullptr ? *watched_ : *out_; }
  std::istream& in() { return in_; }
  const std::string& line_end() const { return line_end_; }

  // The prompt reader's 80-character line buffer, kept from one call to the next.
  Text<80> line_buffer;

 private:
  class Watch;
  void watched(std::string_view text);

  std::istream& in_;
  std::string line_end_;
  std::unique_ptr<LineEndBuffer> translation_;  // none for "\n"
  std::unique_ptr<std::ostream> translated_;
  std::ostream* out_;
  std::ostream* err_;
  bool ended_ = false;
  std::string records_;  // the records being written
  // While a hook is plugged in: output passes through a watch on its way to out_.
  ConsoleHook* hook_ = nullptr;
  std::unique_ptr<Watch> watch_;
  std::unique_ptr<std::ostream> watched_;
  std::string since_last_read_;
};

}  // namespace curvex

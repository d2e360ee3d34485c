// A console over string streams: the answers a test types, and what the
// program writes back.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "console/ask.h"
#include "console/console.h"

namespace curvex::test_support {

// The typed lines, each ended by a line end.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

struct ScriptedConsole {
  explicit ScriptedConsole(std::string answers = "") : in(std::move(answers)), console(in, out) {}
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  std::string transcript() const { return out.str(); }
  // Every answer was read.
  bool all_read() { return in.peek() == std::char_traits<char>::eof(); }

  std::istringstream in;
  std::ostringstream out;
  Console console;
};

// The help pages as the console shows them, their pauses answered by the
// given lines.
inline std::string HelpText(std::string pause_answers = "\n\n\n") {
  ScriptedConsole help(std::move(pause_answers));
  show_help(help.console);
  return help.transcript();
}

}  // namespace curvex::test_support

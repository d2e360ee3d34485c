#include "console/console.h"

#include <iostream>
#include <istream>
#include <ostream>
#include <streambuf>

namespace curvex {

// The output stream's buffer while a hook is plugged in: every character goes
// straight on to the real output (nothing is held back, so the order with
// writes to the real stream stays), and is also kept as prompt text and shown
// to the hook.
class Console::Watch : public std::streambuf {
 public:
  Watch(Console& console, std::streambuf* target) : console_(console), target_(target) {}

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::streamsize put = target_->sputn(s, n);
    if (put > 0) console_.watched(std::string_view(s, static_cast<std::size_t>(put)));
    return put;
  }
  int sync() override { return target_->pubsync(); }

 private:
  Console& console_;
  std::streambuf* target_;
};

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out), err_(&std::cerr) {}

Console::~Console() = default;

void Console::set_hook(ConsoleHook* hook) {
  hook_ = hook;
  since_last_read_.clear();
  if (hook_ != nullptr && !watched_) {
    watch_ = std::make_unique<Watch>(*this, out_.rdbuf());
    watched_ = std::make_unique<std::ostream>(watch_.get());
  }
}

void Console::watched(std::string_view text) {
  since_last_read_ += text;
  if (hook_ != nullptr) hook_->shown(text);
}

void Console::write(std::string_view layout, std::initializer_list<Value> values) {
  const std::string records = render_layout(layout, values);
  out() << records;
  // A record left open is a prompt: the user must see it before typing.
  if (records.empty() || records.back() != '\n') out().flush();
}

void Console::message(std::initializer_list<Value> items) { out() << render_message(items); }

void Console::blank_line() { message({" "}); }

std::string Console::read_line() {
  // Whatever is still buffered belongs before the user's answer.
  out().flush();
  const std::string prompt = std::move(since_last_read_);
  since_last_read_.clear();
  if (hook_ != nullptr) {
    if (std::optional<std::string> supplied = hook_->supply(prompt)) {
      // Shown as typed: the answer and its line end, on the real output only,
      // as a terminal echoes what is typed.
      out_ << *supplied << '\n';
      out_.flush();
      hook_->answered(prompt, *supplied);
      return std::move(*supplied);
    }
  }
  std::string line;
  // getline fails only when it got no character at all (end of input) or the
  // stream broke; a last line without its line end is still a line.
  if (!std::getline(in_, line)) throw EndOfConsoleInput{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (hook_ != nullptr) hook_->answered(prompt, line);
  return line;
}

void Console::error(std::string_view line) {
  out().flush();  // what the console showed comes first
  *err_ << line << '\n';
  err_->flush();
  if (hook_ != nullptr) hook_->error_shown(line);
}

void Console::note_summary_file(std::string_view path) {
  if (hook_ != nullptr) hook_->summary_file_opened(path);
}

void Console::note_interface_file(std::string_view path) {
  if (hook_ != nullptr) hook_->interface_file_opened(path);
}

}  // namespace curvex

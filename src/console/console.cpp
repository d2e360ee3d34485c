#include "console/console.h"

#include <iostream>
#include <istream>
#include <ostream>

#include "platform/files.h"

namespace curvex {

namespace {
constexpr char kCtrlZ = '\x1A';
}  // namespace

std::string_view SystemLineEnd() { return platform::kLineEnd; }

void UseBinaryStandardStreams() { platform::UseBinaryStandardStreams(); }

LineEndBuffer::int_type LineEndBuffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize LineEndBuffer::xsputn(const char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    const char* start = s + done;
    const char* end = static_cast<const char*>(
        std::char_traits<char>::find(start, static_cast<std::size_t>(n - done), '\n'));
    const std::streamsize plain = end != nullptr ? end - start : n - done;
    if (plain > 0 && target_->sputn(start, plain) != plain) return done;
    done += plain;
    if (end == nullptr) break;
    const auto size = static_cast<std::streamsize>(line_end_.size());
    if (target_->sputn(line_end_.data(), size) != size) return done;
    ++done;
  }
  return done;
}

int LineEndBuffer::sync() { return target_->pubsync(); }

// The output stream's buffer while a hook is plugged in: every character goes
// straight on (nothing is held back, so the order with writes past the watch
// stays), and is also kept as prompt text and shown to the hook, with its
// line ends still '\n'.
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

Console::Console(std::istream& in, std::ostream& out, std::string_view line_end)
    : in_(in), line_end_(line_end), out_(&out), err_(&std::cerr) {
  if (line_end_ != "\n") {
    translation_ = std::make_unique<LineEndBuffer>(out.rdbuf(), line_end_);
    translated_ = std::make_unique<std::ostream>(translation_.get());
    out_ = translated_.get();
  }
}

Console::~Console() = default;

void Console::set_hook(ConsoleHook* hook) {
  hook_ = hook;
  since_last_read_.clear();
  if (hook_ != nullptr && !watched_) {
    watch_ = std::make_unique<Watch>(*this, out_->rdbuf());
    watched_ = std::make_unique<std::ostream>(watch_.get());
  }
}

void Console::watched(std::string_view text) {
  since_last_read_ += text;
  if (hook_ != nullptr) hook_->shown(text);
}

void Console::write(std::string_view layout, std::initializer_list<Value> values) {
  // Rendered into a buffer kept from record to record: tables write
  // thousands of them.
  records_.clear();
  render_layout(records_, layout, std::span<const Value>(values.begin(), values.size()));
  out() << records_;
  // A record left open is a prompt: the user must see it before typing.
  if (records_.empty() || records_.back() != '\n') out().flush();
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
      // Shown as typed: the answer and its line end, past the watch, as a
      // terminal echoes what is typed.
      *out_ << *supplied << '\n';
      out_->flush();
      hook_->answered(prompt, *supplied);
      return std::move(*supplied);
    }
  }
  if (ended_) throw EndOfConsoleInput{};
  std::string line;
  // getline fails only when it got no character at all (end of input) or the
  // stream broke; a last line without its line end is still a line.
  if (!std::getline(in_, line)) throw EndOfConsoleInput{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() == 1 && line.front() == kCtrlZ) {
    ended_ = true;  // what follows the Ctrl-Z line is not read
    throw EndOfConsoleInput{};
  }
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

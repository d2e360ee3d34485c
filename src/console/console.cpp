#include "console/console.h"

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

Console::Console(std::istream& in, std::ostream& out, std::string_view line_end)
    : in_(in), line_end_(line_end), out_(&out) {
  if (line_end_ != "\n") {
    translation_ = std::make_unique<LineEndBuffer>(out.rdbuf(), line_end_);
    translated_ = std::make_unique<std::ostream>(translation_.get());
    out_ = translated_.get();
  }
}

void Console::write(std::string_view layout, std::initializer_list<Value> values) {
  const std::string records = render_layout(layout, values);
  *out_ << records;
  // A record left open is a prompt: the user must see it before typing.
  if (records.empty() || records.back() != '\n') out_->flush();
}

void Console::message(std::initializer_list<Value> items) { *out_ << render_message(items); }

void Console::blank_line() { message({" "}); }

std::string Console::read_line() {
  // Whatever is still buffered belongs before the user's answer.
  out_->flush();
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
  return line;
}

}  // namespace curvex

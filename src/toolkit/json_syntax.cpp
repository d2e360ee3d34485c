/*
 * Walks a JSON text until its first departure from the grammar and returns the byte and a message
 * for it. Text serves the bytes through a window that is refilled on demand, so a large source
 * need not be held whole. Checker runs a state machine over them and keeps the open objects and
 * arrays on its own stacks instead of recursing. Its helpers report through fault_, which the loop
 * tests before each step. Line and column are counted only when the text ends early, by reading it
 * again from the start.
 */
#include "toolkit/json_syntax.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "toolkit/text_position.h"

namespace curvex::toolkit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDelimiter(char c) {
  return IsJsonSpace(c) || c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' ||
         c == '"';
}

// The bytes of a source from byte `start`, read a window at a time: byte i
// of the text is byte start + i of the source.
class Text {
 public:
  Text(const SummarySource& source, std::uint64_t start)
      : source_(source), start_(start), size_(source.size() > start ? source.size() - start : 0) {}

  // May shrink during the walk, since refill() cuts it at a byte that cannot be read; ask again
  // instead of keeping an earlier result.
  std::uint64_t size() const { return size_; }
  // Byte i, or -1 at the end (and where the source cannot be read).
  int at(std::uint64_t i) {
    const std::uint64_t k = i - begin_;  // beyond the window also when i < begin_
    if (k < window_.size()) return static_cast<unsigned char>(window_[static_cast<std::size_t>(k)]);
    return refill(i);
  }
  // At the end this yields byte 0xFF and no error, so the index has to be compared with size()
  // first.
  char operator[](std::uint64_t i) { return static_cast<char>(at(i)); }

 private:
  int refill(std::uint64_t i) {
    if (i >= size_) return -1;
    // The window starts exactly at the byte asked for, so stepping back before it costs another
    // read.
    begin_ = i;
    window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - i)));
    std::size_t got = 0;
    if (source_.read_at(start_ + i, window_.data(), window_.size(), got) != 0) got = 0;
    // A short read just makes a smaller window; only a read of nothing ends the text.
    window_.resize(got);
    if (got == 0) {
      size_ = i;  // what cannot be read ends the text
      return -1;
    }
    return static_cast<unsigned char>(window_[0]);
  }

 public:
  std::string substr(std::uint64_t i, std::uint64_t n) {
    std::string out;
    // Goes through at() because the range may cross windows, and stops early where the text ends.
    for (std::uint64_t k = i; k < i + n && at(k) >= 0; ++k) out += static_cast<char>(at(k));
    return out;
  }
  // The line and column of byte i, counted through the text from its start.
  TextPosition position(std::uint64_t i) {
    PositionCounter counter;
    // Has a buffer of its own, so the window of the walk stays where it is.
    std::string part;
    for (std::uint64_t at = 0; at < i;) {
      part.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, i - at)));
      std::size_t got = 0;
      if (source_.read_at(start_ + at, part.data(), part.size(), got) != 0 || got == 0) break;
      counter.count(std::string_view(part.data(), got));
      at += got;
    }
    return counter.position();
  }

 private:
  static constexpr std::size_t kWindow = 256 * 1024;
  const SummarySource& source_;
  std::uint64_t start_;
  std::uint64_t size_;
  std::string window_;
  std::uint64_t begin_ = 0;
};

// The length of a valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(Text& s, std::uint64_t i) {
  auto byte = [&](std::uint64_t k) -> unsigned {
    const int b = s.at(i + k);
    // 0x100 lies outside all the ranges below, so a sequence cut off by the end of the text counts
    // as invalid.
    return b >= 0 ? static_cast<unsigned>(b) : 0x100;
  };
  auto cont = [&](std::uint64_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
    unsigned b = byte(k);
    return b >= lo && b <= hi;
  };
  unsigned b0 = byte(0);
  if (b0 < 0x80) return 1;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  // A second byte below A0 would encode a character that fits in two bytes; E0 A0 80 is U+0800,
  // the first to need three.
  if (b0 == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  // The second byte stops at 9F because ED A0 80 would be U+D800, the first surrogate.
  if (b0 == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (b0 == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (b0 >= 0xF1 && b0 <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  // F4 8F BF BF is U+10FFFF, the last code point, hence the upper bound 8F.
  if (b0 == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

// What stands at s[i], for a message: a short excerpt in quotes, or the byte.
std::string Found(Text& s, std::uint64_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x20 || c == 0x7F || Utf8Length(s, i) == 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
    return buf;
  }
  if (s[i] == '"') return "a string";
  std::uint64_t end = i + 1;
  // A delimiter is quoted alone; other text runs to the next delimiter, at most 20 bytes.
  if (!IsDelimiter(s[i]))
    while (end < s.size() && end - i < 20 && !IsDelimiter(s[end])) ++end;
  return "\"" + s.substr(i, end - i) + "\"";
}

class Checker {
 public:
  explicit Checker(Text& s) : s_(s) {}

  std::optional<SyntaxFault> run() {
    skip_space();
    if (i_ == s_.size()) return fault(0, "the file is empty");
    // The "first" states hold only right after an opening bracket, where the closing one may
    // follow at once. After a comma the plain states apply, so "[1,]" gives: expected a value,
    // found "]".
    enum class State { kValue, kFirstValue, kFirstKey, kKey, kAfter } state = State::kValue;
    for (;;) {
      if (fault_) return fault_;
      switch (state) {
        case State::kValue:
        case State::kFirstValue: {
          skip_space();
          if (i_ == s_.size()) return ends_early();
          char c = s_[i_];
          if (state == State::kFirstValue && c == ']') {
            close();
            state = State::kAfter;
          } else if (c == '{' || c == '[') {
            // Tested before the push: 1000 levels pass, and the 1001st is refused at its own
            // bracket.
            if (open_.size() == kMaxJsonDepth)
              return fault(i_, "objects and arrays are nested more than " +
                                   std::to_string(kMaxJsonDepth) + " deep");
            open_.push_back(i_++);
            arrays_.push_back(c == '[');
            state = c == '{' ? State::kFirstKey : State::kFirstValue;
          } else {
            scalar();
            state = State::kAfter;
          }
          break;
        }
        case State::kFirstKey:
        case State::kKey: {
          skip_space();
          if (i_ == s_.size()) return ends_early();
          if (state == State::kFirstKey && s_[i_] == '}') {
            close();
            state = State::kAfter;
            break;
          }
          if (s_[i_] != '"')
            return fault(i_, "expected a member name in double quotes, found " + Found(s_, i_));
          string();
          // string() reports only through fault_ and leaves i_ at the bad byte, so nothing may be
          // read on from there.
          if (fault_) return fault_;
          skip_space();
          if (i_ == s_.size()) return ends_early();
          if (s_[i_] != ':')
            return fault(i_, "expected \":\" after a member name, found " + Found(s_, i_));
          ++i_;
          state = State::kValue;
          break;
        }
        case State::kAfter: {
          skip_space();
          // With nothing left open the document is complete, and only blanks may follow.
          if (open_.empty()) {
            if (i_ < s_.size())
              return fault(i_, "text after the end of the document: " + Found(s_, i_));
            return std::nullopt;
          }
          if (i_ == s_.size()) return ends_early();
          // The innermost container decides what a comma leads to and which bracket closes it, so
          // "[1}" is a fault at the brace.
          bool in_array = arrays_.back();
          char c = s_[i_];
          if (c == ',') {
            ++i_;
            state = in_array ? State::kValue : State::kKey;
          } else if (c == (in_array ? ']' : '}')) {
            close();
          } else if (in_array) {
            return fault(i_,
                         "expected \",\" or \"]\" after an array element, found " + Found(s_, i_));
          } else {
            return fault(i_, "expected \",\" or \"}\" after a member, found " + Found(s_, i_));
          }
          break;
        }
      }
    }
  }

 private:
  std::optional<SyntaxFault> fault(std::uint64_t at, std::string message) {
    // The first fault wins; a later call returns the one already kept.
    if (!fault_) fault_ = SyntaxFault{at, std::move(message)};
    return fault_;
  }

  std::optional<SyntaxFault> ends_early() {
    // Needs an open container. That holds because run() refuses a blank text beforehand and
    // State::kAfter handles the empty stack before it gets here.
    TextPosition p = s_.position(open_.back());
    bool array = arrays_.back();
    return fault(s_.size(), std::string("the file ends inside the ") +
                                (array ? "array" : "object") + " that opens at line " +
                                std::to_string(p.line) + ", column " + std::to_string(p.column));
  }

  void skip_space() {
    while (i_ < s_.size() && IsJsonSpace(s_[i_])) ++i_;
  }

  void close() {
    open_.pop_back();
    arrays_.pop_back();
    ++i_;
  }

  void scalar() {
    char c = s_[i_];
    if (c == '"') return string();
    std::uint64_t start = i_;
    while (i_ < s_.size() && !IsDelimiter(s_[i_])) ++i_;
    // The whole run up to a delimiter is judged as one token, so "01" is reported as an invalid
    // number and not as a 0 with text after it.
    std::string token = s_.substr(start, i_ - start);
    if (c == '-' || IsDigit(c)) {
      if (!IsJsonNumber(token)) fault(start, "invalid number \"" + token + "\"");
      return;
    }
    if (token == "true" || token == "false" || token == "null") return;
    fault(start, "expected a value, found " + Found(s_, start));
  }

  void string() {
    std::uint64_t start = i_++;
    while (i_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return;
      }
      if (c == '\\') {
        // The NUL used at the end of the text matches no escape, so a lone backslash there is a
        // fault.
        char e = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
        if (e == 'u') {
          for (std::uint64_t k = 2; k < 6; ++k) {
            char h = i_ + k < s_.size() ? s_[i_ + k] : '\0';
            if (!IsDigit(h) && !(h >= 'a' && h <= 'f') && !(h >= 'A' && h <= 'F')) {
              fault(i_, "invalid escape \"" + std::string(s_.substr(i_, k)) + "\" in a string");
              return;
            }
          }
          i_ += 6;
        } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' ||
                   e == 'r' || e == 't') {
          i_ += 2;
        } else {
          fault(i_, "invalid escape \"" + std::string(s_.substr(i_, 2)) + "\" in a string");
          return;
        }
        continue;
      }
      if (c < 0x20) {
        fault(i_,
              "a control character in a string must be written as an escape (\\n, \\t, \\u0001)");
        return;
      }
      std::size_t n = Utf8Length(s_, i_);
      if (n == 0) {
        fault(i_, "invalid UTF-8 in a string");
        return;
      }
      i_ += n;
    }
    // Placed at the opening quote, because a missing quote lets the string run on to the end of
    // the text.
    fault(start, "the string that starts here is not closed");
  }

  Text& s_;
  std::uint64_t i_ = 0;
  // Pushed and popped together with arrays_, so both always have the same depth.
  std::vector<std::uint64_t> open_;  // where the open objects and arrays begin
  std::vector<bool> arrays_;         // whether each is an array
  std::optional<SyntaxFault> fault_;
};

}  // namespace

std::optional<SyntaxFault> FindSyntaxFault(const SummarySource& source, std::uint64_t start) {
  Text text(source, start);
  return Checker(text).run();
}

std::optional<SyntaxFault> FindSyntaxFault(std::string_view text) {
  // The temporary source lives until the call returns, which is enough because the fault owns its
  // message.
  return FindSyntaxFault(MemorySource(text), 0);
}

// Each part moves i forward, and the token is a number only if i reaches its end: "-0.5e+3" goes
// 1, 2, 4, 7 of 7 bytes.
bool IsJsonNumber(std::string_view t) {
  std::size_t i = 0, n = t.size();
  if (i < n && t[i] == '-') ++i;
  if (i == n) return false;
  // A leading zero is the whole integer part, so "01" stops at 1 of 2 bytes and is refused.
  if (t[i] == '0') {
    ++i;
  } else if (IsDigit(t[i])) {
    while (i < n && IsDigit(t[i])) ++i;
  } else {
    return false;
  }
  if (i < n && t[i] == '.') {
    ++i;
    // A point needs a digit after it, so "1." is refused; the exponent below has the same rule.
    if (i == n || !IsDigit(t[i])) return false;
    while (i < n && IsDigit(t[i])) ++i;
  }
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == n || !IsDigit(t[i])) return false;
    while (i < n && IsDigit(t[i])) ++i;
  }
  return i == n;
}

}  // namespace curvex::toolkit

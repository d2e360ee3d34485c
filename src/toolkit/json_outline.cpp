/*
 * Finds where the members of one JSON object begin and end without parsing their values. A single
 * cursor, i_, moves forward through the text: outline() walks the top level, key() and value()
 * each take one name or value, and elements() walks the array to be split. Nested content is
 * crossed by bracketed() and string(), which jump from one significant byte to the next, sixteen
 * bytes at a time with SSE2. A failure anywhere gives an empty result, so a partly filled outline
 * does not reach the caller.
 */
#include "toolkit/json_outline.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace curvex::toolkit {
namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s.data()), n_(s.size()) {}

  std::optional<JsonOutline> outline(std::string_view split_member) {
    JsonOutline o;
    skip_space();
    if (i_ == n_ || s_[i_] != '{') return std::nullopt;
    o.open = i_++;
    skip_space();
    if (i_ < n_ && s_[i_] == '}') {
      ++i_;
      return finish(std::move(o));
    }
    for (;;) {
      JsonOutline::Member m;
      if (!key(m.key)) return std::nullopt;
      skip_space();
      if (i_ == n_ || s_[i_] != ':') return std::nullopt;
      ++i_;
      skip_space();
      // A member of this name that is not an array falls through to value() and stays whole; if
      // the name occurs twice, each array is split.
      if (m.key == split_member && i_ < n_ && s_[i_] == '[') {
        m.split = true;
        if (!elements(m)) return std::nullopt;
      } else if (!value(m.value)) {
        return std::nullopt;
      }
      o.members.push_back(std::move(m));
      skip_space();
      if (i_ == n_) return std::nullopt;
      if (s_[i_] == '}') {
        ++i_;
        return finish(std::move(o));
      }
      if (s_[i_] != ',') return std::nullopt;
      ++i_;
      // The next round insists on a name, so a comma before the closing brace is refused.
      skip_space();
    }
  }

 private:
  std::optional<JsonOutline> finish(JsonOutline o) {
    skip_space();
    if (i_ != n_) return std::nullopt;
    return o;
  }

  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  void skip_space() {
    while (i_ < n_ && IsSpace(s_[i_])) ++i_;
  }

  // A member name of plain printable ASCII, without escapes.
  bool key(std::string_view& out) {
    if (i_ == n_ || s_[i_] != '"') return false;
    std::size_t start = ++i_;
    while (i_ < n_ && s_[i_] != '"') {
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c < 0x20 || c >= 0x7F || c == '\\') return false;
      ++i_;
    }
    if (i_ == n_) return false;
    // The name is a view into the scanned text, so the outline must not outlive that text.
    out = std::string_view(s_ + start, i_ - start);
    ++i_;
    return true;
  }

  bool elements(JsonOutline::Member& m) {
    // The value's range keeps the whole array with its brackets, also when it is split: in
    // {"a":[1,2]} the value is [5, 10) and the elements are [6, 7) and [8, 9).
    m.value.begin = i_++;
    skip_space();
    if (i_ < n_ && s_[i_] == ']') {
      m.value.end = ++i_;
      return true;
    }
    for (;;) {
      JsonRange r;
      if (!value(r)) return false;
      m.elements.push_back(r);
      skip_space();
      if (i_ == n_) return false;
      if (s_[i_] == ']') {
        m.value.end = ++i_;
        return true;
      }
      if (s_[i_] != ',') return false;
      ++i_;
      skip_space();
    }
  }

  // The extent of one value: a bracketed one to its matching bracket, a string
  // to its closing quote, anything else to the next delimiter.
  bool value(JsonRange& r) {
    if (i_ == n_) return false;
    r.begin = i_;
    char c = s_[i_];
    if (c == '{' || c == '[') {
      if (!bracketed()) return false;
    } else if (c == '"') {
      if (!string()) return false;
    } else {
      while (i_ < n_ && !IsSpace(s_[i_]) && std::strchr(",:[]{}\"", s_[i_]) == nullptr) ++i_;
      // Nothing was consumed, so a delimiter stands where a value should, as in {"a":,}. A NUL
      // byte stops the loop too, because strchr also finds the terminator of its list.
      if (i_ == r.begin) return false;
    }
    r.end = i_;
    return true;
  }

  bool string() {
    ++i_;
    for (;;) {
      // After a backslash that ends the text, i_ is n_ + 1; the search then returns n_ and the
      // string counts as unclosed.
      i_ = next_of_string(i_);
      if (i_ >= n_) return false;
      if (s_[i_] == '"') {
        ++i_;
        return true;
      }
      i_ += 2;  // an escape: the escaped character cannot end the string
    }
  }

  bool bracketed() {
    // The caller stands on an opening bracket, so depth reaches 1 before anything can lower it:
    // "[{}]" goes 1, 2, 1, 0.
    std::size_t depth = 0;
    for (;;) {
      i_ = next_of_structure(i_);
      if (i_ >= n_) return false;
      char c = s_[i_];
      if (c == '"') {
        // Strings are crossed whole, so that a bracket inside one does not change the depth.
        if (!string()) return false;
        continue;
      }
      ++i_;
      if (c == '{' || c == '[') {
        ++depth;
      } else if (--depth == 0) {
        return true;
      }
    }
  }

  // The next quote or bracket at or after i (n when there is none).
  std::size_t next_of_structure(std::size_t i) const {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), open_a = _mm_set1_epi8('['),
                  close_a = _mm_set1_epi8(']'), open_o = _mm_set1_epi8('{'),
                  close_o = _mm_set1_epi8('}');
    // Loads only blocks that lie wholly inside the text; the loop below takes the last bytes, up
    // to 15, one by one.
    while (i + 16 <= n_) {
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + i));
      __m128i hit = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, open_a)),
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, close_a), _mm_cmpeq_epi8(b, open_o)),
                       _mm_cmpeq_epi8(b, close_o)));
      int mask = _mm_movemask_epi8(hit);
      // Bit k of the mask stands for byte i + k, so the lowest set bit is the first hit: a mask of
      // binary 101000 gives i + 3.
      if (mask) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      i += 16;
    }
#endif
    for (; i < n_; ++i) {
      char c = s_[i];
      if (c == '"' || c == '[' || c == ']' || c == '{' || c == '}') return i;
    }
    return n_;
  }

  // The next quote or backslash at or after i (n when there is none).
  std::size_t next_of_string(std::size_t i) const {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    while (i + 16 <= n_) {
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + i));
      int mask =
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, backslash)));
      if (mask) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      i += 16;
    }
#endif
    for (; i < n_; ++i)
      if (s_[i] == '"' || s_[i] == '\\') return i;
    return n_;
  }

  const char* s_;
  std::size_t n_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<JsonOutline> OutlineObject(std::string_view text, std::string_view split_member) {
  return Scanner(text).outline(split_member);
}

}  // namespace curvex::toolkit

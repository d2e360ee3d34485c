// Fixed-width text: every text value of CURVEX lives in a field of fixed width,
// blank-padded on the right. Copying truncates or pads; comparison ignores
// trailing blanks; the length of a text is its length without trailing blanks,
// and at least 1 (an all-blank field has length 1).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace curvex {

// The length of s without its trailing blanks. Eight at a time where it can:
// a 128-character block id is mostly blanks, and the dialogue looks every
// block up each time it lists them.
constexpr std::size_t trimmed_length(std::string_view s) {
  std::size_t n = s.size();
  if (!std::is_constant_evaluated()) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    for (std::uint64_t word = 0; n >= 8; n -= 8) {
      std::memcpy(&word, s.data() + n - 8, 8);
      if (word != kBlanks) break;
    }
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// Length without trailing blanks, at least 1.
constexpr std::size_t text_length(std::string_view s) {
  const std::size_t n = trimmed_length(s);
  return n == 0 ? 1 : n;
}

// The text without its trailing blanks; an all-blank (or empty) text gives one blank.
constexpr std::string_view cut(std::string_view s) {
  const std::size_t n = trimmed_length(s);
  return n == 0 ? std::string_view(" ", 1) : s.substr(0, n);
}

constexpr bool is_blank(std::string_view s) {
  for (char ch : s)
    if (ch != ' ') return false;
  return true;
}

// Equal when they differ only by trailing blanks.
constexpr bool same_text(std::string_view a, std::string_view b) {
  return a.substr(0, trimmed_length(a)) == b.substr(0, trimmed_length(b));
}

// Upper-cases the ASCII letters in place (the same rule as the toolkit's TKUPPR).
constexpr void upper_ascii(std::span<char> s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

inline std::string upper_copy(std::string_view s) {
  std::string r(s);
  upper_ascii(r);
  return r;
}

template <std::size_t N>
struct Text {
  static_assert(N >= 1);
  static constexpr std::size_t width = N;

  char c[N];

  constexpr Text() { std::fill(c, c + N, ' '); }
  constexpr Text(std::string_view s) { assign(s); }               // NOLINT: texts convert freely
  constexpr Text(const char* s) { assign(std::string_view(s)); }  // NOLINT
  template <std::size_t M>
  constexpr Text(const Text<M>& o) {  // NOLINT
    assign(o.view());
  }

  constexpr Text& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  constexpr Text& operator=(const char* s) {
    assign(std::string_view(s));
    return *this;
  }
  template <std::size_t M>
  constexpr Text& operator=(const Text<M>& o) {
    assign(o.view());
    return *this;
  }

  // Truncates to N characters or pads with blanks.
  constexpr void assign(std::string_view s) {
    std::size_t n = std::min(s.size(), N);
    std::copy(s.data(), s.data() + n, c);
    std::fill(c + n, c + N, ' ');
  }
  constexpr void clear() { std::fill(c, c + N, ' '); }

  // All N characters, trailing blanks included.
  constexpr std::string_view view() const { return std::string_view(c, N); }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
  // Without trailing blanks; one blank for an all-blank field.
  constexpr std::string_view cut() const { return curvex::cut(view()); }
  constexpr std::size_t length() const { return text_length(view()); }
  constexpr bool blank() const { return is_blank(view()); }
  std::string str() const { return std::string(view()); }

  constexpr char& operator[](std::size_t i) { return c[i]; }
  constexpr char operator[](std::size_t i) const { return c[i]; }
  constexpr std::span<char> span() { return std::span<char>(c, N); }

  constexpr void upper() { upper_ascii(span()); }
};

template <std::size_t N, std::size_t M>
constexpr bool operator==(const Text<N>& a, const Text<M>& b) {
  // Texts of one length are padded alike: equal when every character is.
  if constexpr (N == M) return a.view() == b.view();
  return same_text(a.view(), b.view());
}
template <std::size_t N>
constexpr bool operator==(const Text<N>& a, std::string_view b) {
  return same_text(a.view(), b);
}
template <std::size_t N>
constexpr bool operator==(const Text<N>& a, const char* b) {
  return same_text(a.view(), std::string_view(b));
}

}  // namespace curvex

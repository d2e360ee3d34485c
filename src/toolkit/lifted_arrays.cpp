#include "toolkit/lifted_arrays.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace curvex::toolkit {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The number of digits from p on. The bytes after the run must be readable
// for 16 more.
std::size_t DigitRun(const char* p) {
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  for (std::size_t n = 0;; n += 16) {
    const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n)), zero);
    const unsigned digits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, nine), d)));
    if (digits != 0xFFFF) return n + static_cast<std::size_t>(__builtin_ctz(~digits));
  }
#else
  std::size_t n = 0;
  while (static_cast<unsigned char>(p[n] - '0') <= 9) ++n;
  return n;
#endif
}

// The next quote or opening bracket at or after i (n when there is none).
std::size_t NextQuoteOrOpen(const char* s, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), open = _mm_set1_epi8('[');
  for (; i + 16 <= n; i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, open)));
    if (mask) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < n; ++i)
    if (s[i] == '"' || s[i] == '[') return i;
  return n;
}

// The byte after the string whose opening quote is at i (n when it does not end).
std::size_t AfterString(const char* s, std::size_t i, std::size_t n) {
  for (++i; i < n; ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == '"')
      return i + 1;
  }
  return n;
}

// The end of a number of plain form at s[i] (one the rule checker accepts
// without converting it: the JSON grammar, at most 32 characters, a magnitude
// below 1e308 told from its digits and an exponent of at most three digits),
// or i when it is not one.
std::size_t PlainNumberAt(const char* s, std::size_t i) {
  const char* p = s + i;
  const char* q = p;
  if (*q == '-') ++q;
  std::size_t whole = 0;  // digits of a whole part other than 0
  if (*q == '0') {
    ++q;
  } else {
    whole = DigitRun(q);
    if (whole == 0) return i;
    q += whole;
  }
  if (*q == '.') {
    const std::size_t n = DigitRun(++q);
    if (n == 0) return i;
    q += n;
  }
  long exponent = 0;
  if ((*q | 0x20) == 'e') {
    ++q;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    const std::size_t n = DigitRun(q);
    if (n == 0 || n > 3) return i;
    for (std::size_t k = 0; k < n; ++k) exponent = exponent * 10 + (q[k] - '0');
    if (negative) exponent = -exponent;
    q += n;
  }
  if (q - p > 32 || static_cast<long>(whole) + exponent > 308) return i;
  return i + static_cast<std::size_t>(q - p);
}

struct ArrayScan {
  std::size_t end = 0;  // one past its "]"
  std::size_t count = 0;
  bool statuses = true;  // every element one of the digits 0 to 3
};

// Whether the array opening at s[i] holds only plain numbers and null, and
// closes before n.
bool ScanArray(const char* s, std::size_t i, std::size_t n, ArrayScan& scan) {
  std::size_t k = i + 1;
  auto skip_space = [&] {
    while (k < n && IsSpace(s[k])) ++k;
  };
  skip_space();
  if (k >= n || s[k] == ']') return false;  // an empty array is not worth lifting
  for (;;) {
    if (s[k] == 'n') {
      if (std::string_view(s + k, std::min<std::size_t>(4, n - k)) != "null") return false;
      k += 4;
      scan.statuses = false;
    } else {
      const std::size_t end = PlainNumberAt(s, k);
      if (end == k || end > n) return false;
      scan.statuses = scan.statuses && end == k + 1 && s[k] <= '3';
      k = end;
    }
    ++scan.count;
    skip_space();
    if (k >= n) return false;
    if (s[k] == ']') {
      scan.end = k + 1;
      return true;
    }
    if (s[k] != ',') return false;
    ++k;
    skip_space();
    if (k >= n) return false;
  }
}

// Whether the array opening at s[i] may be the value of a member named
// "status", told from the bytes [from, i) before it: a curve's point statuses
// must be the digits 0 to 3. When the member's name cannot be told for sure
// (escapes in it, or its start not among those bytes) it may be.
bool MayBeStatuses(const char* s, std::size_t from, std::size_t i) {
  std::size_t k = i;
  auto skip_space = [&] {
    while (k > from && IsSpace(s[k - 1])) --k;
  };
  skip_space();
  if (k == from) return true;
  const char before = s[k - 1];
  if (before == ',' || before == '[') return false;  // an element of an array
  if (before != ':') return true;
  --k;
  skip_space();
  if (k == from || s[k - 1] != '"') return true;
  const std::size_t close = k - 1;
  std::size_t open = close;
  while (open > from && s[open - 1] != '"') {
    if (s[open - 1] == '\\') return true;
    --open;
  }
  if (open == from) return true;
  --open;  // the opening quote, unless a backslash before it escapes it
  if (open == from || s[open - 1] == '\\') return true;
  return std::string_view(s + open + 1, close - open - 1) == "status";
}

}  // namespace

std::uint64_t LiftedPiece::file_offset(std::size_t pos) const {
  auto after = std::upper_bound(segments_.begin(), segments_.end(), pos,
                                [](std::size_t p, const Segment& s) { return p < s.pos; });
  const Segment& s = *(after - 1);
  return s.offset + (pos - s.pos);
}

const LiftedArray* LiftedPiece::array_at(std::size_t pos) const {
  auto found = std::lower_bound(arrays_.begin(), arrays_.end(), pos,
                                [](const LiftedArray& a, std::size_t p) { return a.at < p; });
  return found != arrays_.end() && found->at == pos ? &*found : nullptr;
}

std::size_t LiftedPiece::lift(char* s, std::size_t size, std::uint64_t origin,
                              std::size_t min_bytes) {
  segments_.assign(1, Segment{0, origin});
  arrays_.clear();
  if (min_bytes == 0) return size;
  std::size_t kept_from = 0;  // the bytes from here to i stay, moved down to w
  std::size_t w = 0;
  for (std::size_t i = NextQuoteOrOpen(s, 0, size); i < size; i = NextQuoteOrOpen(s, i, size)) {
    if (s[i] == '"') {
      i = AfterString(s, i, size);
      continue;
    }
    ArrayScan scan;
    if (!ScanArray(s, i, size, scan) || scan.end - i < min_bytes ||
        (!scan.statuses && MayBeStatuses(s, kept_from, i))) {
      ++i;
      continue;
    }
    LiftedArray a;
    a.begin = origin + i;
    a.end = origin + scan.end;
    a.count = scan.count;
    a.checksum = XXH3_64bits(s + i, scan.end - i);
    std::memmove(s + w, s + kept_from, i - kept_from);
    w += i - kept_from;
    a.at = w;
    arrays_.push_back(a);
    // "[" goes on from the bytes before it; "]" is the array's own last byte.
    s[w] = '[';
    s[w + 1] = ']';
    segments_.push_back(Segment{w + 1, a.end - 1});
    w += 2;
    kept_from = i = scan.end;
  }
  std::memmove(s + w, s + kept_from, size - kept_from);
  return w + (size - kept_from);
}

}  // namespace curvex::toolkit

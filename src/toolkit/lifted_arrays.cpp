#include "toolkit/lifted_arrays.h"

#include "toolkit/json_syntax.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace curvex::toolkit {
namespace {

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

// Which of 64 bytes are digits, and which may stand in a number (digits,
// ".", "e", "E", "+", "-"): a bit per byte, the first byte lowest.
struct ByteClasses {
  std::uint64_t digit = 0;
  std::uint64_t number = 0;
};

ByteClasses Classify(const char* p) {
  ByteClasses c;
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), lower = _mm_set1_epi8(0x20),
                point = _mm_set1_epi8('.'), e = _mm_set1_epi8('e'), plus = _mm_set1_epi8('+'),
                minus = _mm_set1_epi8('-');
  for (int k = 0; k < 4; ++k) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i d = _mm_sub_epi8(b, zero);
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);
    const __m128i other = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(b, point), _mm_cmpeq_epi8(_mm_or_si128(b, lower), e)),
        _mm_or_si128(_mm_cmpeq_epi8(b, plus), _mm_cmpeq_epi8(b, minus)));
    const auto dm = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(digit)));
    const auto om = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(other)));
    c.digit |= dm << (16 * k);
    c.number |= (dm | om) << (16 * k);
  }
#else
  for (int k = 0; k < 64; ++k) {
    const char b = p[k];
    const bool digit = static_cast<unsigned char>(b - '0') <= 9;
    const bool other = b == '.' || (b | 0x20) == 'e' || b == '+' || b == '-';
    c.digit |= std::uint64_t{digit} << k;
    c.number |= std::uint64_t{digit || other} << k;
  }
#endif
  return c;
}

// The byte classes of a piece, 64 bytes at a time, two blocks at hand so that
// the 64 bits from any byte on can be had.
class PieceClasses {
 public:
  explicit PieceClasses(const char* s) : s_(s) {}

  // The classes of the 64 bytes from pos on.
  ByteClasses from(std::size_t pos) {
    const std::size_t block = pos >> 6;
    if (block != block_) {
      if (block == block_ + 1) {
        low_ = high_;
      } else {
        low_ = Classify(s_ + 64 * block);
      }
      high_ = Classify(s_ + 64 * (block + 1));
      block_ = block;
    }
    const unsigned shift = pos & 63;
    if (shift == 0) return low_;
    return {(low_.digit >> shift) | (high_.digit << (64 - shift)),
            (low_.number >> shift) | (high_.number << (64 - shift))};
  }

 private:
  const char* s_;
  std::size_t block_ = ~std::size_t{0} - 1;
  ByteClasses low_, high_;
};

unsigned TrailingZeros(std::uint64_t x) {
  return x == 0 ? 64u : static_cast<unsigned>(__builtin_ctzll(x));
}

// The length of a number of plain form at s[k], given the classes of the
// bytes from there on, or 0 when it is not one. Plain is what the rule
// checker accepts without converting: the JSON grammar, at most 32
// characters, and an exponent of at most two digits (so its magnitude is far
// below 1e308).
std::size_t PlainNumberAt(const char* s, std::size_t k, const ByteClasses& c) {
  const std::size_t length = TrailingZeros(~c.number);
  if (length > 32) return 0;
  const char* p = s + k;
  const unsigned sign = *p == '-';
  const unsigned whole = TrailingZeros(~(c.digit >> sign));
  if (whole == 0 || (p[sign] == '0' && whole > 1)) return 0;
  unsigned at = sign + whole;
  if (p[at] == '.') {
    const unsigned fraction = TrailingZeros(~(c.digit >> (at + 1)));
    if (fraction == 0) return 0;
    at += 1 + fraction;
  }
  if ((p[at] | 0x20) == 'e') {
    at += 1 + (p[at + 1] == '+' || p[at + 1] == '-');
    const unsigned exponent = TrailingZeros(~(c.digit >> at));
    if (exponent == 0 || exponent > 2) return 0;
    at += exponent;
  }
  return at == length ? length : 0;
}

struct ArrayScan {
  std::size_t end = 0;  // one past its "]"
  std::size_t count = 0;
  bool statuses = true;  // every element one of the digits 0 to 3
};

// Whether the array opening at s[i] holds only plain numbers and null, and
// closes before n.
bool ScanArray(const char* s, std::size_t i, std::size_t n, PieceClasses& classes,
               ArrayScan& scan) {
  std::size_t k = i + 1;
  auto skip_space = [&] {
    while (k < n && IsJsonSpace(s[k])) ++k;
  };
  skip_space();
  if (k >= n || s[k] == ']') return false;  // an empty array is not worth lifting
  for (;;) {
    if (s[k] == 'n') {
      if (std::string_view(s + k, std::min<std::size_t>(4, n - k)) != "null") return false;
      k += 4;
      scan.statuses = false;
    } else {
      const std::size_t length = PlainNumberAt(s, k, classes.from(k));
      if (length == 0 || k + length > n) return false;
      scan.statuses = scan.statuses && length == 1 && s[k] <= '3';
      k += length;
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

// What an array may hold, told from where it stands.
enum class ArrayPlace {
  kAnyValues,  // numbers of plain form and null: no rule looks further
  kStatuses,   // a curve's point statuses: the digits 0 to 3 alone
  kNone,       // every element is checked on its own (a list of blocks,
               // curves or properties): never lifted
};

// The place of the array opening at s[i], told from the bytes [from, i)
// before it. An element of an array holds what it likes (an array there is
// refused whatever it holds); the value of a member depends on its name, and
// where the name cannot be told for sure (escapes in it, or its start not
// among those bytes) the array is not lifted.
ArrayPlace PlaceOf(const char* s, std::size_t from, std::size_t i) {
  std::size_t k = i;
  auto skip_space = [&] {
    while (k > from && IsJsonSpace(s[k - 1])) --k;
  };
  skip_space();
  if (k == from) return ArrayPlace::kNone;
  const char before = s[k - 1];
  if (before == ',' || before == '[') return ArrayPlace::kAnyValues;
  if (before != ':') return ArrayPlace::kNone;
  --k;
  skip_space();
  if (k == from || s[k - 1] != '"') return ArrayPlace::kNone;
  const std::size_t close = k - 1;
  std::size_t open = close;
  while (open > from && s[open - 1] != '"') {
    if (s[open - 1] == '\\') return ArrayPlace::kNone;
    --open;
  }
  if (open == from) return ArrayPlace::kNone;
  --open;  // the opening quote, unless a backslash before it escapes it
  if (open == from || s[open - 1] == '\\') return ArrayPlace::kNone;
  const std::string_view name(s + open + 1, close - open - 1);
  if (name == "status") return ArrayPlace::kStatuses;
  if (name == "blocks" || name == "hcurves" || name == "properties") return ArrayPlace::kNone;
  return ArrayPlace::kAnyValues;
}

// Whether what the scan found may be lifted from that place.
bool Fits(const ArrayScan& scan, ArrayPlace place) {
  switch (place) {
    case ArrayPlace::kAnyValues:
      return true;
    case ArrayPlace::kStatuses:
      return scan.statuses;
    case ArrayPlace::kNone:
      return false;
  }
  return false;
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
  PieceClasses classes(s);
  for (std::size_t i = NextQuoteOrOpen(s, 0, size); i < size; i = NextQuoteOrOpen(s, i, size)) {
    if (s[i] == '"') {
      i = AfterString(s, i, size);
      continue;
    }
    ArrayScan scan;
    if (!ScanArray(s, i, size, classes, scan) || scan.end - i < min_bytes ||
        !Fits(scan, PlaceOf(s, kept_from, i))) {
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

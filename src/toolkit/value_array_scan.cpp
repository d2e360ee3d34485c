#include "toolkit/value_array_scan.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "toolkit/json_syntax.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "toolkit/wide_bytes.h"

namespace curvex::toolkit {
namespace {

// ---- The bytewise scan ----------------------------------------------------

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

// The byte classes of a text, 64 bytes at a time, two blocks at hand so that
// the 64 bits from any byte on can be had.
class TextClasses {
 public:
  explicit TextClasses(const char* s) : s_(s) {}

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
// bytes from there on, or 0 when it is not one.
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

// ---- The blockwise scan ---------------------------------------------------

// Each byte's class, numbered so that related classes are ranges: below
// kToken nothing an element holds, from kNumber on what a number holds, from
// kZero on digits, and from kToken to kE what plain decimals lack.
enum ByteClass : std::uint8_t {
  kOther = 0,  // nothing an array of values holds ("[" among them)
  kBlank = 1,
  kComma = 2,
  kClose = 3,  // "]"
  kToken = 4,
  kLetterN = 4,
  kLetterU = 5,
  kLetterL = 6,
  kNumber = 7,
  kMinus = 7,
  kPlus = 8,
  kE = 9,  // "e" or "E"
  kPoint = 10,
  kZero = 11,
  kThree = 14,  // "1" to "3" are 12 to 14
  kDigit = 15,  // "4" to "9"
};

struct ClassTable {
  std::uint8_t of[256] = {};
  constexpr ClassTable() {
    for (const char c : {' ', '\t', '\n', '\r'}) of[static_cast<unsigned char>(c)] = kBlank;
    of[static_cast<int>(',')] = kComma;
    of[static_cast<int>(']')] = kClose;
    of[static_cast<int>('n')] = kLetterN;
    of[static_cast<int>('u')] = kLetterU;
    of[static_cast<int>('l')] = kLetterL;
    of[static_cast<int>('-')] = kMinus;
    of[static_cast<int>('+')] = kPlus;
    of[static_cast<int>('.')] = kPoint;
    of[static_cast<int>('e')] = of[static_cast<int>('E')] = kE;
    for (int d = 0; d < 10; ++d)
      of['0' + d] = static_cast<std::uint8_t>(d < 4 ? kZero + d : kDigit);
  }
};
alignas(64) constexpr ClassTable kClasses;

// The classes of a block of 64 bytes (`at`) and of the bytes one to four
// before each of them (`before1` to `before4_e`), as a bit per byte, the
// first byte lowest.
struct BlockClasses {
  struct At {
    std::uint64_t other, comma, close, token, number, digit, low_digit;
    std::uint64_t minus, sign, point, e, n, u, l;
  } at;
  struct Before1 {
    std::uint64_t token, digit, zero, point, sign, e, n, u, l;
  } before1;
  struct Before2 {
    std::uint64_t token, minus, digit, n, u, l;
  } before2;
  struct Before3 {
    std::uint64_t token, sign, e;
  } before3;
  std::uint64_t before4_e;
};

// What one block hands on to the next.
struct BlockCarry {
  std::uint64_t token = 0;          // the block's token bytes
  bool points = false, es = false;  // the carries of the sums below
  bool odd = false;                 // an odd number of elements and commas so far
  bool special_tail = false;        // a sign, an "e" or a letter in its last four (Blocks64)
};

// The bit of the byte before each byte: `previous` is the block before.
inline std::uint64_t Before(std::uint64_t x, std::uint64_t previous) {
  return (x << 1) | (previous >> 63);
}

// x + y + carry, the carry updated.
inline std::uint64_t AddWithCarry(std::uint64_t x, std::uint64_t y, bool& carry) {
  std::uint64_t sum = 0;
  const bool first = __builtin_add_overflow(x, y, &sum);
  const bool second = __builtin_add_overflow(sum, std::uint64_t{carry}, &sum);
  carry = first || second;
  return sum;
}

// The running parity of the bits: bit k set when bits 0 to k hold an odd number.
struct ShiftedParity {
  static std::uint64_t of(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
  }
};

// The bytes (as their top bit) of x that are all ones, and perhaps some more.
inline std::uint64_t FullBytes(std::uint64_t x) {
  const std::uint64_t y = ~x;
  return (y - 0x0101010101010101u) & ~y & 0x8080808080808080u;
}

// Whether a run of 33 token bytes ends in the block.
inline bool RunOf33(std::uint64_t now, std::uint64_t previous) {
  // Such a run holds three whole bytes of the mask in a row: nearly always
  // there are none, and the exact test is not needed. (In two words of 64
  // bits: as one of 128, the compiler kept it in memory.)
  const std::uint64_t full_now = FullBytes(now), full_before = FullBytes(previous);
  const std::uint64_t three_now = full_now & ((full_now << 8) | (full_before >> 56)) &
                                  ((full_now << 16) | (full_before >> 48));
  const std::uint64_t three_before = full_before & (full_before << 8) & (full_before << 16);
  if ((three_now | three_before) == 0) return false;
  const unsigned __int128 bytes = (static_cast<unsigned __int128>(now) << 64) | previous;
  unsigned __int128 run = bytes;  // bit p: bytes p - 31 to p are token bytes
  run &= run << 1;
  run &= run << 2;
  run &= run << 4;
  run &= run << 8;
  run &= run << 16;
  run &= bytes << 32;
  return static_cast<std::uint64_t>(run >> 64) != 0;
}

enum class Step { kGoOn, kClosed, kNotSure };

// How the blocks lie. Of 64 bytes one after the other, each block's masks
// holding its own bytes, the bytes before them taken from the block before.
struct Blocks64 {
  static constexpr std::uint64_t kOwn = ~std::uint64_t{0};  // the block's own bytes
  // Whether the next block must be told of special bytes in this one's last
  // four (BlockCarry::special_tail), which its own masks do not hold.
  static constexpr bool kTellsTail = true;
  static std::uint64_t TokenBefore(std::uint64_t token, const BlockCarry& c) {
    return Before(token, c.token);
  }
  static std::uint64_t Add(std::uint64_t x, std::uint64_t y, bool& carry) {
    return AddWithCarry(x, y, carry);
  }
  static bool RunOf33In(std::uint64_t token, std::uint64_t scope, const BlockCarry& c) {
    return RunOf33(token & scope, c.token);
  }
};

// Or each block's masks of 64 bytes begin 4 bytes before its own 60, so that
// the bytes before each byte are in them: bits 0 to 3 are the last bytes of
// the block before.
struct Blocks60 {
  static constexpr std::uint64_t kOwn = ~std::uint64_t{0xF};
  static constexpr bool kTellsTail = false;
  static std::uint64_t TokenBefore(std::uint64_t token, const BlockCarry&) { return token << 1; }
  // x + y + carry over the own bytes alone, the carry updated.
  static std::uint64_t Add(std::uint64_t x, std::uint64_t y, bool& carry) {
    const std::uint64_t sum = (x >> 4) + (y >> 4) + std::uint64_t{carry};
    carry = (sum >> 60) != 0;
    return sum << 4;
  }
  // Bits 4 to 63 of the block before, then this block's 64: the bytes one
  // after the other.
  static bool RunOf33In(std::uint64_t token, std::uint64_t scope, const BlockCarry& c) {
    return RunOf33(token & (scope | 0xF), c.token << 4);
  }
};

// What every block ends with, its grammar checked (what was found `wrong`):
// elements and commas taking turns, an element first; at most 32 bytes in an
// element; the count, and the close.
template <class Parity, class Geometry>
[[gnu::always_inline]] inline Step FinishBlock(std::uint64_t token, std::uint64_t start,
                                               std::uint64_t comma, std::uint64_t low_digit,
                                               std::uint64_t wrong, std::uint64_t scope,
                                               bool closed, unsigned close_at, BlockCarry& c,
                                               ValueArrayScan& scan) {
  const std::uint64_t odd =
      Parity::of((start | comma) & Geometry::kOwn) ^ (c.odd ? ~std::uint64_t{0} : 0);
  wrong |= (start & ~odd) | (comma & odd);
  if ((wrong & scope) != 0) return Step::kNotSure;
  if (Geometry::RunOf33In(token, scope, c)) return Step::kNotSure;

  scan.count += static_cast<std::size_t>(__builtin_popcountll(start & scope));
  scan.statuses = scan.statuses && ((token & scope) & ~(start & low_digit)) == 0;
  if (closed) {
    // The last of them an element: not empty, no comma before the "]".
    return (odd >> close_at) & 1 ? Step::kClosed : Step::kNotSure;
  }
  c.token = token;
  c.odd = (odd >> 63) != 0;
  return Step::kGoOn;
}

// Checks one block of the array's bytes. `scope` holds the bytes that belong
// to the array (up to and with its "]" when it closes here, at `close_at`).
template <class Parity, class Geometry = Blocks64>
[[gnu::always_inline]] inline Step CheckBlock(const BlockClasses& b, std::uint64_t scope,
                                              bool closed, unsigned close_at, BlockCarry& c,
                                              ValueArrayScan& scan) {
  const BlockClasses::At& m = b.at;
  const BlockClasses::Before1& b1 = b.before1;
  const BlockClasses::Before2& b2 = b.before2;
  const BlockClasses::Before3& b3 = b.before3;
  const std::uint64_t start = m.token & ~b1.token;
  std::uint64_t wrong = m.other;
  // A sign stands after the "e", or "-" first; a digit follows it.
  wrong |= (m.sign & ~(b1.e | (m.minus & ~b1.token))) | (b1.sign & ~m.digit);
  // A point and an "e" stand after a digit; a digit follows a point, a digit
  // or a sign the "e". (With the rules for letters below, an element begins
  // with a digit, "-" or the "n" of null.)
  wrong |= ((m.point | m.e) & ~b1.digit) | (b1.point & ~m.digit) | (b1.e & ~(m.digit | m.sign));
  // No digit after a leading zero.
  wrong |= m.digit & b1.zero & (~b2.token | (b2.minus & ~b3.token));
  // At most two digits of exponent.
  wrong |= m.digit & b1.digit & b2.digit & (b3.e | (b3.sign & b.before4_e));
  // Letters spell null, and stand apart from numbers.
  wrong |= (m.n & b1.token) | (m.u & ~b1.n) | (m.l & ~((b1.u & b2.n) | (b1.l & b2.u))) |
           (b1.n & ~m.u) | (b1.u & ~m.l) | (b1.l & b2.u & ~m.l) | (b1.l & b2.l & m.token);
  // At most one point and one "e" in a number, the point first: within a run
  // of number bytes, adding its marks carries from the first mark to the
  // run's end, leaving later marks set.
  const std::uint64_t points = Geometry::Add(m.number, m.point, c.points);
  const std::uint64_t es = Geometry::Add(m.number, m.e, c.es);
  wrong |= (m.point & points) | (m.e & es) | (m.point & m.number & ~es);
  const Step step = FinishBlock<Parity, Geometry>(m.token, start, m.comma, m.low_digit, wrong,
                                                  scope, closed, close_at, c, scan);
  if (Geometry::kTellsTail && step == Step::kGoOn)
    c.special_tail = (m.token & ~(m.digit | m.point)) >> 60 != 0;
  return step;
}

// The classes a block of plain decimals needs: digits, points, commas and
// blanks, with no sign, "e" or letter in it or in the four bytes before it.
struct PlainClasses {
  std::uint64_t other, comma, close, token, digit, low_digit, point;
  std::uint64_t digit_before, zero_before, point_before, token_before2;
};

// CheckBlock for such a block, where most of its rules cannot fail: nearly
// all blocks of a summary file are of this kind.
template <class Parity, class Geometry = Blocks64>
[[gnu::always_inline]] inline Step CheckPlainBlock(const PlainClasses& m, std::uint64_t scope,
                                                   bool closed, unsigned close_at, BlockCarry& c,
                                                   ValueArrayScan& scan) {
  const std::uint64_t start = m.token & ~Geometry::TokenBefore(m.token, c);
  std::uint64_t wrong = m.other;
  wrong |= (m.point & ~m.digit_before) | (m.point_before & ~m.digit);
  wrong |= m.digit & m.zero_before & ~m.token_before2;
  wrong |= m.point & Geometry::Add(m.token, m.point, c.points);
  return FinishBlock<Parity, Geometry>(m.token, start, m.comma, m.low_digit, wrong, scope, closed,
                                       close_at, c, scan);
}

// The bytes of the scope of a block at s[k] (before n), and where it closes;
// `own_from`: the bit of s[k], bits below it the bytes before the block.
struct BlockScope {
  std::uint64_t scope;
  bool closed;
  unsigned close_at;
  BlockScope(std::uint64_t close, std::size_t left, unsigned own_from = 0) {
    scope = left >= 64 - own_from ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
    scope <<= own_from;
    close &= scope;
    closed = close != 0;
    close_at = closed ? static_cast<unsigned>(__builtin_ctzll(close)) : 0;
    if (closed) scope &= close_at == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << close_at) - 1;
  }
};

// What the step of the block whose bit 0 is s[k] means for the scan: nothing
// (go on), or its verdict, with `scan` filled from what was `found` when the
// array closed.
inline std::optional<value_scan::Verdict> Settle(Step step, std::size_t k, const BlockScope& where,
                                                 const ValueArrayScan& found,
                                                 ValueArrayScan& scan) {
  if (step == Step::kGoOn) return std::nullopt;
  if (step == Step::kNotSure) return value_scan::Verdict::kNotSure;
  scan = found;
  scan.end = k + where.close_at + 1;
  return value_scan::Verdict::kValues;
}

// ---- Bit masks from the bytes --------------------------------------------

// The masks every block needs, a bit per byte, the first byte lowest.
struct PlainMasks {
  std::uint64_t digit, zero, point, comma, close, blank;
  // Whether the bytes hold a sign, an "e" or "E", or a letter of null (a
  // classifier may leave out "u", which stands validly only beside "n" and "l").
  bool special;
};

// The masks of the special bytes, taken only for a block that has some.
struct SpecialMasks {
  std::uint64_t minus = 0, plus = 0, e = 0, n = 0, u = 0, l = 0;
};

// The masks of a block inside a run of decimals: every byte a digit, a point,
// a "-", a comma or a blank (no "]", so the array goes on past it).
struct QuickMasks {
  std::uint64_t digit, zero, point, minus, comma;
};

// The same for a run of numbers, with "+", "e" and "E" too.
struct NumberMasks {
  QuickMasks decimal;
  std::uint64_t plus, e;
};

// From the class table, a byte at a time: the reference the others are tested against.
struct TableClassifier {
  static PlainMasks plain(const char* p) {
    PlainMasks m{};
    for (int k = 0; k < 64; ++k) {
      const std::uint64_t bit = std::uint64_t{1} << k;
      const int c = kClasses.of[static_cast<unsigned char>(p[k])];
      if (c >= kZero) m.digit |= bit;
      if (c == kZero) m.zero |= bit;
      if (c == kPoint) m.point |= bit;
      if (c == kComma) m.comma |= bit;
      if (c == kClose) m.close |= bit;
      if (c == kBlank) m.blank |= bit;
      if (c >= kToken && c <= kE) m.special = true;
    }
    return m;
  }
  // The digits 0 to 3, wanted only while the array may be one of statuses.
  static std::uint64_t low_digit(const char* p) {
    std::uint64_t m = 0;
    for (int k = 0; k < 64; ++k) {
      const int c = kClasses.of[static_cast<unsigned char>(p[k])];
      if (c >= kZero && c <= kThree) m |= std::uint64_t{1} << k;
    }
    return m;
  }
  // The masks of a block whose every byte is a digit, a point, a "-", a comma
  // or a blank, or false for any other block.
  static bool quick(const char* p, QuickMasks& m) {
    const PlainMasks plain = TableClassifier::plain(p);
    const std::uint64_t minus = TableClassifier::special(p).minus;
    if ((plain.digit | plain.point | minus | plain.comma | plain.blank) != ~std::uint64_t{0})
      return false;
    m = {plain.digit, plain.zero, plain.point, minus, plain.comma};
    return true;
  }
  // The masks of a block whose every byte is a number's, a comma or a blank,
  // or false for any other block.
  static bool numbers_quick(const char* p, NumberMasks& m) {
    const PlainMasks plain = TableClassifier::plain(p);
    const SpecialMasks x = TableClassifier::special(p);
    m = {{plain.digit, plain.zero, plain.point, x.minus, plain.comma}, x.plus, x.e};
    return (plain.digit | plain.point | x.minus | x.plus | x.e | plain.comma | plain.blank) ==
           ~std::uint64_t{0};
  }
  static std::size_t decimals(const char* s, std::size_t k, std::size_t n, BlockCarry& carry,
                              std::size_t& count, bool& wrong);
  static std::size_t numbers(const char* s, std::size_t k, std::size_t n, BlockCarry& carry,
                             std::size_t& count, bool& wrong);
  static SpecialMasks special(const char* p) {
    SpecialMasks m;
    for (int k = 0; k < 64; ++k) {
      const std::uint64_t bit = std::uint64_t{1} << k;
      const int c = kClasses.of[static_cast<unsigned char>(p[k])];
      if (c == kMinus) m.minus |= bit;
      if (c == kPlus) m.plus |= bit;
      if (c == kE) m.e |= bit;
      if (c == kLetterN) m.n |= bit;
      if (c == kLetterU) m.u |= bit;
      if (c == kLetterL) m.l |= bit;
    }
    return m;
  }
};

// The blocks from s[k] on (before n) while each holds nothing but digits,
// points, "-", commas and blanks: no close, no exponent or null, and no status
// digits to count (the array has other values), so that few masks are taken
// and the walk's state stays in registers. Returns where the run ends; sets
// `wrong` where a block breaks a rule. Each classifier's `decimals` is this
// function compiled for its target.
template <class Classify, class Parity>
[[gnu::always_inline]] inline std::size_t RunOfDecimals(const char* s, std::size_t k,
                                                        std::size_t n, BlockCarry& carry_out,
                                                        std::size_t& count, bool& wrong) {
  BlockCarry carry = carry_out;
  ValueArrayScan found;
  found.statuses = false;
  QuickMasks q;
  while (n - k >= 60 && Classify::quick(s + (k - 4), q)) {
    Step step;
    if (q.minus == 0) {
      const std::uint64_t token = q.digit | q.point;
      const PlainClasses m{0,       q.comma,      0,           token,        q.digit,   0,
                           q.point, q.digit << 1, q.zero << 1, q.point << 1, token << 2};
      step = CheckPlainBlock<Parity, Blocks60>(m, Blocks60::kOwn, false, 0, carry, found);
    } else {
      const std::uint64_t token = q.digit | q.point | q.minus;
      BlockClasses b;
      b.at = {0, q.comma, 0, token, token, q.digit, 0, q.minus, q.minus, q.point, 0, 0, 0, 0};
      b.before1 = {token << 1, q.digit << 1, q.zero << 1, q.point << 1, q.minus << 1, 0, 0, 0, 0};
      b.before2 = {token << 2, q.minus << 2, q.digit << 2, 0, 0, 0};
      b.before3 = {token << 3, q.minus << 3, 0};
      b.before4_e = 0;
      step = CheckBlock<Parity, Blocks60>(b, Blocks60::kOwn, false, 0, carry, found);
    }
    if (step != Step::kGoOn) {
      wrong = true;
      return k;
    }
    k += 60;
  }
  carry_out = carry;
  count += found.count;
  return k;
}

// RunOfDecimals for numbers of every form but null, where the block before
// held an exponent: a run of them would leave the loop for decimals at every
// block. Each classifier's `numbers` is this function compiled for its
// target. (The two loops as one template, its kind a parameter, measured 2 to
// 4 % slower on the generated files' arrays.)
template <class Classify, class Parity>
[[gnu::always_inline]] inline std::size_t RunOfNumbers(const char* s, std::size_t k, std::size_t n,
                                                       BlockCarry& carry_out, std::size_t& count,
                                                       bool& wrong) {
  BlockCarry carry = carry_out;
  ValueArrayScan found;
  found.statuses = false;
  NumberMasks m;
  while (n - k >= 60 && Classify::numbers_quick(s + (k - 4), m)) {
    const QuickMasks& q = m.decimal;
    const std::uint64_t sign = q.minus | m.plus;
    const std::uint64_t token = q.digit | q.point | sign | m.e;
    BlockClasses b;
    b.at = {0, q.comma, 0, token, token, q.digit, 0, q.minus, sign, q.point, m.e, 0, 0, 0};
    b.before1 = {token << 1, q.digit << 1, q.zero << 1, q.point << 1, sign << 1,
                 m.e << 1,   0,            0,           0};
    b.before2 = {token << 2, q.minus << 2, q.digit << 2, 0, 0, 0};
    b.before3 = {token << 3, sign << 3, m.e << 3};
    b.before4_e = m.e << 4;
    if (CheckBlock<Parity, Blocks60>(b, Blocks60::kOwn, false, 0, carry, found) != Step::kGoOn) {
      wrong = true;
      return k;
    }
    k += 60;
  }
  carry_out = carry;
  count += found.count;
  return k;
}

// The runs a block may begin.
enum class Run { kNone, kDecimals, kNumbers };

// The blockwise scan on the masks a classifier gives, in blocks of 60 bytes
// whose masks begin 4 bytes before them (Blocks60): the masks of the bytes
// before each byte are then the block's own, shifted, and nothing of the
// block before is kept but the carries.
template <class Classify, class Parity>
[[gnu::always_inline]] inline value_scan::Verdict ScanBlocksOfMasks(const char* s, std::size_t i,
                                                                    std::size_t n,
                                                                    ValueArrayScan& scan) {
  ValueArrayScan found;
  BlockCarry carry;
  Run next = Run::kNone;  // the run the last block would begin
  for (std::size_t k = i + 1; k < n; k += 60) {
    // Nearly all of a summary file's bytes are runs of decimals, with or
    // without a sign, which take a loop of their own (RunOfDecimals), or of
    // numbers with exponents (RunOfNumbers), tried after a block of their
    // kind.
    if (next != Run::kNone && !found.statuses) {
      bool wrong = false;
      if (next == Run::kNumbers)
        k = Classify::numbers(s, k, n, carry, found.count, wrong);
      else if (!carry.es)
        k = Classify::decimals(s, k, n, carry, found.count, wrong);
      if (wrong) return value_scan::Verdict::kNotSure;
      if (k >= n) break;
    }
    // Where the array opens within 3 bytes of s, the bytes before s are
    // taken for bytes of no class, as the "[" is.
    alignas(32) char opening[64];
    const char* bytes = s + (k - 4);
    if (k < 4) {
      std::memset(opening, 0, 4 - k);
      std::memcpy(opening + (4 - k), s, k + 60);
      bytes = opening;
    }
    const PlainMasks p = Classify::plain(bytes);
    const BlockScope where(p.close, n - k, 4);
    const std::uint64_t low_digit = found.statuses ? Classify::low_digit(bytes) : 0;
    std::uint64_t token = p.digit | p.point;
    Step step;
    next = Run::kDecimals;
    if (!p.special && !carry.es) {
      const PlainClasses m{~(token | p.blank | p.comma | p.close),
                           p.comma,
                           p.close,
                           token,
                           p.digit,
                           low_digit,
                           p.point,
                           p.digit << 1,
                           p.zero << 1,
                           p.point << 1,
                           token << 2};
      step = CheckPlainBlock<Parity, Blocks60>(m, where.scope, where.closed, where.close_at, carry,
                                               found);
    } else {
      SpecialMasks x;  // none where the block has no special byte
      if (p.special) x = Classify::special(bytes);
      next = (x.n | x.u | x.l) != 0                 ? Run::kNone
             : (x.plus | x.e) != 0 || carry.es ? Run::kNumbers
                                               : Run::kDecimals;
      const std::uint64_t sign = x.minus | x.plus;
      token |= sign | x.e | x.n | x.u | x.l;
      BlockClasses b;
      b.at = {~(token | p.blank | p.comma | p.close),
              p.comma,
              p.close,
              token,
              p.digit | p.point | sign | x.e,
              p.digit,
              low_digit,
              x.minus,
              sign,
              p.point,
              x.e,
              x.n,
              x.u,
              x.l};
      b.before1 = {token << 1, p.digit << 1, p.zero << 1, p.point << 1, sign << 1,
                   x.e << 1,   x.n << 1,     x.u << 1,    x.l << 1};
      b.before2 = {token << 2, x.minus << 2, p.digit << 2, x.n << 2, x.u << 2, x.l << 2};
      b.before3 = {token << 3, sign << 3, x.e << 3};
      b.before4_e = x.e << 4;
      step =
          CheckBlock<Parity, Blocks60>(b, where.scope, where.closed, where.close_at, carry, found);
    }
    // Bit 0 is s[k - 4] (modulo the size's range where k < 4: the sum is right).
    if (const std::optional<value_scan::Verdict> verdict = Settle(step, k - 4, where, found, scan))
      return *verdict;
  }
  return value_scan::Verdict::kNotSure;  // not closed before n
}

std::size_t TableClassifier::decimals(const char* s, std::size_t k, std::size_t n,
                                      BlockCarry& carry, std::size_t& count, bool& wrong) {
  return RunOfDecimals<TableClassifier, ShiftedParity>(s, k, n, carry, count, wrong);
}

std::size_t TableClassifier::numbers(const char* s, std::size_t k, std::size_t n,
                                     BlockCarry& carry, std::size_t& count, bool& wrong) {
  return RunOfNumbers<TableClassifier, ShiftedParity>(s, k, n, carry, count, wrong);
}

value_scan::Verdict ScanBlocksPortably(const char* s, std::size_t i, std::size_t n,
                                       ValueArrayScan& scan) {
  return ScanBlocksOfMasks<TableClassifier, ShiftedParity>(s, i, n, scan);
}

#if defined(CURVEX_WIDE_BYTES)
#define CURVEX_WIDE __attribute__((target("avx512bw,avx512vbmi,pclmul")))

// The running parity in one instruction: the carry-less product with all ones.
struct CarrylessParity {
  CURVEX_WIDE static std::uint64_t of(std::uint64_t x) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), _mm_set1_epi8(-1), 0);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
  }
};

CURVEX_WIDE inline std::uint64_t Is(__m512i classes, ByteClass c) {
  return _mm512_cmpeq_epi8_mask(classes, _mm512_set1_epi8(static_cast<char>(c)));
}
CURVEX_WIDE inline std::uint64_t Within(__m512i classes, ByteClass low, ByteClass high) {
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(classes, _mm512_set1_epi8(static_cast<char>(low))),
                                _mm512_set1_epi8(static_cast<char>(high - low)));
}
CURVEX_WIDE inline std::uint64_t From(__m512i classes, ByteClass low) {
  return _mm512_cmpge_epu8_mask(classes, _mm512_set1_epi8(static_cast<char>(low)));
}
// The classes of the bytes `back` before each byte of `now`.
CURVEX_WIDE inline __m512i Back(__m512i previous, __m512i now, int back) {
  alignas(64) static constexpr struct Index {
    std::uint8_t at[4][64] = {};
    constexpr Index() {
      for (int b = 0; b < 4; ++b)
        for (int j = 0; j < 64; ++j) at[b][j] = static_cast<std::uint8_t>(63 - b + j);
    }
  } kIndex;
  return _mm512_permutex2var_epi8(previous, _mm512_load_si512(kIndex.at[back - 1]), now);
}

CURVEX_WIDE value_scan::Verdict ScanBlocksWide(const char* s, std::size_t i, std::size_t n,
                                               ValueArrayScan& scan) {
  const __m512i table_low = _mm512_load_si512(kClasses.of);
  const __m512i table_high = _mm512_load_si512(kClasses.of + 64);
  ValueArrayScan found;
  BlockCarry carry;
  __m512i previous = _mm512_setzero_si512();
  // As ScanBlocksPortably, with the classes taken 64 bytes at a time.
  for (std::size_t k = i + 1; k < n; k += 64) {
    const __m512i bytes = _mm512_loadu_si512(s + k);
    // Bytes from 0x80 on are of no class.
    const __m512i now =
        _mm512_maskz_permutex2var_epi8(~_mm512_movepi8_mask(bytes), table_low, bytes, table_high);
    const __m512i c1 = Back(previous, now, 1), c2 = Back(previous, now, 2);
    const BlockScope where(Is(now, kClose), n - k);
    Step step;
    if (Within(now, kToken, kE) == 0 && !carry.special_tail && !carry.es) {
      const PlainClasses p{Is(now, kOther),   Is(now, kComma),  Is(now, kClose),
                           From(now, kToken), From(now, kZero), Within(now, kZero, kThree),
                           Is(now, kPoint),   From(c1, kZero),  Is(c1, kZero),
                           Is(c1, kPoint),    From(c2, kToken)};
      step = CheckPlainBlock<CarrylessParity>(p, where.scope, where.closed, where.close_at, carry,
                                              found);
    } else {
      const __m512i c3 = Back(previous, now, 3), c4 = Back(previous, now, 4);
      BlockClasses b;
      b.at = {Is(now, kOther),
              Is(now, kComma),
              Is(now, kClose),
              From(now, kToken),
              From(now, kNumber),
              From(now, kZero),
              Within(now, kZero, kThree),
              Is(now, kMinus),
              Within(now, kMinus, kPlus),
              Is(now, kPoint),
              Is(now, kE),
              Is(now, kLetterN),
              Is(now, kLetterU),
              Is(now, kLetterL)};
      b.before1 = {From(c1, kToken), From(c1, kZero),           Is(c1, kZero),
                   Is(c1, kPoint),   Within(c1, kMinus, kPlus), Is(c1, kE),
                   Is(c1, kLetterN), Is(c1, kLetterU),          Is(c1, kLetterL)};
      b.before2 = {From(c2, kToken), Is(c2, kMinus),   From(c2, kZero),
                   Is(c2, kLetterN), Is(c2, kLetterU), Is(c2, kLetterL)};
      b.before3 = {From(c3, kToken), Within(c3, kMinus, kPlus), Is(c3, kE)};
      b.before4_e = Is(c4, kE);
      step =
          CheckBlock<CarrylessParity>(b, where.scope, where.closed, where.close_at, carry, found);
    }
    if (const std::optional<value_scan::Verdict> verdict = Settle(step, k, where, found, scan))
      return *verdict;
    previous = now;
  }
  return value_scan::Verdict::kNotSure;
}

// 32 bytes at a time, where the processor has AVX2, with BMI, POPCNT and the
// carry-less multiply beside it (all of them checked at run time).
#define CURVEX_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt,pclmul")))

struct Avx2Classifier {
  CURVEX_AVX2 static __m256i Is(__m256i b, char c) {
    return _mm256_cmpeq_epi8(b, _mm256_set1_epi8(c));
  }
  CURVEX_AVX2 static __m256i DigitUpTo(__m256i b, char most) {
    const __m256i d = _mm256_sub_epi8(b, _mm256_set1_epi8('0'));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(most)), d);
  }
  CURVEX_AVX2 static std::uint64_t Bits(__m256i low, __m256i high) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(low))) |
           static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(high))) << 32;
  }
  // Whether each byte is the one of its low four bits in `table` (whose
  // other entries are 0, so that a 0 byte may be taken for one of the set
  // where no byte of it ends in four 0 bits): for a set of bytes whose low
  // four bits all differ.
  CURVEX_AVX2 static __m256i OfTable(__m256i b, __m256i table) {
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, b), b);
  }
  CURVEX_AVX2 static __m256i Table(std::initializer_list<char> bytes) {
    alignas(32) char t[32] = {};
    for (const char c : bytes) t[c & 15] = t[16 + (c & 15)] = c;
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
  }
  CURVEX_AVX2 static __m256i E(__m256i b) {
    return Is(_mm256_or_si256(b, _mm256_set1_epi8(0x20)), 'e');
  }
  CURVEX_AVX2 static PlainMasks plain(const char* p) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i blanks = Table({' ', '\t', '\n', '\r'});
    // Each special byte but "u", which a valid block holds only with "n" or
    // "l" (and a 0 byte, which the full check then finds to be of no class).
    const __m256i specials = Table({'+', '-', 'e', 'n', 'l'});
    const __m256i special = _mm256_or_si256(_mm256_or_si256(OfTable(a, specials), Is(a, 'E')),
                                            _mm256_or_si256(OfTable(b, specials), Is(b, 'E')));
    return {Bits(DigitUpTo(a, 9), DigitUpTo(b, 9)),
            Bits(Is(a, '0'), Is(b, '0')),
            Bits(Is(a, '.'), Is(b, '.')),
            Bits(Is(a, ','), Is(b, ',')),
            Bits(Is(a, ']'), Is(b, ']')),
            Bits(OfTable(a, blanks), OfTable(b, blanks)),
            _mm256_testz_si256(special, special) == 0};
  }
  CURVEX_AVX2 static bool quick(const char* p, QuickMasks& m) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i blanks = Table({' ', '\t', '\n', '\r'});
    const __m256i digit_a = DigitUpTo(a, 9), digit_b = DigitUpTo(b, 9);
    const __m256i point_a = Is(a, '.'), point_b = Is(b, '.');
    const __m256i comma_a = Is(a, ','), comma_b = Is(b, ',');
    const __m256i known_a = _mm256_or_si256(_mm256_or_si256(digit_a, point_a),
                                            _mm256_or_si256(comma_a, OfTable(a, blanks)));
    const __m256i known_b = _mm256_or_si256(_mm256_or_si256(digit_b, point_b),
                                            _mm256_or_si256(comma_b, OfTable(b, blanks)));
    m = {Bits(digit_a, digit_b), Bits(Is(a, '0'), Is(b, '0')), Bits(point_a, point_b), 0,
         Bits(comma_a, comma_b)};
    if (_mm256_movemask_epi8(_mm256_and_si256(known_a, known_b)) == -1) return true;
    // The masks of "-" only for a block that has some other byte.
    const __m256i minus_a = Is(a, '-'), minus_b = Is(b, '-');
    if (_mm256_movemask_epi8(_mm256_and_si256(_mm256_or_si256(known_a, minus_a),
                                              _mm256_or_si256(known_b, minus_b))) != -1)
      return false;
    m.minus = Bits(minus_a, minus_b);
    return true;
  }
  CURVEX_AVX2 static bool numbers_quick(const char* p, NumberMasks& m) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i blanks = Table({' ', '\t', '\n', '\r'});
    const __m256i digit_a = DigitUpTo(a, 9), digit_b = DigitUpTo(b, 9);
    const __m256i point_a = Is(a, '.'), point_b = Is(b, '.');
    const __m256i comma_a = Is(a, ','), comma_b = Is(b, ',');
    const __m256i minus_a = Is(a, '-'), minus_b = Is(b, '-');
    const __m256i plus_a = Is(a, '+'), plus_b = Is(b, '+');
    const __m256i e_a = E(a), e_b = E(b);
    const __m256i known_a = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(digit_a, point_a), _mm256_or_si256(comma_a, minus_a)),
        _mm256_or_si256(_mm256_or_si256(plus_a, e_a), OfTable(a, blanks)));
    const __m256i known_b = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(digit_b, point_b), _mm256_or_si256(comma_b, minus_b)),
        _mm256_or_si256(_mm256_or_si256(plus_b, e_b), OfTable(b, blanks)));
    if (_mm256_movemask_epi8(_mm256_and_si256(known_a, known_b)) != -1) return false;
    m = {{Bits(digit_a, digit_b), Bits(Is(a, '0'), Is(b, '0')), Bits(point_a, point_b),
          Bits(minus_a, minus_b), Bits(comma_a, comma_b)},
         Bits(plus_a, plus_b),
         Bits(e_a, e_b)};
    return true;
  }
  static std::size_t decimals(const char* s, std::size_t k, std::size_t n, BlockCarry& carry,
                              std::size_t& count, bool& wrong);
  static std::size_t numbers(const char* s, std::size_t k, std::size_t n, BlockCarry& carry,
                             std::size_t& count, bool& wrong);
  CURVEX_AVX2 static std::uint64_t low_digit(const char* p) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    return Bits(DigitUpTo(a, 3), DigitUpTo(b, 3));
  }
  CURVEX_AVX2 static SpecialMasks special(const char* p) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    SpecialMasks m;
    m.minus = Bits(Is(a, '-'), Is(b, '-'));
    m.plus = Bits(Is(a, '+'), Is(b, '+'));
    m.e = Bits(E(a), E(b));
    m.n = Bits(Is(a, 'n'), Is(b, 'n'));
    m.u = Bits(Is(a, 'u'), Is(b, 'u'));
    m.l = Bits(Is(a, 'l'), Is(b, 'l'));
    return m;
  }
};

// CarrylessParity for code of this target.
struct Avx2CarrylessParity {
  CURVEX_AVX2 static std::uint64_t of(std::uint64_t x) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), _mm_set1_epi8(-1), 0);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
  }
};

// Out of line, so that the run's loop has the registers to itself.
[[gnu::noinline]] CURVEX_AVX2 std::size_t Avx2Classifier::decimals(const char* s, std::size_t k,
                                                                   std::size_t n,
                                                                   BlockCarry& carry,
                                                                   std::size_t& count,
                                                                   bool& wrong) {
  return RunOfDecimals<Avx2Classifier, Avx2CarrylessParity>(s, k, n, carry, count, wrong);
}

[[gnu::noinline]] CURVEX_AVX2 std::size_t Avx2Classifier::numbers(const char* s, std::size_t k,
                                                                  std::size_t n,
                                                                  BlockCarry& carry,
                                                                  std::size_t& count,
                                                                  bool& wrong) {
  return RunOfNumbers<Avx2Classifier, Avx2CarrylessParity>(s, k, n, carry, count, wrong);
}

CURVEX_AVX2 value_scan::Verdict ScanBlocksAvx2(const char* s, std::size_t i, std::size_t n,
                                               ValueArrayScan& scan) {
  return ScanBlocksOfMasks<Avx2Classifier, Avx2CarrylessParity>(s, i, n, scan);
}
#endif

}  // namespace

namespace value_scan {

bool Has(Classifier classifier) {
  switch (classifier) {
    case Classifier::kTable:
      return true;
    case Classifier::kAvx2: {
#if defined(CURVEX_WIDE_BYTES)
      static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                              __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
                              __builtin_cpu_supports("pclmul");
      return has;
#else
      return false;
#endif
    }
    case Classifier::kAvx512: {
#if defined(CURVEX_WIDE_BYTES)
      static const bool has = __builtin_cpu_supports("avx512bw") &&
                              __builtin_cpu_supports("avx512vbmi") &&
                              __builtin_cpu_supports("pclmul");
      return has;
#else
      return false;
#endif
    }
  }
  return false;
}

std::optional<Classifier> Fastest() {
  for (const Classifier c : {Classifier::kAvx512, Classifier::kAvx2})
    if (Has(c)) return c;
  // With narrower vectors (SSE2: measured) the bytewise scan alone is as fast.
  return std::nullopt;
}

bool ScanBytewise(const char* s, std::size_t i, std::size_t n, ValueArrayScan& scan) {
  scan = ValueArrayScan();
  TextClasses classes(s);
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

Verdict ScanBlockwise(const char* s, std::size_t i, std::size_t n, ValueArrayScan& scan,
                      Classifier classifier) {
  switch (classifier) {
#if defined(CURVEX_WIDE_BYTES)
    case Classifier::kAvx512:
      return ScanBlocksWide(s, i, n, scan);
    case Classifier::kAvx2:
      return ScanBlocksAvx2(s, i, n, scan);
#endif
    default:
      return ScanBlocksPortably(s, i, n, scan);
  }
}

}  // namespace value_scan

bool ScanValueArray(const char* s, std::size_t i, std::size_t n, ValueArrayScan& scan) {
  static const std::optional<value_scan::Classifier> fastest = value_scan::Fastest();
  if (fastest && value_scan::ScanBlockwise(s, i, n, scan, *fastest) == value_scan::Verdict::kValues)
    return true;
  return value_scan::ScanBytewise(s, i, n, scan);
}

}  // namespace curvex::toolkit

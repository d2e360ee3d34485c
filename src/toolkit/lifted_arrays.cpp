#include "toolkit/lifted_arrays.h"

#include "toolkit/checksum.h"
#include "toolkit/json_syntax.h"
#include "toolkit/value_array_scan.h"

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
  ++i;
#if defined(__SSE2__)
  // Names and texts are short: their end is nearly always in the first 16.
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
  while (i + 16 <= n) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, backslash)));
    if (mask == 0) {
      i += 16;
      continue;
    }
    const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    if (s[k] == '"') return k + 1;
    i = k + 2;  // past the escaped byte
  }
#endif
  for (; i < n; ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == '"')
      return i + 1;
  }
  return n;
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

}  // namespace

std::uint64_t LiftedPiece::file_offset(std::size_t pos) const {
  // The rule checker asks in the order of the bytes, nearly always: the
  // segment of the last answer, or the next, holds the byte.
  auto holds = [&](std::size_t k) {
    return k < segments_.size() && segments_[k].pos <= pos &&
           (k + 1 == segments_.size() || pos < segments_[k + 1].pos);
  };
  if (!holds(last_segment_)) {
    if (holds(last_segment_ + 1)) {
      ++last_segment_;
    } else {
      auto after = std::upper_bound(segments_.begin(), segments_.end(), pos,
                                    [](std::size_t p, const Segment& s) { return p < s.pos; });
      last_segment_ = static_cast<std::size_t>(after - segments_.begin()) - 1;
    }
  }
  const Segment& s = segments_[last_segment_];
  return s.offset + (pos - s.pos);
}

const LiftedArray* LiftedPiece::array_at(std::size_t pos) const {
  auto found = std::lower_bound(arrays_.begin(), arrays_.end(), pos,
                                [](const LiftedArray& a, std::size_t p) { return a.at < p; });
  return found != arrays_.end() && found->at == pos ? &*found : nullptr;
}

// The lift of s[0, size), whose bytes `fill(from, to)` puts in place as the
// lift reaches them (false when it cannot): up to the "[" of each scanned
// array, the array's elements only where it is not lifted.
template <class Fill>
std::size_t LiftedPiece::lift_as_read(char* s, std::size_t size, std::uint64_t origin,
                                      std::size_t min_bytes, std::span<const ScannedArray> scanned,
                                      Fill&& fill) {
  segments_.assign(1, Segment{0, origin});
  last_segment_ = 0;
  arrays_.clear();
  std::size_t filled = 0;  // the bytes in place, but for the lifted arrays'
  std::size_t next = 0;    // the scanned array at or after the lift
  // The bytes up to the "[" of the next scanned array at or after i.
  auto reach = [&](std::size_t i) {
    if (filled == size) return true;
    while (next < scanned.size() && scanned[next].begin - origin < i) ++next;
    const std::size_t to =
        next < scanned.size() ? static_cast<std::size_t>(scanned[next].begin - origin) + 1 : size;
    if (to > filled && !fill(filled, to)) return false;
    filled = std::max(filled, to);
    return true;
  };
  if (min_bytes == 0) return fill(0, size) ? size : 0;
  std::size_t kept_from = 0;  // the bytes from here to i stay, moved down to w
  std::size_t w = 0;
  for (std::size_t i = 0;;) {
    if (!reach(i)) return 0;
    // Nothing the lift looks for lies in a scanned array's elements, nor does a
    // string or an array it scans reach past the next one's "[" (the bytes
    // after `filled` are not yet read).
    i = NextQuoteOrOpen(s, i, filled);
    if (i >= filled) break;
    if (s[i] == '"') {
      const std::size_t after = AfterString(s, i, filled);
      if (after == filled && filled < size) {
        // Not where the arrays were scanned: read on, and scan them here.
        if (!fill(filled, size)) return 0;
        filled = size;
        next = scanned.size();
        i = AfterString(s, i, filled);
      } else {
        i = after;
      }
      continue;
    }
    const ScannedArray* found =
        next < scanned.size() && scanned[next].begin - origin == i ? &scanned[next] : nullptr;
    const ArrayPlace place = PlaceOf(s, kept_from, i);
    ValueArrayScan scan;
    if (found) {
      scan.end = static_cast<std::size_t>(found->end - origin);
      scan.count = found->count;
      scan.statuses = found->statuses;
    }
    if (place == ArrayPlace::kNone || (!found && !ScanValueArray(s, i, filled, scan)) ||
        scan.end - i < min_bytes || (place == ArrayPlace::kStatuses && !scan.statuses)) {
      // (A scanned array that stays is read on from its "[", as the rest.)
      ++i;
      continue;
    }
    LiftedArray a;
    a.begin = origin + i;
    a.end = origin + scan.end;
    a.count = scan.count;
    a.checksum = found ? found->checksum : Checksum(s + i, scan.end - i);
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
    filled = std::max(filled, i);
  }
  std::memmove(s + w, s + kept_from, size - kept_from);
  return w + (size - kept_from);
}

std::size_t LiftedPiece::lift(char* s, std::size_t size, std::uint64_t origin,
                              std::size_t min_bytes) {
  return lift_as_read(s, size, origin, min_bytes, {},
                      [](std::size_t, std::size_t) { return true; });
}

int LiftedPiece::read_and_lift(const SummarySource& source, char* s, std::size_t size,
                               std::uint64_t origin, std::size_t min_bytes,
                               std::span<const ScannedArray> scanned, std::size_t& kept) {
  int error = 0;
  kept = lift_as_read(s, size, origin, min_bytes, scanned, [&](std::size_t from, std::size_t to) {
    std::size_t got = 0;
    if ((error = source.read_at(origin + from, s + from, to - from, got)) == 0 && got != to - from)
      error = -1;
    return error == 0;
  });
  return error;
}

}  // namespace curvex::toolkit

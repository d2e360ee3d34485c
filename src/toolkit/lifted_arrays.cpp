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
  for (++i; i < n; ++i) {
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

std::size_t LiftedPiece::lift(char* s, std::size_t size, std::uint64_t origin,
                              std::size_t min_bytes, std::span<const ScannedArray> scanned) {
  segments_.assign(1, Segment{0, origin});
  last_segment_ = 0;
  arrays_.clear();
  if (min_bytes == 0) return size;
  std::size_t kept_from = 0;  // the bytes from here to i stay, moved down to w
  std::size_t w = 0;
  std::size_t next_scanned = 0;
  for (std::size_t i = NextQuoteOrOpen(s, 0, size); i < size; i = NextQuoteOrOpen(s, i, size)) {
    if (s[i] == '"') {
      i = AfterString(s, i, size);
      continue;
    }
    const ArrayPlace place = PlaceOf(s, kept_from, i);
    if (place == ArrayPlace::kNone) {
      ++i;
      continue;
    }
    while (next_scanned < scanned.size() && scanned[next_scanned].begin < origin + i)
      ++next_scanned;
    const ScannedArray* found = next_scanned < scanned.size() &&
                                        scanned[next_scanned].begin == origin + i &&
                                        scanned[next_scanned].end <= origin + size
                                    ? &scanned[next_scanned]
                                    : nullptr;
    ValueArrayScan scan;
    if (found) {
      scan.end = static_cast<std::size_t>(found->end - origin);
      scan.count = found->count;
      scan.statuses = found->statuses;
    } else if (!ScanValueArray(s, i, size, scan)) {
      ++i;
      continue;
    }
    if (scan.end - i < min_bytes || (place == ArrayPlace::kStatuses && !scan.statuses)) {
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
  }
  std::memmove(s + w, s + kept_from, size - kept_from);
  return w + (size - kept_from);
}

}  // namespace curvex::toolkit

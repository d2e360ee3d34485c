#include "toolkit/summary_pieces.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>

#include "toolkit/checksum.h"
#include "toolkit/json_syntax.h"
#include "toolkit/parallel.h"
#include "toolkit/read_buffer.h"
#include "toolkit/value_array_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "toolkit/wide_bytes.h"

namespace curvex::toolkit {
namespace {

// A bracket outside strings, as a chunk's scan lists it: its offset in the
// chunk, shifted left by two; bit 0 set for a closing bracket, and bit 1 for
// one that the next bracket follows with blanks and one comma alone between
// them, as a block does the next (the walk then need not read those bytes).
constexpr std::uint32_t kClosing = 1;
constexpr std::uint32_t kCommaToNext = 2;

std::uint32_t Event(std::size_t offset, std::uint32_t bits) {
  return static_cast<std::uint32_t>(offset << 2) | bits;
}

std::uint64_t EventOffset(std::uint32_t event) { return event >> 2; }

struct ChunkScan {
  std::vector<std::uint32_t> events;
  // The arrays of values scanned in it (CutOptions::scan_array_bytes).
  std::vector<ScannedArray> arrays;
  // Where the chunk ends: inside a string, and just after a backslash in it.
  bool in_string = false;
  bool escape = false;
};

// The next quote or bracket at or after i (n when there is none).
std::size_t NextOfStructure(const char* s, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), open_a = _mm_set1_epi8('['),
                close_a = _mm_set1_epi8(']'), open_o = _mm_set1_epi8('{'),
                close_o = _mm_set1_epi8('}');
  while (i + 16 <= n) {
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, open_a)),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, close_a), _mm_cmpeq_epi8(b, open_o)),
                     _mm_cmpeq_epi8(b, close_o)));
    int mask = _mm_movemask_epi8(hit);
    if (mask) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  for (; i < n; ++i) {
    char c = s[i];
    if (c == '"' || c == '[' || c == ']' || c == '{' || c == '}') return i;
  }
  return n;
}

// The next quote or backslash at or after i (n when there is none).
std::size_t NextOfString(const char* s, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
  while (i + 16 <= n) {
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, backslash)));
    if (mask) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  for (; i < n; ++i)
    if (s[i] == '"' || s[i] == '\\') return i;
  return n;
}

#if defined(CURVEX_WIDE_BYTES)
bool WideScan() {
  static const bool has = __builtin_cpu_supports("avx512bw");
  return has;
}

__attribute__((target("avx512bw"))) std::size_t NextOfStructureWide(const char* s, std::size_t i,
                                                                    std::size_t n) {
  // A byte or'ed with 0x20 is "{" for "[" and "{", "}" for "]" and "}".
  const __m512i quote = _mm512_set1_epi8('"'), open = _mm512_set1_epi8('{'),
                close = _mm512_set1_epi8('}'), lower = _mm512_set1_epi8(0x20);
  for (; i + 64 <= n; i += 64) {
    const __m512i b = _mm512_loadu_si512(s + i);
    const __m512i folded = _mm512_or_si512(b, lower);
    const std::uint64_t hit = _mm512_cmpeq_epi8_mask(b, quote) |
                              _mm512_cmpeq_epi8_mask(folded, open) |
                              _mm512_cmpeq_epi8_mask(folded, close);
    if (hit) return i + static_cast<std::size_t>(__builtin_ctzll(hit));
  }
  return NextOfStructure(s, i, n);
}

__attribute__((target("avx512bw"))) std::size_t NextOfStringWide(const char* s, std::size_t i,
                                                                 std::size_t n) {
  const __m512i quote = _mm512_set1_epi8('"'), backslash = _mm512_set1_epi8('\\');
  for (; i + 64 <= n; i += 64) {
    const __m512i b = _mm512_loadu_si512(s + i);
    const std::uint64_t hit =
        _mm512_cmpeq_epi8_mask(b, quote) | _mm512_cmpeq_epi8_mask(b, backslash);
    if (hit) return i + static_cast<std::size_t>(__builtin_ctzll(hit));
  }
  return NextOfString(s, i, n);
}

// The same 32 bytes at a time, where the processor has AVX2 but not AVX-512.
bool Avx2Scan() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) std::size_t NextOfStructureAvx2(const char* s, std::size_t i,
                                                                std::size_t n) {
  const __m256i quote = _mm256_set1_epi8('"'), open = _mm256_set1_epi8('{'),
                close = _mm256_set1_epi8('}'), lower = _mm256_set1_epi8(0x20);
  for (; i + 32 <= n; i += 32) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i folded = _mm256_or_si256(b, lower);
    const __m256i hit = _mm256_or_si256(
        _mm256_cmpeq_epi8(b, quote),
        _mm256_or_si256(_mm256_cmpeq_epi8(folded, open), _mm256_cmpeq_epi8(folded, close)));
    if (const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit)))
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return NextOfStructure(s, i, n);
}

__attribute__((target("avx2"))) std::size_t NextOfStringAvx2(const char* s, std::size_t i,
                                                             std::size_t n) {
  const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\');
  for (; i + 32 <= n; i += 32) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i hit =
        _mm256_or_si256(_mm256_cmpeq_epi8(b, quote), _mm256_cmpeq_epi8(b, backslash));
    if (const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit)))
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return NextOfString(s, i, n);
}
#endif

std::size_t NextOf(bool in_string, const char* s, std::size_t i, std::size_t n) {
#if defined(CURVEX_WIDE_BYTES)
  if (WideScan()) return in_string ? NextOfStringWide(s, i, n) : NextOfStructureWide(s, i, n);
  if (Avx2Scan()) return in_string ? NextOfStringAvx2(s, i, n) : NextOfStructureAvx2(s, i, n);
#endif
  return in_string ? NextOfString(s, i, n) : NextOfStructure(s, i, n);
}

// The quotes, backslashes and brackets of 64 bytes, a bit per byte, the first
// byte lowest.
struct StructureBits {
  std::uint64_t quote = 0, backslash = 0, bracket = 0;
};

StructureBits BitsOfStructure(const char* p) {
  StructureBits b;
#if defined(__SSE2__)
  // A byte or'ed with 0x20 is "{" for "[" and "{", "}" for "]" and "}".
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'),
                open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}'), lower = _mm_set1_epi8(0x20);
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i folded = _mm_or_si128(x, lower);
    const auto bits = [](__m128i m) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)));
    };
    b.quote |= bits(_mm_cmpeq_epi8(x, quote)) << (16 * k);
    b.backslash |= bits(_mm_cmpeq_epi8(x, backslash)) << (16 * k);
    b.bracket |= bits(_mm_or_si128(_mm_cmpeq_epi8(folded, open), _mm_cmpeq_epi8(folded, close)))
                 << (16 * k);
  }
#else
  for (int k = 0; k < 64; ++k) {
    const char c = p[k];
    b.quote |= std::uint64_t{c == '"'} << k;
    b.backslash |= std::uint64_t{c == '\\'} << k;
    b.bracket |= std::uint64_t{c == '[' || c == ']' || c == '{' || c == '}'} << k;
  }
#endif
  return b;
}

#if defined(CURVEX_WIDE_BYTES)
__attribute__((target("avx2"))) StructureBits BitsOfStructureAvx2(const char* p) {
  const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\'),
                open = _mm256_set1_epi8('{'), close = _mm256_set1_epi8('}'),
                lower = _mm256_set1_epi8(0x20);
  const auto bits = [](__m256i lo, __m256i hi) __attribute__((target("avx2"))) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(lo))) |
           static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(hi))) << 32;
  };
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i fa = _mm256_or_si256(a, lower), fb = _mm256_or_si256(b, lower);
  return {bits(_mm256_cmpeq_epi8(a, quote), _mm256_cmpeq_epi8(b, quote)),
          bits(_mm256_cmpeq_epi8(a, backslash), _mm256_cmpeq_epi8(b, backslash)),
          bits(_mm256_or_si256(_mm256_cmpeq_epi8(fa, open), _mm256_cmpeq_epi8(fa, close)),
               _mm256_or_si256(_mm256_cmpeq_epi8(fb, open), _mm256_cmpeq_epi8(fb, close)))};
}
#endif

// NextOf over the bytes of a part, from the bit masks of 64 bytes at a time,
// each taken once for all the quotes and brackets among them (the structure
// between the value arrays lies close together; beyond a window without
// them, the plain search).
class StructureCursor {
 public:
  StructureCursor(const char* s, std::size_t n) : s_(s), n_(n) {}

  std::size_t next(bool in_string, std::size_t i) {
    if (i >= n_) return n_;
    if (i < base_ || i - base_ >= 64) {
      if (n_ - i < 64) return NextOf(in_string, s_, i, n_);
      base_ = i;
      bits_ = bits_of_(s_ + i);
    }
    const std::uint64_t wanted =
        in_string ? bits_.quote | bits_.backslash : bits_.quote | bits_.bracket;
    if (const std::uint64_t m = wanted >> (i - base_))
      return i + static_cast<std::size_t>(__builtin_ctzll(m));
    // Beyond the window: a long run without them (a value array) is crossed
    // quicker by the plain search.
    return NextOf(in_string, s_, base_ + 64, n_);
  }

 private:
  using BitsOf = StructureBits (*)(const char*);
  static BitsOf Fastest() {
#if defined(CURVEX_WIDE_BYTES)
    if (Avx2Scan()) return BitsOfStructureAvx2;
#endif
    return BitsOfStructure;
  }
  const BitsOf bits_of_ = Fastest();
  const char* s_;
  std::size_t n_;
  std::size_t base_ = ~std::size_t{0};
  StructureBits bits_;
};

// Where a scan of a chunk's parts notes the arrays of values it passes.
struct ArrayNotes {
  std::uint64_t chunk_begin = 0;  // the chunk's first byte in the file
  std::size_t min_bytes = 0;      // the least bytes of an array noted
  std::vector<ScannedArray>* arrays = nullptr;
};

// ScanValueArray where the blockwise scan is sure: an array that the part
// does not hold to its end is told as soon as the scan reaches the end, not
// scanned again byte by byte. (The piece's lift scans such an array.)
bool QuickScanValueArray(const char* s, std::size_t i, std::size_t n, ValueArrayScan& scan) {
  static const std::optional<value_scan::Classifier> fastest = value_scan::Fastest();
  if (!fastest) return ScanValueArray(s, i, n, scan);
  return value_scan::ScanBlockwise(s, i, n, scan, *fastest) == value_scan::Verdict::kValues;
}

// kClosing for the closing bracket at s[i], with kCommaToNext where blanks,
// one comma and blanks lead from it to an opening bracket before n.
std::uint32_t ClosingBits(const char* s, std::size_t i, std::size_t n) {
  std::size_t k = i + 1;
  while (k < n && IsJsonSpace(s[k])) ++k;
  if (k >= n || s[k] != ',') return kClosing;
  ++k;
  while (k < n && IsJsonSpace(s[k])) ++k;
  return k < n && (s[k] == '{' || s[k] == '[') ? kClosing | kCommaToNext : kClosing;
}

// Whether the byte may begin an element of an array of values.
bool BeginsValue(char c) {
  return static_cast<unsigned char>(c - '0') <= 9 || c == '-' || c == 'n';
}

// Lists the brackets of part of a chunk, which begins `at` bytes into the
// chunk, in the state given; the state is updated to where the part ends.
// With `notes`, an array of values that closes in the part is scanned whole
// (its bytes need kValueScanPadding readable bytes after the part): its
// brackets are listed, and its bytes, which hold no other, are skipped.
void ScanPart(const char* s, std::size_t n, std::size_t at, bool& in_string, bool& escape,
              std::vector<std::uint32_t>& events, const ArrayNotes* notes = nullptr) {
  StructureCursor cursor(s, n);
  std::size_t i = 0;
  if (escape && n > 0) {
    i = 1;  // the escaped character
    escape = false;
  }
  while (i < n) {
    if (in_string) {
      i = cursor.next(true, i);
      if (i >= n) break;
      if (s[i] == '"') {
        in_string = false;
        ++i;
      } else if (i + 1 < n) {
        i += 2;
      } else {
        escape = true;
        i = n;
      }
      continue;
    }
    i = cursor.next(false, i);
    if (i >= n) break;
    const char c = s[i];
    if (c == '"') {
      in_string = true;
    } else if (c == '[' && notes) {
      std::size_t first = i + 1;
      while (first < n && IsJsonSpace(s[first])) ++first;
      ValueArrayScan scan;
      if (first < n && BeginsValue(s[first]) && QuickScanValueArray(s, i, n, scan)) {
        events.push_back(Event(at + i, 0));
        events.push_back(Event(at + scan.end - 1, ClosingBits(s, scan.end - 1, n)));
        if (scan.end - i >= notes->min_bytes)
          notes->arrays->push_back({notes->chunk_begin + at + i, notes->chunk_begin + at + scan.end,
                                    scan.count, Checksum(s + i, scan.end - i), scan.statuses});
        i = scan.end;
        continue;
      }
      events.push_back(Event(at + i, 0));
    } else {
      events.push_back(Event(at + i, c == ']' || c == '}' ? ClosingBits(s, i, n) : 0));
    }
    ++i;
  }
}

// The last chunks a streamed walk has read, kept for the pieces it hands out:
// bytes that lie in them are served from them, any others from the file.
class HeldChunks : public SummarySource {
 public:
  HeldChunks(const SummarySource& file, std::uint64_t start, std::size_t chunk_bytes)
      : file_(file), start_(start), chunk_bytes_(chunk_bytes) {}

  std::uint64_t size() const override { return file_.size(); }
  bool unchanged() const override { return file_.unchanged(); }
  int read_at(std::uint64_t offset, char* buffer, std::size_t size,
              std::size_t& got) const override {
    if (chunks_.empty() || offset < begin(first_) ||
        offset + size > std::min(begin(read()), file_.size()))
      return file_.read_at(offset, buffer, size, got);
    got = 0;
    while (got < size) {
      const std::size_t k = static_cast<std::size_t>((offset + got - start_) / chunk_bytes_);
      const ReadBuffer& chunk = chunks_[k - first_];
      const std::size_t at = static_cast<std::size_t>(offset + got - begin(k));
      const std::size_t n = std::min(size - got, chunk.size() - at);
      std::memcpy(buffer + got, chunk.data() + at, n);
      got += n;
    }
    return 0;
  }

  // How many chunks have been read: the number of the next one.
  std::size_t read() const { return first_ + chunks_.size(); }
  std::size_t held() const { return chunks_.size(); }
  // A buffer for the next chunk: that of the chunk let go last, if any.
  ReadBuffer buffer() { return std::move(spare_); }
  void add(ReadBuffer chunk) { chunks_.push_back(std::move(chunk)); }
  void let_go_oldest() {
    spare_ = std::move(chunks_.front());
    chunks_.pop_front();
    ++first_;
  }

 private:
  std::uint64_t begin(std::size_t k) const { return start_ + k * chunk_bytes_; }

  const SummarySource& file_;
  std::uint64_t start_;
  std::size_t chunk_bytes_;
  std::deque<ReadBuffer> chunks_;  // chunks first_, first_ + 1, ...
  std::size_t first_ = 0;
  ReadBuffer spare_;
};

class Cutter {
 public:
  Cutter(const SummarySource& source, std::uint64_t start, const CutOptions& options)
      : source_(source), start_(start), options_(options), size_(source.size()) {
    // A bracket's place in its chunk, shifted by two, fits 32 bits.
    options_.chunk_bytes = std::clamp<std::size_t>(options_.chunk_bytes, 1, std::size_t{1} << 30);
  }

  PiecePlan run() {
    if (!scan_chunks()) return failed();
    PiecePlan plan = outline();
    if (error_ || short_) return failed();
    return plan;
  }

  PiecePlan stream(const PieceSink& sink) {
    sink_ = &sink;
    held_.emplace(source_, start_, options_.chunk_bytes);
    chunks_.assign(chunk_count(), ChunkScan());
    PiecePlan plan = outline();
    if (error_ || short_) return failed();
    return plan;
  }

 private:
  PiecePlan failed() const {
    PiecePlan plan;
    plan.outcome = PiecePlan::Outcome::kReadFailed;
    plan.error = error_;
    return plan;
  }

  std::size_t chunk_count() const {
    const std::uint64_t bytes = size_ > start_ ? size_ - start_ : 0;
    return static_cast<std::size_t>((bytes + options_.chunk_bytes - 1) / options_.chunk_bytes);
  }
  std::size_t chunk_of(std::uint64_t pos) const {
    return static_cast<std::size_t>((pos - start_) / options_.chunk_bytes);
  }
  std::uint64_t chunk_begin(std::size_t k) const { return start_ + k * options_.chunk_bytes; }
  std::size_t chunk_size(std::size_t k) const {
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(options_.chunk_bytes, size_ - chunk_begin(k)));
  }

  // Reads chunk k and scans it; false when it cannot be read. The chunk is
  // read in parts small enough to stay in the processor's cache while they
  // are scanned. `keep`: the buffer receives the whole chunk, not just the
  // part being scanned.
  bool scan(std::size_t k, ReadBuffer& buffer, bool in_string, bool escape, bool keep = false) {
    const std::size_t n = chunk_size(k);
    ChunkScan& out = chunks_[k];
    out.events.clear();
    out.arrays.clear();
    const ArrayNotes notes{chunk_begin(k), options_.scan_array_bytes, &out.arrays};
    const bool noting = options_.scan_array_bytes > 0;
    // Each part is read at the place its first byte has within a page
    // (kReadBytes is a multiple of the page).
    char* const bytes = buffer.place(chunk_begin(k), keep ? n : std::min(n, kReadBytes),
                                     noting ? kValueScanPadding : 0);
    for (std::size_t done = 0; done < n;) {
      const std::size_t part = std::min(n - done, kReadBytes);
      char* to = bytes + (keep ? done : 0);
      std::size_t got = 0;
      if (int err = source_.read_at(chunk_begin(k) + done, to, part, got)) {
        error_ = err;
        return false;
      }
      if (got != part) {
        short_ = true;
        return false;
      }
      // The scan of arrays reads past the part: blanks there, which the next
      // part's read (if any) replaces.
      if (noting) std::memset(to + part, ' ', kValueScanPadding);
      ScanPart(to, part, done, in_string, escape, out.events, noting ? &notes : nullptr);
      done += part;
    }
    out.in_string = in_string;
    out.escape = escape;
    return true;
  }

  bool scan_chunks() {
    const std::size_t count = chunk_count();
    chunks_.assign(count, ChunkScan());
    const unsigned threads = std::max(1u, options_.threads);
    std::vector<ReadBuffer> buffers(
        std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
    std::atomic<bool> ok{true};
    ParallelFor(count, threads, [&](std::size_t k, unsigned worker) {
      if (ok && !scan(k, buffers[worker], false, false)) ok = false;
    });
    if (!ok) return false;
    // A chunk that begins inside a string is scanned again from the state the
    // chunk before it ends in.
    for (std::size_t k = 1; k < count; ++k) {
      const ChunkScan& before = chunks_[k - 1];
      if ((before.in_string || before.escape) &&
          !scan(k, buffers[0], before.in_string, before.escape))
        return false;
    }
    return true;
  }

  // A streamed walk: reads and scans the chunks up to chunk k that it has not
  // yet, in order, each from the state the one before it ends in (so none is
  // scanned twice), and keeps their bytes for the pieces. False when one
  // cannot be read.
  bool reach(std::size_t k) {
    if (!held_ || chunks_.empty()) return true;
    k = std::min(k, chunks_.size() - 1);
    while (held_->read() <= k) {
      let_go();
      const std::size_t next = held_->read();
      ReadBuffer buffer = held_->buffer();
      const ChunkScan* before = next > 0 ? &chunks_[next - 1] : nullptr;
      if (!scan(next, buffer, before && before->in_string, before && before->escape, true))
        return false;
      held_->add(std::move(buffer));
    }
    return true;
  }

  // Lets go of the oldest chunks beyond the bytes the walk may hold. What
  // it has yet to hand out lies in the last few (a block larger than them is
  // read again from the file).
  void let_go() {
    while (held_->held() > 0 && held_->held() * options_.chunk_bytes >= options_.held_bytes) {
      const std::size_t first = held_->read() - held_->held();
      held_->let_go_oldest();
      std::vector<ScannedArray>().swap(chunks_[first].arrays);
      if (first < chunk_) std::vector<std::uint32_t>().swap(chunks_[first].events);
    }
  }

  // The byte at `pos`, or -1 beyond the end of the file (or when it cannot be read).
  int byte(std::uint64_t pos) {
    if (pos >= size_) return -1;
    if (pos < window_at_ || pos >= window_at_ + window_.size()) {
      // The walk mostly jumps from bracket to bracket and needs a few bytes
      // at each; where it reads on (a long value between brackets) the
      // window grows.
      const bool reading_on = !window_.empty() && pos == window_at_ + window_.size();
      const std::size_t wanted =
          reading_on ? std::min(2 * window_.size(), kLargestWindow) : kWindow;
      window_.resize(std::min<std::uint64_t>(wanted, size_ - pos));
      if (!reach(chunk_of(pos + window_.size() - 1))) {
        window_.clear();
        return -1;
      }
      const SummarySource& bytes = held_ ? *held_ : source_;
      std::size_t got = 0;
      if (int err = bytes.read_at(pos, window_.data(), window_.size(), got)) {
        error_ = err;
        window_.clear();
        return -1;
      }
      if (got != window_.size()) {
        short_ = true;
        window_.clear();
        return -1;
      }
      window_at_ = pos;
    }
    return static_cast<unsigned char>(window_[pos - window_at_]);
  }

  void skip_space() {
    while (IsJsonSpace(byte(pos_))) ++pos_;
  }

  PiecePlan outline() {
    PiecePlan plan;
    plan.outcome = PiecePlan::Outcome::kNoOutline;
    pos_ = start_;
    skip_space();
    if (byte(pos_) != '{') return plan;
    plan.open = pos_++;
    skip_space();
    if (byte(pos_) == '}') {
      ++pos_;
      return finish(std::move(plan));
    }
    for (;;) {
      std::string key;
      if (!read_key(key)) return plan;
      skip_space();
      if (byte(pos_) != ':') return plan;
      ++pos_;
      skip_space();
      if (key == "blocks" && byte(pos_) == '[') {
        plan.pieces.push_back({SummaryPiece::Kind::kBlocksOpen, key, pos_, pos_, {}});
        hand_out(plan);
        if (!elements(key, plan)) {
          plan.broken_blocks = !error_ && !short_;
          plan.broken_at = pos_;
          return plan;
        }
      } else {
        const std::uint64_t begin = pos_;
        if (!value()) return plan;
        plan.pieces.push_back({SummaryPiece::Kind::kMember, key, begin, pos_, {}});
        hand_out(plan);
      }
      skip_space();
      const int c = byte(pos_);
      if (c == '}') {
        ++pos_;
        return finish(std::move(plan));
      }
      if (c != ',') return plan;
      ++pos_;
      skip_space();
    }
  }

  // A streamed walk hands out the piece just cut: the walk has passed its end.
  void hand_out(const PiecePlan& plan) {
    if (!sink_) return;
    const SummaryPiece& piece = plan.pieces.back();
    scanned_.clear();
    if (piece.end > piece.begin && !chunks_.empty()) {
      const std::size_t last = std::min(chunk_of(piece.end - 1), chunks_.size() - 1);
      for (std::size_t k = chunk_of(piece.begin); k <= last; ++k)
        for (const ScannedArray& a : chunks_[k].arrays)
          if (a.begin >= piece.begin && a.end <= piece.end) scanned_.push_back(a);
    }
    (*sink_)(piece, plan.pieces.size() - 1, *held_, scanned_);
  }

  PiecePlan finish(PiecePlan plan) {
    skip_space();
    if (byte(pos_) >= 0) {
      plan.pieces.clear();
      return plan;
    }
    plan.outcome = PiecePlan::Outcome::kCut;
    return plan;
  }

  // A member name of plain printable ASCII, without escapes.
  bool read_key(std::string& out) {
    if (byte(pos_) != '"') return false;
    ++pos_;
    for (;;) {
      const int c = byte(pos_);
      if (c < 0x20 || c >= 0x7F || c == '\\') return false;
      ++pos_;
      if (c == '"') return true;
      out += static_cast<char>(c);
    }
  }

  // The elements of a split array, in groups.
  bool elements(const std::string& key, PiecePlan& plan) {
    ++pos_;
    skip_space();
    if (byte(pos_) == ']') {
      ++pos_;
      return true;
    }
    std::uint64_t group_begin = 0, group_end = 0;
    bool group = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> blocks;
    auto push_group = [&] {
      plan.pieces.push_back({SummaryPiece::Kind::kBlocks, key, group_begin, group_end, {}});
      plan.pieces.back().blocks = std::move(blocks);
      blocks.clear();
      hand_out(plan);
    };
    // Where the outline breaks, the blocks before it stay cut, and pos_ is
    // left where the block or separator that breaks it begins.
    auto broken = [&](std::uint64_t at) {
      if (group) push_group();
      pos_ = at;
      return false;
    };
    for (bool listed = false;;) {
      const std::uint64_t begin = pos_;
      if (!(listed ? bracketed() : value())) return broken(begin);
      if (group && pos_ - group_begin <= options_.piece_bytes) {
        group_end = pos_;
      } else {
        if (group) push_group();
        group = true;
        group_begin = begin;
        group_end = pos_;
      }
      blocks.emplace_back(begin, pos_);
      // A comma alone to the next bracket, as the chunk's scan saw: the next
      // block begins there.
      if (const std::optional<std::uint64_t> next = listed_after_comma()) {
        pos_ = *next;
        listed = true;
        continue;
      }
      listed = false;
      skip_space();
      const int c = byte(pos_);
      if (c == ']') {
        ++pos_;
        push_group();
        return true;
      }
      if (c != ',') return broken(pos_);
      ++pos_;
      skip_space();
    }
  }

  // The extent of one value: a bracketed one to its matching bracket, a string
  // to its closing quote, anything else to the next delimiter.
  bool value() {
    comma_to_next_ = false;
    const int c = byte(pos_);
    if (c < 0) return false;
    if (c == '{' || c == '[') return bracketed();
    if (c == '"') return string();
    const std::uint64_t begin = pos_;
    for (int d = c; d >= 0 && !IsJsonSpace(d) && std::strchr(",:[]{}\"", d) == nullptr;
         d = byte(pos_))
      ++pos_;
    return pos_ != begin;
  }

  bool string() {
    ++pos_;
    for (;;) {
      const int c = byte(pos_);
      if (c < 0) return false;
      if (c == '"') {
        ++pos_;
        return true;
      }
      pos_ += c == '\\' ? 2 : 1;
    }
  }

  // Follows the listed brackets from the one at pos_ to its match.
  bool bracketed() {
    std::int64_t depth = 0;
    for (; chunk_ < chunks_.size(); ++chunk_, event_ = 0) {
      if (!reach(chunk_)) return false;
      const std::vector<std::uint32_t>& events = chunks_[chunk_].events;
      const std::uint64_t base = chunk_begin(chunk_);
      for (; event_ < events.size(); ++event_) {
        const std::uint64_t at = base + EventOffset(events[event_]);
        if (at < pos_) continue;
        const bool close = events[event_] & kClosing;
        if (depth == 0 && (at != pos_ || close)) return false;
        depth += close ? -1 : 1;
        if (depth == 0) {
          comma_to_next_ = (events[event_] & kCommaToNext) != 0;
          ++event_;
          pos_ = at + 1;
          return true;
        }
      }
    }
    return false;
  }

  // Where the next listed bracket is, if it is an opening one that the value
  // bracketed() has just followed leads to with blanks and one comma alone.
  std::optional<std::uint64_t> listed_after_comma() const {
    if (!comma_to_next_ || chunk_ >= chunks_.size()) return std::nullopt;
    const std::vector<std::uint32_t>& events = chunks_[chunk_].events;
    // (The scan marks only a bracket whose next one lies in the same chunk.)
    if (event_ >= events.size() || (events[event_] & kClosing)) return std::nullopt;
    return chunk_begin(chunk_) + EventOffset(events[event_]);
  }

  static constexpr std::size_t kWindow = 512;
  static constexpr std::size_t kLargestWindow = 64 * 1024;
  static constexpr std::size_t kReadBytes = 64 * 1024;
  static_assert(kReadBytes % 4096 == 0);

  const SummarySource& source_;
  std::uint64_t start_;
  CutOptions options_;
  std::uint64_t size_;
  std::vector<ChunkScan> chunks_;
  std::size_t chunk_ = 0, event_ = 0;  // the next listed bracket
  bool comma_to_next_ = false;         // the last value's closing bracket was so marked
  std::uint64_t pos_ = 0;
  std::string window_;
  std::uint64_t window_at_ = 0;
  int error_ = 0;
  bool short_ = false;
  // A streamed walk: where pieces go, and the last chunks it read.
  const PieceSink* sink_ = nullptr;
  std::optional<HeldChunks> held_;
  std::vector<ScannedArray> scanned_;  // those of the piece handed out
};

}  // namespace

PiecePlan PlanPieces(const SummarySource& source, std::uint64_t start, const CutOptions& options) {
  return Cutter(source, start, options).run();
}

PiecePlan StreamPieces(const SummarySource& source, std::uint64_t start, const CutOptions& options,
                       const PieceSink& sink) {
  return Cutter(source, start, options).stream(sink);
}

}  // namespace curvex::toolkit

// The check of a whole summary file: it cuts the file into pieces, has each
// checked by the rule checker, merges what they hold into the index in file
// order, and places the problems found by line and column.
#include "toolkit/summary_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include <fast_float/fast_float.h>

#include "toolkit/checksum.h"
#include "toolkit/converted_arrays.h"
#include "toolkit/json_syntax.h"
#include "toolkit/parallel.h"
#include "toolkit/read_buffer.h"
#include "toolkit/summary_bytes.h"
#include "toolkit/summary_pieces.h"
#include "toolkit/summary_rules.h"
#include "toolkit/text_position.h"

namespace curvex::toolkit {

static_assert(simdjson::SIMDJSON_PADDING <= SummaryBytes::kPadding);

namespace {

namespace od = simdjson::ondemand;

std::string Quoted(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted += s;
  quoted += '"';
  return quoted;
}

// Puts what a piece holds into the index, after what earlier pieces held, and
// checks what needs the whole file: a block id used twice, and (once the
// block's id is its own) a curve address used twice in a block.
void Merge(PieceResult& piece, SummaryIndex& index, std::vector<SummaryProblem>& problems) {
  if (piece.run_given[0]) index.release = piece.release;
  if (piece.run_given[1]) index.runid = piece.runid;
  if (piece.run_given[2]) index.date = piece.date;
  if (piece.run_given[3]) index.text = piece.text;
  const auto curve_base = static_cast<std::uint32_t>(index.curves.size());
  const auto profile_base = static_cast<std::uint32_t>(index.profiles.size());
  for (CurveEntry c : piece.curves) {
    c.first_profile += profile_base;
    index.curves.push_back(c);
  }
  index.profiles.insert(index.profiles.end(), piece.profiles.begin(), piece.profiles.end());
  for (SummaryProblem& p : piece.problems) problems.push_back(std::move(p));
  for (std::size_t k = 0; k < piece.blocks.size(); ++k) {
    BlockEntry b = piece.blocks[k];
    const std::uint32_t first_local = b.first_curve;
    b.first_curve += curve_base;
    index.blocks.push_back(b);
    const std::size_t block_index = index.blocks.size() - 1;
    if (!piece.block_notes[k].id_ok) continue;
    SummaryProblem p;
    if (!index.add_block_id(block_index)) {
      p.offset = piece.block_notes[k].id_at;
      p.message = "block id " + Quoted(b.id.cut()) + " is used by an earlier block";
      problems.push_back(std::move(p));
      continue;
    }
    for (std::uint32_t i = 0; i < b.curve_count; ++i) {
      const PieceResult::CurveNote& note = piece.curve_notes[first_local + i];
      if (!note.id_ok) continue;
      const std::size_t curve_index = b.first_curve + i;
      if (index.add_curve_address(block_index, curve_index)) continue;
      const CurveEntry& c = index.curves[curve_index];
      std::string address = "curve " + std::string(c.kind.cut()) + " " + std::to_string(c.id);
      if (!c.column.blank()) address += " of column " + std::string(c.column.cut());
      p.offset = note.at;
      p.message = address + " appears twice in block " + Quoted(b.id.cut());
      problems.push_back(std::move(p));
    }
  }
}

// The bytes of a piece between brackets, with its large value arrays lifted
// out, and the reader's padding.
struct PieceBuffer {
  ReadBuffer bytes;
  std::size_t used = 0;  // "[", the piece, "]"
  LiftedPiece lifted;

  // Reads bytes [begin, end) of the source and lifts its arrays of at least
  // `lift_bytes`; 0, the system's error number, or -1 when the source ends
  // early.
  int read(const SummarySource& source, std::uint64_t begin, std::uint64_t end,
           std::size_t lift_bytes, std::span<const ScannedArray> scanned = {}) {
    const std::size_t n = static_cast<std::size_t>(end - begin);
    char* const p = bytes.place(begin - 1, n + 2 + kPadding);
    p[0] = '[';
    // The lift reads the piece as it goes, but for the elements of the
    // arrays scanned before that it lifts.
    std::memset(p + n + 1, ' ', kPadding + 1);
    std::size_t kept = 0;
    if (int err = lifted.read_and_lift(source, p + 1, n, begin, lift_bytes, scanned, kept))
      return err;
    p[kept + 1] = ']';
    // The reader's padding after the shortened piece; what lies beyond it,
    // the rest of the arrays' bytes, is never read.
    std::memset(p + kept + 2, ' ', std::min(n - kept, kPadding));
    used = kept + 2;
    return 0;
  }
  static constexpr std::size_t kPadding = std::max(simdjson::SIMDJSON_PADDING, kLiftPadding);
  const char* data() const { return bytes.data(); }
  std::size_t size() const { return used; }
  std::size_t capacity() const { return bytes.size(); }
};

class FileCheck {
 public:
  FileCheck(const SummarySource& source, std::uint64_t start, SummaryIndex& index,
            const CheckOptions& options)
      : source_(source), start_(start), index_(index), options_(options) {
    if (options_.threads == 0) options_.threads = CheckThreads();
  }

  SummaryCheck run() {
    index_.clear();
    CutOptions cut;
    cut.piece_bytes = options_.piece_bytes;
    cut.chunk_bytes = options_.chunk_bytes;
    cut.threads = options_.threads;
    cut.held_bytes = options_.held_bytes;
    if (options_.threads == 1)
      streamed(cut);
    else
      planned(PlanPieces(source_, start_, cut));
    return finish();
  }

 private:
  void read_failed(int error) {
    if (read_error_ == 0 && !ended_early_) {
      read_error_ = error;
      ended_early_ = error == 0;
    }
  }

  // The whole file in memory, for a file whose outline cannot be made: the
  // JSON reader reads it as one document, so that it meets its fault where it
  // is (such a file is broken at the level of its members: cut short, or not
  // an object).
  const SummaryBytes* whole_bytes() {
    if (whole_) return &*whole_;
    whole_.emplace();
    const std::size_t n = static_cast<std::size_t>(source_.size());
    char* p = whole_->reset(n);
    std::size_t got = 0;
    if (int err = source_.read_at(0, p, n, got)) {
      read_failed(err);
    } else if (got != n) {
      read_failed(0);
    }
    return &*whole_;
  }

  void whole() {
    const SummaryBytes& bytes = *whole_bytes();
    if (read_error_ || ended_early_) return;
    PieceResult result;
    RuleChecker checker;
    checker.check_document(bytes.data() + start_, bytes.size() - start_, bytes.capacity() - start_,
                           start_, result);
    take(result);
  }

  // A file whose outline breaks among its blocks (cut short, or a block left
  // open) is checked in pieces up to its first fault, which the syntax check
  // finds without holding the file: what lies beyond the fault is never
  // needed, and so no piece reaches past it. False when no fault is found.
  bool up_to_fault(PiecePlan& plan) {
    known_fault_ = FindSyntaxFault(source_, start_);
    if (!known_fault_) return false;
    const std::uint64_t end = std::min(source_.size(), start_ + known_fault_->offset + 1);
    std::vector<SummaryPiece>& pieces = plan.pieces;
    if (plan.broken_at < end)
      pieces.push_back(
          {SummaryPiece::Kind::kBlocks, "blocks", plan.broken_at, end, {{plan.broken_at, end}}});
    std::erase_if(pieces, [&](const SummaryPiece& p) { return p.begin > end; });
    for (SummaryPiece& p : pieces) {
      p.end = std::min(p.end, end);
      std::erase_if(p.blocks, [&](const auto& b) { return b.first > end; });
      for (auto& b : p.blocks) b.second = std::min(b.second, end);
    }
    in_pieces(plan, false);
    if (!syntax_) {
      syntax_ = true;
      syntax_at_ = start_ + known_fault_->offset;
      syntax_message_ = known_fault_->message;
    }
    return true;
  }

  // A worker's reusable state for checking pieces.
  struct Worker {
    PieceBuffer buffer;
    RuleChecker checker;
  };

  // What checking the pieces of a plan found, in the plan's order.
  struct Checked {
    std::vector<PieceResult> results;
    std::vector<int> errors;
    // Pieces after the first one that is not JSON are not needed.
    std::atomic<std::size_t> first_fault{static_cast<std::size_t>(-1)};
  };

  // Checks piece i of the plan, its bytes read from `bytes`, into `result`;
  // what it gives is 0, the system's error number, or -1 when the source
  // ends early.
  int check_piece(const SummaryPiece& piece, std::size_t i, const SummarySource& bytes,
                  Worker& worker, PieceResult& result, std::atomic<std::size_t>& first_fault,
                  std::span<const ScannedArray> scanned = {}) {
    if (piece.kind == SummaryPiece::Kind::kBlocksOpen || i > first_fault) return 0;
    PieceBuffer& buffer = worker.buffer;
    if (const int error =
            buffer.read(bytes, piece.begin, piece.end, options_.lift_array_bytes, scanned)) {
      NoteFault(first_fault, i);
      return error;
    }
    if (piece.kind == SummaryPiece::Kind::kMember)
      worker.checker.check_member(piece.key, buffer.data(), buffer.size(), buffer.capacity(),
                                  piece.begin, &buffer.lifted, result);
    else
      worker.checker.check_blocks(buffer.data(), buffer.size(), buffer.capacity(), piece.begin,
                                  &buffer.lifted, result);
    if (result.syntax) NoteFault(first_fault, i);
    return 0;
  }

  // One thread: the pieces are checked as the file is cut, each while its
  // bytes are still held from the cut's read, so that the file is read once,
  // and each is merged as soon as it is checked, so that the pieces' results
  // are not held until the end (their arrays are used again, and the memory
  // the check takes new from the system is the index alone). From a piece
  // that cannot be merged at once (a fault in it) the results are held and
  // merged as a cut's are. Unless the file's outline is whole, what was
  // checked is let go and the plan is handled as a cut's.
  void streamed(const CutOptions& cut) {
    Checked checked;  // the pieces from `merged` on
    Worker worker;
    PieceResult result;
    std::size_t merged = 0;
    RootMembersSeen seen;
    CutOptions options = cut;
    options.chunk_bytes = std::min(cut.chunk_bytes, kStreamChunkBytes);
    // The arrays are scanned as the chunks are read, once.
    options.scan_array_bytes = options_.lift_array_bytes;
    PiecePlan plan = StreamPieces(
        source_, start_, options,
        [&](const SummaryPiece& piece, std::size_t i, const SummarySource& bytes,
            std::span<const ScannedArray> scanned) {
          if (i == merged) {
            result.clear();
            const int error =
                check_piece(piece, i, bytes, worker, result, checked.first_fault, scanned);
            if (error == 0 && !result.syntax) {
              merge_clean(piece, result, seen);
              ++merged;
              return;
            }
            checked.results.resize(1);
            checked.errors.assign(1, error);
            std::swap(checked.results[0], result);
            return;
          }
          checked.results.resize(i + 1 - merged);
          checked.errors.resize(i + 1 - merged, 0);
          checked.errors[i - merged] = check_piece(
              piece, i, bytes, worker, checked.results[i - merged], checked.first_fault, scanned);
        });
    if (plan.outcome == PiecePlan::Outcome::kCut) {
      checked.results.resize(plan.pieces.size() - merged);
      checked.errors.resize(plan.pieces.size() - merged, 0);
      return merge_pieces(plan, checked, true, merged, seen, merged);
    }
    std::vector<PieceResult>().swap(checked.results);
    index_.clear();
    problems_.clear();
    planned(std::move(plan));
  }

  // Merges the result of a piece that was read whole and is JSON, every piece
  // before it merged already (their root members `seen`).
  void merge_clean(const SummaryPiece& piece, PieceResult& result, RootMembersSeen& seen) {
    if (piece.kind != SummaryPiece::Kind::kBlocks)
      NoteRootMember(piece.key, piece.begin, seen, problems_);
    if (piece.kind == SummaryPiece::Kind::kBlocksOpen) return;
    Merge(result, index_, problems_);
    if (piece.kind == SummaryPiece::Kind::kBlocks) reserve_like(piece);
  }

  // Once the first group of blocks is merged, room in the index for as many
  // entries per byte in the whole file (and a quarter more), so that it does
  // not grow by doubling; its pages are given as they are written. A first
  // group unlike the rest could ask for too much: at most 64 MiB an array is
  // reserved, beyond which it grows as it must.
  void reserve_like(const SummaryPiece& first_group) {
    if (reserved_) return;
    reserved_ = true;
    const double scale = static_cast<double>(std::max(source_.size(), first_group.end)) /
                         static_cast<double>(std::max<std::uint64_t>(first_group.end, 1)) * 1.25;
    auto like = [&](std::size_t n, std::size_t entry_bytes) {
      constexpr double kMostBytes = 64.0 * (1 << 20);
      return static_cast<std::size_t>(std::min(static_cast<double>(n + 16) * scale,
                                               kMostBytes / static_cast<double>(entry_bytes)));
    };
    index_.reserve(
        std::max(index_.blocks.size(), like(index_.blocks.size(), sizeof(BlockEntry))),
        std::max(index_.curves.size(), like(index_.curves.size(), sizeof(CurveEntry))),
        std::max(index_.profiles.size(), like(index_.profiles.size(), sizeof(ProfileEntry))));
  }

  void planned(PiecePlan plan) {
    switch (plan.outcome) {
      case PiecePlan::Outcome::kCut:
        in_pieces(plan);
        break;
      case PiecePlan::Outcome::kNoOutline:
        if (!plan.broken_blocks || !up_to_fault(plan)) whole();
        break;
      case PiecePlan::Outcome::kReadFailed:
        read_failed(plan.error);
        break;
    }
  }

  // The pieces merged while the others are still being checked: each as
  // soon as it and every piece before it are checked, by whichever worker
  // finds it so, up to the first that cannot be merged at once (its read
  // failed, a syntax fault in it), from which on they are merged at the end.
  struct MergedAsChecked {
    explicit MergedAsChecked(std::size_t pieces) : checked(pieces) {}
    std::vector<std::atomic<bool>> checked;
    std::mutex mutex;  // the merge, and what follows, to one worker at a time
    std::size_t merged = 0;
    bool stopped = false;
    RootMembersSeen seen;
  };

  // Piece i is checked: merges what can be merged now.
  void merge_checked(const PiecePlan& plan, Checked& checked, MergedAsChecked& state,
                     std::size_t i) {
    const std::vector<SummaryPiece>& pieces = plan.pieces;
    state.checked[i] = true;
    // A piece checked while another worker merges is taken by that one when
    // it looks again after letting go; else by the next, or by the end.
    while (true) {
      std::unique_lock<std::mutex> lock(state.mutex, std::try_to_lock);
      if (!lock) return;
      for (; !state.stopped && state.merged < pieces.size() && state.checked[state.merged];
           ++state.merged) {
        const std::size_t k = state.merged;
        PieceResult& result = checked.results[k];
        if (checked.errors[k] != 0 || result.syntax) {
          state.stopped = true;
          break;
        }
        merge_clean(pieces[k], result, state.seen);
        result = PieceResult();
      }
      const bool more =
          !state.stopped && state.merged < pieces.size() && state.checked[state.merged];
      lock.unlock();
      if (!more) return;
    }
  }

  // `whole_file`: the pieces are the whole file, so the members its object
  // lacks can be told.
  void in_pieces(const PiecePlan& plan, bool whole_file = true) {
    const std::vector<SummaryPiece>& pieces = plan.pieces;
    Checked checked;
    checked.results.resize(pieces.size());
    checked.errors.assign(pieces.size(), 0);
    MergedAsChecked state(pieces.size());
    const unsigned threads = std::max(1u, options_.threads);
    std::vector<std::unique_ptr<Worker>> workers(threads);
    ParallelFor(pieces.size(), threads, [&](std::size_t i, unsigned w) {
      if (!workers[w]) workers[w] = std::make_unique<Worker>();
      checked.errors[i] =
          check_piece(pieces[i], i, source_, *workers[w], checked.results[i], checked.first_fault);
      merge_checked(plan, checked, state, i);
    });
    workers.clear();
    merge_pieces(plan, checked, whole_file, state.merged, state.seen, 0);
  }

  // The pieces' results merged in the plan's order, from piece `from` on
  // (the pieces before it merged already, their root members `seen`); the
  // results begin with that of piece `first_result`.
  void merge_pieces(const PiecePlan& plan, Checked& checked, bool whole_file, std::size_t from,
                    RootMembersSeen seen, std::size_t first_result) {
    const std::vector<SummaryPiece>& pieces = plan.pieces;
    std::vector<PieceResult>& results = checked.results;
    std::size_t blocks = 0, curves = 0, profiles = 0;
    for (const PieceResult& r : results) {
      blocks += r.blocks.size();
      curves += r.curves.size();
      profiles += r.profiles.size();
    }
    index_.reserve(index_.blocks.size() + blocks, index_.curves.size() + curves,
                   index_.profiles.size() + profiles);
    for (std::size_t i = from; i < pieces.size(); ++i) {
      const SummaryPiece& piece = pieces[i];
      if (piece.kind != SummaryPiece::Kind::kBlocks)
        NoteRootMember(piece.key, piece.begin, seen, problems_);
      if (piece.kind == SummaryPiece::Kind::kBlocksOpen) continue;
      PieceResult& result = results[i - first_result];
      const int error = checked.errors[i - first_result];
      if (error != 0) return read_failed(error > 0 ? error : 0);
      if (result.syntax && piece.blocks.size() > 1) return block_by_block(piece);
      if (!take(result)) return;
    }
    if (whole_file) AddMissingRootMembers(seen, plan.open, problems_);
    // Thousands of small arrays, freed on every processor at once.
    ParallelFor(results.size(), options_.threads,
                [&](std::size_t i, unsigned) { results[i] = PieceResult(); });
  }

  // A group of blocks that is not JSON, checked again a block at a time up to
  // the block that holds the fault: the blocks before it are checked whole,
  // as they are when the file is cut into smaller groups.
  void block_by_block(const SummaryPiece& group) {
    PieceBuffer buffer;
    RuleChecker checker;
    for (const auto& [begin, end] : group.blocks) {
      if (int err = buffer.read(source_, begin, end, options_.lift_array_bytes))
        return read_failed(err > 0 ? err : 0);
      PieceResult result;
      checker.check_blocks(buffer.data(), buffer.size(), buffer.capacity(), begin, &buffer.lifted,
                           result);
      if (!take(result)) return;
    }
  }

  static void NoteFault(std::atomic<std::size_t>& first, std::size_t i) {
    std::size_t seen = first.load();
    while (i < seen && !first.compare_exchange_weak(seen, i)) {
    }
  }

  // Merges a piece's result; false when it ends in a syntax fault.
  bool take(PieceResult& result) {
    Merge(result, index_, problems_);
    if (!result.syntax) return true;
    syntax_ = true;
    syntax_at_ = result.syntax_at;
    syntax_message_ = result.syntax_message;
    return false;
  }

  SummaryCheck finish() {
    SummaryCheck check;
    if (syntax_) {
      SummaryProblem p;
      p.syntax = true;
      std::optional<SyntaxFault> fault;
      if (known_fault_)
        fault = known_fault_;
      else if (!read_error_ && !ended_early_)
        fault = FindSyntaxFault(source_, start_);
      if (fault) {
        p.offset = start_ + fault->offset;
        p.message = "not JSON: " + fault->message;
      } else {
        p.offset = syntax_at_;
        p.message = "not JSON: " + syntax_message_;
      }
      // What was read before the fault is reported; nothing after it is known.
      std::erase_if(problems_, [&](const SummaryProblem& q) { return q.offset >= p.offset; });
      problems_.push_back(std::move(p));
      check.status = kSummaryNotJson;
    } else {
      check.status = problems_.empty() ? kSummaryReady : kSummaryBreaksRule;
    }
    whole_.reset();
    if (read_error_ || ended_early_ || !source_.unchanged()) {
      // What was found in a file that could not be read through means nothing.
      check.status = kSummaryUnreadable;
      check.changed = ended_early_ || read_error_ == 0;
      check.unreadable =
          check.changed ? "the file changed while it was read" : platform::ErrorText(read_error_);
      index_.clear();
      return check;
    }
    std::stable_sort(
        problems_.begin(), problems_.end(), [](const SummaryProblem& a, const SummaryProblem& b) {
          return a.offset < b.offset || (a.offset == b.offset && !a.syntax && b.syntax);
        });
    place(problems_);
    check.problems = std::move(problems_);
    if (check.status != kSummaryReady) index_.clear();
    return check;
  }

  // Lines and columns in one walk through the file up to the last problem.
  void place(std::vector<SummaryProblem>& problems) {
    PositionCounter counter;
    std::uint64_t counted = start_;
    std::string buffer;
    for (SummaryProblem& p : problems) {
      const std::uint64_t target = std::min<std::uint64_t>(p.offset, source_.size());
      while (counted < target) {
        buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(target - counted, 1 << 20)));
        std::size_t got = 0;
        if (source_.read_at(counted, buffer.data(), buffer.size(), got) != 0 || got == 0) break;
        counter.count(std::string_view(buffer.data(), got));
        counted += got;
      }
      p.line = counter.position().line;
      p.column = counter.position().column;
    }
  }

  const SummarySource& source_;
  std::uint64_t start_;
  SummaryIndex& index_;
  CheckOptions options_;
  std::vector<SummaryProblem> problems_;
  std::optional<SummaryBytes> whole_;
  std::optional<SyntaxFault> known_fault_;
  bool reserved_ = false;  // reserve_like has given the index its room
  bool syntax_ = false;
  std::uint64_t syntax_at_ = 0;
  std::string syntax_message_;
  int read_error_ = 0;
  bool ended_early_ = false;
};

// Whether the source begins with a byte order mark.
std::uint64_t StartOf(const SummarySource& source) {
  char head[3];
  std::size_t got = 0;
  if (source.read_at(0, head, 3, got) != 0 || got < 3) return 0;
  return std::string_view(head, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

}  // namespace

SummaryCheck ReadSummary(const SummarySource& source, SummaryIndex& index,
                         const CheckOptions& options) {
  return FileCheck(source, StartOf(source), index, options).run();
}

SummaryCheck ReadSummary(std::string_view text, SummaryIndex& index, const CheckOptions& options) {
  return ReadSummary(MemorySource(text), index, options);
}

SummaryCheck CheckSummaryFile(const std::string& name, FileSource& file, SummaryIndex& index,
                              const CheckOptions& options) {
  index.clear();
  std::string why = file.open(name);
  if (!why.empty()) {
    SummaryCheck check;
    check.status = kSummaryUnreadable;
    check.unreadable = why;
    return check;
  }
  return ReadSummary(file, index, options);
}

// Reads the number at p into `value`: the end of its characters, or nullptr
// when it is not one.
const char* ReadNumber(const char* p, const char* end, std::int64_t& value) {
  auto [next, error] = std::from_chars(p, end, value);
  return error != std::errc() || next == p ? nullptr : next;
}

const char* ReadNumber(const char* p, const char* end, double& value) {
  // fast_float is more than twice as fast, but does not tell a value beyond
  // a double's range: those (and zero) are read again by std::from_chars.
  auto [next, error] = fast_float::from_chars(p, end, value);
  if (error == std::errc() && next != p && std::isfinite(value) &&
      std::fabs(value) >= std::numeric_limits<double>::min())
    return next;
  auto [again, failed] = std::from_chars(p, end, value);
  return failed != std::errc() || again == p ? nullptr : again;
}

// Reads the values of a checked array of numbers and null in one pass, as
// the JSON reader would give them; false where the pass cannot tell (a number
// beyond the range of a double, say), which the JSON reader then reads.
template <class T, class Null>
bool ReadPlainArray(std::string_view text, std::size_t limit, std::span<T> out, std::size_t& count,
                    Null&& null_value) {
  count = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  auto skip_space = [&] {
    while (p < end && IsJsonSpace(*p)) ++p;
  };
  if (p == end || *p++ != '[') return false;
  skip_space();
  if (p < end && *p == ']') return true;
  while (count < limit) {
    if (p < end && *p == 'n') {
      if (end - p < 4 || std::string_view(p, 4) != "null" || !null_value(out[count])) return false;
      p += 4;
    } else {
      const char* next = ReadNumber(p, end, out[count]);
      if (next == nullptr) return false;
      p = next;
    }
    ++count;
    skip_space();
    if (p < end && *p == ']') return true;
    if (p == end || *p++ != ',') return false;
    skip_space();
  }
  return true;
}

struct ArrayReader::Parser {
  od::parser parser;
  ReadBuffer bytes;
  ConvertedArrays<double> doubles;
  ConvertedArrays<std::int64_t> integers;

  ConvertedArrays<double>& converted(double*) { return doubles; }
  ConvertedArrays<std::int64_t>& converted(std::int64_t*) { return integers; }

  // Reads the span again and checks that it is what was checked; false when
  // it is not (`result` says why).
  bool fetch(const SummarySource& source, ValueSpan span, ArrayRead& result) {
    const std::size_t n = static_cast<std::size_t>(span.end - span.begin);
    bytes.place(span.begin, n + simdjson::SIMDJSON_PADDING);
    std::size_t got = 0;
    if (source.read_at(span.begin, bytes.data(), n, got) != 0) {
      result = ArrayRead::kFailed;
      return false;
    }
    if (got != n || Checksum(bytes.data(), n) != span.checksum) {
      result = ArrayRead::kChanged;
      return false;
    }
    std::memset(bytes.data() + n, ' ', simdjson::SIMDJSON_PADDING);
    return true;
  }

  // The values of the span, read in one pass where it can be, else by the
  // JSON reader.
  template <class T, class Null, class F>
  ArrayRead read_plain(const SummarySource& source, ValueSpan span, std::span<T> out,
                       std::size_t& count, Null&& null_value, F&& f) {
    count = 0;
    if (out.empty() || span.end <= span.begin) return ArrayRead::kRead;
    ArrayRead result = ArrayRead::kRead;
    if (!fetch(source, span, result)) return result;
    ConvertedArrays<T>& kept = converted(static_cast<T*>(nullptr));
    if (kept.recall(span, out, count)) return ArrayRead::kRead;
    const std::string_view text(bytes.data(), static_cast<std::size_t>(span.end - span.begin));
    if (ReadPlainArray(text, out.size(), out, count, null_value)) {
      kept.remember(span, out.first(count), out.size());
      return ArrayRead::kRead;
    }
    return parse(text.size(), out.size(), count, f);
  }

  // Reads the span again, checks that it is what was checked, and calls
  // f(value, i) for its first `limit` elements; `count` is how many.
  // The first `limit` values of the bytes fetched, `n` of them, by the JSON
  // reader: f(value, i) for each.
  template <class F>
  ArrayRead parse(std::size_t n, std::size_t limit, std::size_t& count, F&& f) {
    count = 0;
    simdjson::padded_string_view view(bytes.data(), n, bytes.size());
    od::document doc;
    if (auto e = parser.iterate(view).get(doc)) {
      if (e == simdjson::MEMALLOC) throw std::bad_alloc();
      return ArrayRead::kFailed;
    }
    od::array array;
    if (doc.get_array().get(array)) return ArrayRead::kFailed;
    for (auto element : array) {
      if (count == limit || element.error()) break;
      od::value v = element.value_unsafe();
      if (!f(v, count)) break;
      ++count;
    }
    return ArrayRead::kRead;
  }
};

ArrayReader::ArrayReader() : parser_(std::make_unique<Parser>()) {}
ArrayReader::~ArrayReader() = default;

ArrayRead ArrayReader::numbers(const SummarySource& source, ValueSpan span, std::span<double> out,
                               std::size_t& count) {
  auto null_value = [](double& x) {
    x = std::numeric_limits<double>::quiet_NaN();
    return true;
  };
  return parser_->read_plain(source, span, out, count, null_value,
                             [&](od::value& v, std::size_t i) {
                               bool is_null = false;
                               if (!v.is_null().get(is_null) && is_null) {
                                 out[i] = std::numeric_limits<double>::quiet_NaN();
                                 return true;
                               }
                               return !v.get_double().get(out[i]);
                             });
}

ArrayRead ArrayReader::integers(const SummarySource& source, ValueSpan span,
                                std::span<std::int64_t> out, std::size_t& count) {
  return parser_->read_plain(
      source, span, out, count, [](std::int64_t&) { return false; },
      [&](od::value& v, std::size_t i) { return !v.get_int64().get(out[i]); });
}

}  // namespace curvex::toolkit

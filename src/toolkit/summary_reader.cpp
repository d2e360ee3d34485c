// The check of a whole summary file: it cuts the file into pieces, has each
// checked by the rule checker, merges what they hold into the index in file
// order, and places the problems found by line and column.
#include "toolkit/summary_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "toolkit/json_outline.h"
#include "toolkit/json_syntax.h"
#include "toolkit/summary_pieces.h"
#include "toolkit/summary_rules.h"
#include "toolkit/text_position.h"

namespace curvex::toolkit {

static_assert(simdjson::SIMDJSON_PADDING <= SummaryBytes::kPadding);

namespace {

namespace od = simdjson::ondemand;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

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

class FileCheck {
 public:
  FileCheck(const SummaryBytes& bytes, std::size_t start, SummaryIndex& index)
      : bytes_(bytes), start_(start), index_(index) {}

  SummaryCheck run() {
    index_.clear();
    std::optional<JsonOutline> outline = OutlineObject(bytes_.view().substr(start_), "blocks");
    if (outline)
      in_pieces(PlanPieces(*outline, start_, kPieceBytes));
    else
      whole();
    return finish();
  }

 private:
  // The whole file as one document, for a file whose outline cannot be made.
  void whole() {
    PieceResult result;
    checker_.check_document(bytes_.data() + start_, bytes_.size() - start_,
                            bytes_.capacity() - start_, start_, result);
    take(result);
  }

  void in_pieces(const PiecePlan& plan) {
    RootMembersSeen seen;
    for (const SummaryPiece& piece : plan.pieces) {
      if (piece.kind == SummaryPiece::Kind::kBlocksOpen) {
        NoteRootMember(piece.key, piece.begin, seen, problems_);
        continue;
      }
      const std::size_t n = static_cast<std::size_t>(piece.end - piece.begin);
      copy_.resize(n + 2 + simdjson::SIMDJSON_PADDING);
      copy_[0] = '[';
      std::memcpy(copy_.data() + 1, bytes_.data() + piece.begin, n);
      copy_[n + 1] = ']';
      std::memset(copy_.data() + n + 2, ' ', simdjson::SIMDJSON_PADDING);
      PieceResult result;
      if (piece.kind == SummaryPiece::Kind::kMember) {
        NoteRootMember(piece.key, piece.begin, seen, problems_);
        checker_.check_member(piece.key, copy_.data(), n + 2, copy_.size(), piece.begin, result);
      } else {
        checker_.check_blocks(copy_.data(), n + 2, copy_.size(), piece.begin, result);
      }
      if (!take(result)) return;
    }
    AddMissingRootMembers(seen, plan.open, problems_);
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
      std::optional<SyntaxFault> fault = FindSyntaxFault(bytes_.view().substr(start_));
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
    std::stable_sort(
        problems_.begin(), problems_.end(), [](const SummaryProblem& a, const SummaryProblem& b) {
          return a.offset < b.offset || (a.offset == b.offset && !a.syntax && b.syntax);
        });
    // Lines and columns in one walk through the bytes.
    std::string_view text = bytes_.view();
    PositionCounter counter;
    std::uint64_t counted = start_;
    for (SummaryProblem& p : problems_) {
      const std::uint64_t target = std::min<std::uint64_t>(p.offset, text.size());
      if (target > counted) {
        counter.count(text.substr(counted, target - counted));
        counted = target;
      }
      p.line = counter.position().line;
      p.column = counter.position().column;
    }
    check.problems = std::move(problems_);
    if (check.status != kSummaryReady) index_.clear();
    return check;
  }

  const SummaryBytes& bytes_;
  std::size_t start_;
  SummaryIndex& index_;
  RuleChecker checker_;
  std::string copy_;  // a piece between brackets
  std::vector<SummaryProblem> problems_;
  bool syntax_ = false;
  std::uint64_t syntax_at_ = 0;
  std::string syntax_message_;
};

}  // namespace

SummaryCheck ReadSummary(const SummaryBytes& bytes, SummaryIndex& index) {
  std::size_t start = bytes.view().substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  return FileCheck(bytes, start, index).run();
}

struct ArrayReader::Parser {
  od::parser parser;

  // Calls f(value) for the first `limit` elements of a checked array.
  template <class F>
  std::size_t read(const SummaryBytes& bytes, ValueSpan span, std::size_t limit, F&& f) {
    if (limit == 0 || span.end <= span.begin || span.end > bytes.size()) return 0;
    simdjson::padded_string_view view(bytes.data() + span.begin, span.end - span.begin,
                                      bytes.capacity() - span.begin);
    od::document doc;
    if (parser.iterate(view).get(doc)) return 0;
    od::array array;
    if (doc.get_array().get(array)) return 0;
    std::size_t n = 0;
    for (auto element : array) {
      if (n == limit || element.error()) break;
      od::value v = element.value_unsafe();
      if (!f(v, n)) break;
      ++n;
    }
    return n;
  }
};

ArrayReader::ArrayReader() : parser_(std::make_unique<Parser>()) {}
ArrayReader::~ArrayReader() = default;

std::size_t ArrayReader::numbers(const SummaryBytes& bytes, ValueSpan span, std::span<double> out) {
  return parser_->read(bytes, span, out.size(), [&](od::value& v, std::size_t i) {
    bool is_null = false;
    if (!v.is_null().get(is_null) && is_null) {
      out[i] = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    return !v.get_double().get(out[i]);
  });
}

std::size_t ArrayReader::integers(const SummaryBytes& bytes, ValueSpan span,
                                  std::span<std::int64_t> out) {
  return parser_->read(bytes, span, out.size(),
                       [&](od::value& v, std::size_t i) { return !v.get_int64().get(out[i]); });
}

}  // namespace curvex::toolkit

// The rules of the summary format, checked with the JSON reader on one piece
// of a file at a time (or on the whole document, for a file that cannot be cut
// into pieces). What a piece holds and the rules it breaks go into a
// PieceResult; the reader merges the results in file order into the index, and
// checks there what spans pieces (block ids used twice, members given twice).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"
#include "toolkit/lifted_arrays.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_problem.h"

namespace curvex::toolkit {

struct PieceResult {
  // Blocks, curves and profiles in file order; first_curve and first_profile
  // count within this result.
  std::vector<BlockEntry> blocks;
  std::vector<CurveEntry> curves;
  std::vector<ProfileEntry> profiles;
  // What the merge needs to check block ids and curve addresses.
  struct BlockNote {
    bool id_ok = false;  // a valid, non-blank id
    std::uint64_t id_at = 0;
  };
  struct CurveNote {
    bool id_ok = false;
    std::uint64_t at = 0;
  };
  std::vector<BlockNote> block_notes;
  std::vector<CurveNote> curve_notes;
  // The run texts given (and valid) in this piece.
  Text<20> release;
  Text<8> runid;
  Text<80> date;
  Text<80> text;
  bool run_given[4] = {};                // release, runid, date, text
  std::vector<SummaryProblem> problems;  // in the order they were found
  // A syntax fault ends the piece, and the check.
  bool syntax = false;
  std::uint64_t syntax_at = 0;
  std::string syntax_message;  // the JSON reader's words for it

  // Empties the result for the next piece, keeping its arrays' room.
  void clear() {
    blocks.clear();
    curves.clear();
    profiles.clear();
    block_notes.clear();
    curve_notes.clear();
    release = std::string_view();
    runid = std::string_view();
    date = std::string_view();
    text = std::string_view();
    std::fill(std::begin(run_given), std::end(run_given), false);
    problems.clear();
    syntax = false;
    syntax_at = 0;
    syntax_message.clear();
  }
};

// The members of the file's object met so far: format, version, run, blocks.
struct RootMembersSeen {
  bool seen[4] = {};
};

// Marks the member `key` of the file's object, whose value begins at `where`,
// as met; a second one is reported.
void NoteRootMember(std::string_view key, std::uint64_t where, RootMembersSeen& seen,
                    std::vector<SummaryProblem>& problems);
// Reports the members the file's object needs and does not have.
void AddMissingRootMembers(const RootMembersSeen& seen, std::uint64_t root_at,
                           std::vector<SummaryProblem>& problems);

// One checker per thread: it keeps the JSON reader's buffers between pieces.
// An allocation that fails throws std::bad_alloc, the reader's own included.
class RuleChecker {
 public:
  RuleChecker();
  ~RuleChecker();
  RuleChecker(const RuleChecker&) = delete;
  RuleChecker& operator=(const RuleChecker&) = delete;

  // The bytes given hold "[", the piece, "]" and then at least the reader's
  // padding (`capacity` counts it); byte 1 is byte `origin` of the file, or,
  // when arrays were lifted out of the piece, `lifted` tells where its bytes
  // lie in the file.

  // The value of the member `key` of the file's object.
  void check_member(std::string_view key, const char* bytes, std::size_t size, std::size_t capacity,
                    std::uint64_t origin, const LiftedPiece* lifted, PieceResult& result);
  // Elements of the "blocks" array.
  void check_blocks(const char* bytes, std::size_t size, std::size_t capacity, std::uint64_t origin,
                    const LiftedPiece* lifted, PieceResult& result);
  // A whole document (`bytes` is the text itself, byte 0 at `origin`),
  // including the members the file's object needs.
  void check_document(const char* bytes, std::size_t size, std::size_t capacity,
                      std::uint64_t origin, PieceResult& result);

 private:
  class Walk;
  std::unique_ptr<Walk> walk_;
};

}  // namespace curvex::toolkit

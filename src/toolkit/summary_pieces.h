// How a summary file is cut into pieces for checking: each member of its
// object is a piece, and the elements of its "blocks" array go in groups of at
// most a given size (a single block may be larger). The JSON reader then
// indexes one piece at a time, never the whole file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/json_outline.h"

namespace curvex::toolkit {

// The most bytes of the file one group of blocks holds (a single block may be
// larger). The reader's index of a piece takes up to four times its bytes.
inline constexpr std::uint64_t kPieceBytes = 2u << 20;

struct SummaryPiece {
  enum class Kind {
    kMember,      // the value of one member of the file's object
    kBlocksOpen,  // a "blocks" array that is split: where it opens (begin = end)
    kBlocks,      // consecutive elements of that array, separated by commas
  };
  Kind kind = Kind::kMember;
  std::string key;  // the member's name as written
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

struct PiecePlan {
  std::uint64_t open = 0;  // the object's "{"
  std::vector<SummaryPiece> pieces;
};

// The pieces of a file from the outline of its text, which starts at byte
// `start` of the file (after a byte order mark).
PiecePlan PlanPieces(const JsonOutline& outline, std::uint64_t start, std::uint64_t piece_bytes);

}  // namespace curvex::toolkit

// How a summary file is cut into pieces for checking: each member of its
// object is a piece, and the elements of its "blocks" array go in groups of at
// most a given size (a single block may be larger). The JSON reader then
// indexes one piece at a time, never the whole file.
//
// The cut is found in two steps. First the file is read in chunks, on every
// core, and each chunk's brackets outside strings are listed (a chunk is
// scanned as if it began outside a string; the few that do not are scanned
// again once the chunk before them is known). Then one walk through the
// outline of the file's object follows those brackets from member to member
// and from block to block, reading only the few bytes between them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/lifted_arrays.h"
#include "toolkit/summary_source.h"

namespace curvex::toolkit {

// The most bytes of the file one group of blocks holds (a single block may be
// larger). The reader's index of a piece takes up to six times its bytes.
// Small enough for a piece to stay in a processor's own cache while it is
// read, checked and its arrays lifted: with groups of 1 MiB the check of a
// 500 MB file took a third longer.
inline constexpr std::uint64_t kPieceBytes = 64u << 10;
// The bytes of the file read at a time while it is cut.
inline constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
// The same where the pieces are checked as the file is cut, on one thread:
// small enough for a chunk's pieces to be checked while it is still in the
// processor's cache.
inline constexpr std::size_t kStreamChunkBytes = std::size_t{256} << 10;
// The chunk bytes held there, the last chunks read: enough for a piece of
// kPieceBytes, or a block of a few hundred KiB, wherever it lies among the
// chunks. A larger block is read again from the file.
inline constexpr std::size_t kHeldBytes = 4 * kStreamChunkBytes;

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
  // kBlocks: where each block of the group begins and ends. A group that is
  // not JSON is checked again a block at a time, so that what is found before
  // its fault does not depend on how the blocks were grouped.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> blocks;
};

struct PiecePlan {
  enum class Outcome {
    kCut,         // the pieces below
    kNoOutline,   // not one object whose member names are plain: check it whole
    kReadFailed,  // the file could not be read (error) or ended early
  };
  Outcome outcome = Outcome::kCut;
  int error = 0;           // kReadFailed: the system's error number, 0 when it ended early
  std::uint64_t open = 0;  // the object's "{"
  std::vector<SummaryPiece> pieces;
  // kNoOutline, where the outline breaks among the blocks (a file cut short,
  // a block left open): the pieces before the block that breaks it are those
  // of a file that goes on, and the file is not JSON from `broken_at` on, if
  // not before.
  bool broken_blocks = false;
  std::uint64_t broken_at = 0;
};

struct CutOptions {
  std::uint64_t piece_bytes = kPieceBytes;
  std::size_t chunk_bytes = kChunkBytes;
  unsigned threads = 1;
  std::size_t held_bytes = kHeldBytes;  // StreamPieces
  // StreamPieces: the arrays of values of at least this many bytes are
  // scanned as the chunks are read (0: none), and handed out with the pieces
  // that hold them, so that the brackets are not looked for in their bytes and
  // the pieces' lifts need not scan them again.
  std::size_t scan_array_bytes = 0;
};

// The pieces of the file from byte `start` (after a byte order mark).
PiecePlan PlanPieces(const SummarySource& source, std::uint64_t start, const CutOptions& options);

// Receives a piece with its place in the plan, a source that serves its bytes
// without reading the file again, and the arrays scanned in it (those of its
// chunks that are still held).
using PieceSink = std::function<void(const SummaryPiece& piece, std::size_t index,
                                     const SummarySource& bytes,
                                     std::span<const ScannedArray> scanned)>;

// The same pieces on the calling thread in one pass through the file: each
// chunk is read once, when the walk reaches it, and each piece goes to `sink`,
// in order, as soon as the walk has passed its end, while its bytes are still
// held.
// Where the plan is not kCut, the pieces handed out are no plan of the file.
PiecePlan StreamPieces(const SummarySource& source, std::uint64_t start, const CutOptions& options,
                       const PieceSink& sink);

}  // namespace curvex::toolkit

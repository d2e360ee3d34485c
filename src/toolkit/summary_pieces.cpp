#include "toolkit/summary_pieces.h"

namespace curvex::toolkit {

PiecePlan PlanPieces(const JsonOutline& outline, std::uint64_t start, std::uint64_t piece_bytes) {
  PiecePlan plan;
  plan.open = start + outline.open;
  for (const JsonOutline::Member& m : outline.members) {
    const std::string key(m.key);
    if (!m.split) {
      plan.pieces.push_back(
          {SummaryPiece::Kind::kMember, key, start + m.value.begin, start + m.value.end});
      continue;
    }
    plan.pieces.push_back(
        {SummaryPiece::Kind::kBlocksOpen, key, start + m.value.begin, start + m.value.begin});
    for (std::size_t k = 0; k < m.elements.size();) {
      const std::uint64_t group_begin = start + m.elements[k].begin;
      std::size_t j = k;
      while (j + 1 < m.elements.size() &&
             start + m.elements[j + 1].end - group_begin <= piece_bytes)
        ++j;
      plan.pieces.push_back(
          {SummaryPiece::Kind::kBlocks, key, group_begin, start + m.elements[j].end});
      k = j + 1;
    }
  }
  return plan;
}

}  // namespace curvex::toolkit

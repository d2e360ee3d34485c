/*
 * Registers the blocks and curves of a summary under their ids and addresses, and finds them again
 * by the same texts with trailing blanks cut. Blocks and curves must already stand in their
 * vectors when they are registered, since the lookups hold positions into these. A curve search
 * goes through the block search first, then picks comparison or table by the block's curve count,
 * just as registration did.
 */
#include "toolkit/summary_index.h"

#include "toolkit/property_table.h"

namespace curvex::toolkit {

// Also resets the lookups, the registration flags and the last block found; pointers handed out
// earlier no longer hold.
void SummaryIndex::clear() { *this = SummaryIndex(); }

std::string SummaryIndex::curve_key(std::string_view block_id, std::string_view column,
                                    std::string_view kind, std::int64_t id) {
  // The line breaks keep the fields apart: without them, column "A" with kind "BC" would give the
  // same key as "AB" with "C".
  std::string key(cut(block_id));
  key += '\n';
  key += cut(column);
  key += '\n';
  key += cut(kind);
  key += '\n';
  key += std::to_string(id);
  return key;
}

void SummaryIndex::reserve(std::size_t block_count, std::size_t curve_count,
                           std::size_t profile_count) {
  blocks.reserve(block_count);
  curves.reserve(curve_count);
  profiles.reserve(profile_count);
  block_lookup_.reserve(block_count);
  registered_.reserve(curve_count);
}

// On a duplicate id, emplace leaves the table pointing to the block registered first.
bool SummaryIndex::add_block_id(std::size_t block) {
  return block_lookup_
      .emplace(std::string(blocks[block].id.cut()), static_cast<std::uint32_t>(block))
      .second;
}

bool SummaryIndex::SameAddress(const CurveEntry& c, std::string_view column, std::string_view kind,
                               std::int64_t id) {
  return c.id == id && c.column.cut() == cut(column) && c.kind.cut() == cut(kind);
}

bool SummaryIndex::add_curve_address(std::size_t block, std::size_t curve) {
  const BlockEntry& b = blocks[block];
  const CurveEntry& c = curves[curve];
  if (registered_.size() < curves.size()) registered_.resize(curves.size(), false);
  // The block's curve_count must be final by now: 16 is compared here and 17 goes to the table,
  // and find_curve makes the same choice.
  if (b.curve_count <= kCurvesCompared) {
    // Only earlier curves are compared, so a block's curves must be registered in ascending order.
    for (std::size_t k = b.first_curve; k < curve; ++k)
      if (registered_[k] && SameAddress(curves[k], c.column.view(), c.kind.view(), c.id))
        return false;
  } else if (!curve_lookup_
                  .emplace(curve_key(b.id.view(), c.column.view(), c.kind.view(), c.id),
                           static_cast<std::uint32_t>(curve))
                  .second) {
    return false;
  }
  registered_[curve] = true;
  return true;
}

const BlockEntry* SummaryIndex::find_block(std::string_view id) const {
  // Ids are unique among the blocks of a checked file. An id of the ids'
  // width compares whole, blanks and all.
  auto same = [&](const BlockEntry& b) {
    return id.size() == b.id.view().size() ? id == b.id.view() : b.id.cut() == cut(id);
  };
  // After block 4 was found, block 5 is tried, then block 0 for a new pass; anything else goes to
  // the table.
  for (std::size_t k : {last_found_ + 1, std::size_t{0}})
    if (k < blocks.size() && same(blocks[k])) {
      last_found_ = k;
      return &blocks[k];
    }
  auto it = block_lookup_.find(cut(id));
  if (it == block_lookup_.end()) return nullptr;
  last_found_ = it->second;
  return &blocks[it->second];
}

const CurveEntry* SummaryIndex::find_curve(std::string_view block_id, std::string_view column,
                                           std::string_view kind, std::int64_t id) const {
  const BlockEntry* b = find_block(block_id);
  if (b == nullptr) return nullptr;
  if (b->curve_count > kCurvesCompared) {
    auto it = curve_lookup_.find(curve_key(b->id.view(), column, kind, id));
    return it == curve_lookup_.end() ? nullptr : &curves[it->second];
  }
  // Curves pushed since the last registration may have no flag yet, hence the size test.
  for (std::size_t k = b->first_curve; k < b->first_curve + b->curve_count; ++k)
    if (k < registered_.size() && registered_[k] && SameAddress(curves[k], column, kind, id))
      return &curves[k];
  return nullptr;
}

const ProfileEntry* SummaryIndex::find_profile(const CurveEntry& curve, std::string_view name,
                                               std::string_view phase,
                                               std::string_view basis) const {
  bool basis_counts = BasisCounts(name);
  for (std::uint32_t i = 0; i < curve.profile_count; ++i) {
    const ProfileEntry& p = profiles[curve.first_profile + i];
    // Where the basis does not count, a profile matches whatever basis was asked for.
    if (p.name == name && p.phase == phase && (!basis_counts || p.basis == basis)) return &p;
  }
  return nullptr;
}

}  // namespace curvex::toolkit

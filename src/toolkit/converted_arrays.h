// The values of the value arrays converted last. The dialogue reads a chosen
// curve several times (for the list of the block's curves, for its check and
// for its writer); its bytes are read and verified every time, and only
// their conversion into numbers, most of the cost, is not done again.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "toolkit/summary_index.h"

namespace curvex::toolkit {

template <class T>
class ConvertedArrays {
 public:
  // The values kept for the array at `span` (its checksum the same), as many
  // as fit into `out`: false when none are kept or not enough of them.
  bool recall(const ValueSpan& span, std::span<T> out, std::size_t& count) const {
    for (const Entry& e : entries_) {
      if (!e.used || !Same(e.span, span)) continue;
      // Values read up to a limit cover only requests within it, unless the
      // array ended before the limit.
      if (!e.whole && out.size() > e.values.size()) return false;
      count = std::min(out.size(), e.values.size());
      std::copy_n(e.values.begin(), count, out.begin());
      return true;
    }
    return false;
  }

  // Keeps the first values of the array at `span`, read up to `limit` of
  // them; fewer than `limit` means that the array holds no more.
  void remember(const ValueSpan& span, std::span<const T> values, std::size_t limit) {
    Entry* slot = nullptr;
    for (Entry& e : entries_)
      if (e.used && Same(e.span, span)) slot = &e;
    if (slot == nullptr) {
      slot = &entries_[next_];
      next_ = (next_ + 1) % entries_.size();
    }
    slot->used = true;
    slot->span = span;
    slot->values.assign(values.begin(), values.end());
    slot->whole = values.size() < limit;
  }

 private:
  static bool Same(const ValueSpan& a, const ValueSpan& b) {
    return a.begin == b.begin && a.end == b.end && a.checksum == b.checksum;
  }

  struct Entry {
    bool used = false;
    bool whole = false;
    ValueSpan span;
    std::vector<T> values;
  };
  // Enough for the arrays of both curves of a block and the profiles a
  // writer reads between two reads of the same curve.
  std::array<Entry, 64> entries_{};
  std::size_t next_ = 0;
};

}  // namespace curvex::toolkit

// The index of a checked summary file: run texts, blocks, curves and property
// profiles, and where in the file each value array lies. The values themselves
// stay in the file until a curve's arrays are asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text.h"
#include "toolkit/prefaulted_allocator.h"

namespace curvex::toolkit {

// The bytes [begin, end) of one JSON array of values in the file, and their
// checksum, which tells when they are read again whether they are the same.
struct ValueSpan {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  std::uint64_t checksum = 0;
};

struct ProfileEntry {
  Text<12> name;
  Text<8> phase;
  Text<4> basis;
  ValueSpan values;
};

struct CurveEntry {
  Text<8> column;
  Text<16> kind;
  std::int64_t id = 0;
  std::int64_t points = 0;
  bool has_status = false;  // without a status array every point is ordinary
  ValueSpan status, temperature, pressure, vfrac, duty;
  std::uint32_t first_profile = 0;
  std::uint32_t profile_count = 0;
};

struct BlockEntry {
  Text<128> id;
  Text<12> model;
  std::uint32_t first_curve = 0;
  std::uint32_t curve_count = 0;
};

class SummaryIndex {
 public:
  Text<20> release;
  Text<8> runid;
  Text<80> date;
  Text<80> text;
  template <class T>
  using Entries = std::vector<T, PrefaultedAllocator<T>>;
  Entries<BlockEntry> blocks;
  Entries<CurveEntry> curves;      // each block's curves together, in file order
  Entries<ProfileEntry> profiles;  // each curve's profiles together, in file order

  void clear();

  // Room for the blocks, curves and profiles of a whole file, so that the
  // merge of its pieces does not grow the index step by step.
  void reserve(std::size_t block_count, std::size_t curve_count, std::size_t profile_count);

  // Registers the block last pushed; false when a block of the same id (trailing
  // blanks ignored) is registered already.
  bool add_block_id(std::size_t block);
  // Registers curve `curve` of block `block`; false when that address is taken.
  bool add_curve_address(std::size_t block, std::size_t curve);

  const BlockEntry* find_block(std::string_view id) const;
  const CurveEntry* find_curve(std::string_view block_id, std::string_view column,
                               std::string_view kind, std::int64_t id) const;
  // The profile by name and phase, and by basis where the property's basis
  // counts (trailing blanks ignored everywhere). The first such profile in
  // file order.
  const ProfileEntry* find_profile(const CurveEntry& curve, std::string_view name,
                                   std::string_view phase, std::string_view basis) const;

 private:
  static std::string curve_key(std::string_view block_id, std::string_view column,
                               std::string_view kind, std::int64_t id);
  static bool SameAddress(const CurveEntry& c, std::string_view column, std::string_view kind,
                          std::int64_t id);

  // Looked up by a view, so that finding a block allocates nothing: the
  // dialogue counts the curves of every block each time it lists them.
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, ViewHash, std::equal_to<>> block_lookup_;
  // The block found last: the dialogue asks for the blocks in file order, so
  // the next one is tried before the table (whose entries lie scattered in
  // memory). Only the thread that runs the toolkit's routines finds blocks.
  mutable std::size_t last_found_ = 0;
  // A block's curves are few: those of a block of up to kCurvesCompared are
  // found by comparing them one by one, and only those of larger blocks are
  // put in a table (whose keys cost an allocation each in the serial merge).
  static constexpr std::uint32_t kCurvesCompared = 16;
  std::unordered_map<std::string, std::uint32_t> curve_lookup_;
  std::vector<bool> registered_;  // the curves whose address was taken
};

}  // namespace curvex::toolkit

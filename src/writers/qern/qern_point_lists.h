// The points at which a QERN curve's profiles are written: the kept points of
// the thinning (the two-phase region kept whole when it fits), and from them
// the points at which vapour and liquid properties are read.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace curvex {

// The thinning fills at most the point limit (10 or 30) of these entries.
inline constexpr std::size_t kQernListCapacity = 40;

struct QernPointLists {
  std::array<std::int64_t, kQernListCapacity> kept{};
  std::array<std::int64_t, kQernListCapacity> vapour{};
  std::array<std::int64_t, kQernListCapacity> liquid{};
  std::int64_t count = 0;

  std::span<const std::int64_t> kept_points() const { return {kept.data(), Size()}; }
  std::span<const std::int64_t> vapour_points() const { return {vapour.data(), Size()}; }
  std::span<const std::int64_t> liquid_points() const { return {liquid.data(), Size()}; }

 private:
  std::size_t Size() const { return static_cast<std::size_t>(count < 0 ? 0 : count); }
};

// Moves every kept point outside the range where the stream has a phase to the
// nearest end of that range. A hot curve (cooled) has vapour up to the bubble
// point and liquid from the dew point on; a cold curve the other way round.
// A special point of 0 (none) leaves that phase's list equal to the kept list.
void MoveIntoPhaseRanges(std::span<const std::int64_t> kept, bool hot, std::int64_t bubble,
                         std::int64_t dew, std::span<std::int64_t> vapour,
                         std::span<std::int64_t> liquid);

// Thins n points to the point limit (mode 3: the two-phase region kept whole
// when it fits) and derives the vapour and liquid lists.
QernPointLists BuildQernPointLists(std::int64_t n, std::int64_t point_limit, bool hot,
                                   std::int64_t bubble, std::int64_t dew);

}  // namespace curvex

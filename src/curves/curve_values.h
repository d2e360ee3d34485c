// Helpers over value arrays that may hold missing values (1e35). "Present"
// means strictly below 1e30, "missing" strictly above 1e30: a value of exactly
// 1e30 is neither. Point numbers are 1-based; spans hold point 1 at index 0.
#pragma once

#include <cstdint>
#include <span>

namespace curvex {

inline constexpr double kPresentBelow = 1e30;

// Overwrites first/last with the first/last present value; leaves them when none is present.
void FindFirstLastValid(std::span<const double> values, double& first, double& last);

// positions[i] = a + (i * (b - a)) / (k - 1) for k = positions.size() >= 2 (truncating);
// k = 1 gives a alone; k = 0 writes nothing.
void SpreadEvenly(std::span<std::int64_t> positions, std::int64_t a, std::int64_t b);

// From the first of the m marks that is -1 on, removes the entries of status-1
// points among n from values, moving the later ones up.
void DropErrorPoints(std::int64_t n, std::int64_t m, std::span<double> values,
                     std::span<const std::int64_t> point_status,
                     std::span<const std::int64_t> error_marks);

// How many of the values at some positions are missing.
enum class MissingValues { kNone, kAll, kSome };

// Over the values at the 1-based positions; no position at all gives kAll.
MissingValues ClassifyMissing(std::span<const double> values,
                              std::span<const std::int64_t> positions);
// As ClassifyMissing, but a position of 0 or less (an empty slot) counts as
// present; no position at all gives kAll.
MissingValues ClassifyMissingSkipEmpty(std::span<const double> values,
                                       std::span<const std::int64_t> positions);

}  // namespace curvex

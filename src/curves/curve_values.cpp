/*
 * Finds, spaces, compacts and classifies points in arrays where a huge number marks a missing
 * value. The functions keep no state and write only into what the caller passes. Both classifiers
 * count through missing_at and leave the verdict to class_of.
 */
#include "curves/curve_values.h"

#include <algorithm>
#include <cstddef>

namespace curvex {

namespace {

// Exactly 1e30 fails both tests, and so does a NaN, so neither function can be replaced by the
// negation of the other.
bool present(double v) { return v < kPresentBelow; }
bool missing(double v) { return v > kPresentBelow; }

// The value at a 1-based position. A position past the values has no value:
// it counts as missing rather than being read out of bounds.
bool missing_at(std::span<const double> values, std::int64_t position) {
  if (position < 1 || static_cast<std::size_t>(position) > values.size()) return true;
  return missing(values[static_cast<std::size_t>(position - 1)]);
}

MissingValues class_of(std::int64_t missing_count, std::int64_t k) {
  if (missing_count == k) return MissingValues::kAll;
  if (missing_count == 0) return MissingValues::kNone;
  return MissingValues::kSome;
}

}  // namespace

void FindFirstLastValid(std::span<const double> values, double& first, double& last) {
  auto first_present = std::find_if(values.begin(), values.end(), present);
  if (first_present != values.end()) first = *first_present;
  auto last_present = std::find_if(values.rbegin(), values.rend(), present);
  if (last_present != values.rend()) last = *last_present;
}

void SpreadEvenly(std::span<std::int64_t> positions, std::int64_t a, std::int64_t b) {
  const auto k = static_cast<std::int64_t>(positions.size());
  // A single slot is handled apart because the formula below would divide by k - 1 = 0.
  if (k == 1) {
    positions[0] = a;
    return;
  }
  // C++ integer division truncates toward zero, as the spread requires when b < a.
  for (std::int64_t i = 0; i < k; ++i)
    positions[static_cast<std::size_t>(i)] = a + (i * (b - a)) / (k - 1);
}

void DropErrorPoints(std::int64_t n, std::int64_t m, std::span<double> values,
                     std::span<const std::int64_t> point_status,
                     std::span<const std::int64_t> error_marks) {
  if (m <= 0) return;
  const auto marks = std::min<std::size_t>(static_cast<std::size_t>(m), error_marks.size());
  std::size_t j = 0;
  while (j < marks && error_marks[j] != -1) ++j;
  // Without a mark nothing is removed, even where a status is 1.
  if (j == marks) return;

  // Never look past the values or the statuses the caller handed over.
  const auto points = std::min(
      {n > 0 ? static_cast<std::size_t>(n) : std::size_t{0}, values.size(), point_status.size()});
  // The write index never passes the read index, so no value is overwritten before it is read.
  // Entries behind the last kept one keep their old contents; the caller has to work with the
  // shorter count.
  std::size_t to = j;
  for (std::size_t from = j; from < points; ++from) {
    if (point_status[from] == 1) continue;
    values[to++] = values[from];
  }
}

MissingValues ClassifyMissing(std::span<const double> values,
                              std::span<const std::int64_t> positions) {
  const auto k = static_cast<std::int64_t>(positions.size());
  if (k == 0) return MissingValues::kAll;
  std::int64_t count = 0;
  for (std::int64_t p : positions)
    if (missing_at(values, p)) ++count;
  return class_of(count, k);
}

MissingValues ClassifyMissingSkipEmpty(std::span<const double> values,
                                       std::span<const std::int64_t> positions) {
  const auto k = static_cast<std::int64_t>(positions.size());
  if (k == 0) return MissingValues::kAll;
  // An empty slot adds nothing to the count but still belongs to k: with value 3 missing,
  // positions 3 and 0 give 1 of 2, hence kSome.
  std::int64_t count = 0;
  for (std::int64_t p : positions)
    if (p > 0 && missing_at(values, p)) ++count;
  return class_of(count, k);
}

}  // namespace curvex

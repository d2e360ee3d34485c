/*
 * Checks the value-array helpers with tables of small inputs, most of all at their edges: nothing
 * present, exactly 1e30, empty position lists and counts larger than the arrays. The helpers keep
 * no state, so the cases do not depend on their order. Where a helper may leave its output alone,
 * the test fills it beforehand with values that are not expected as results.
 */
#include "curves/curve_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace curvex {
namespace {

constexpr double M = 1e35;  // a missing point as the toolkit delivers it

TEST(FindFirstLastValid, TakesTheOuterPresentValuesAndLeavesTheResultsWhenThereIsNone) {
  struct Case {
    const char* what;
    std::vector<double> values;
    double first, last;  // expected; the results start as -7 and -8
  };
  const Case cases[] = {
      {"missing ends", {M, 5, 7, M}, 5, 7},
      {"all present", {0, 1, 2}, 0, 2},
      {"all missing", {M, M, M, M}, -7, -8},
      {"one present value", {42}, 42, 42},
      {"one missing value", {M}, -7, -8},
      {"present only in the middle", {M, 3, M}, 3, 3},
      {"exactly 1e30 is not present", {1e30, 3, 4, 1e30}, 3, 4},
      {"only 1e30", {1e30, 1e30}, -7, -8},
      {"just below 1e30 is present", {9.99e29, M}, 9.99e29, 9.99e29},
      {"a large negative value is present", {-1e35, 2}, -1e35, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two different starting values show both that an output was left alone and that the two were
    // not swapped.
    double first = -7, last = -8;
    FindFirstLastValid(c.values, first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST(SpreadEvenly, SpreadsFromAToBTruncatingTowardA) {
  struct Case {
    std::int64_t a, b;
    std::vector<std::int64_t> expected;  // its size is k
  };
  // The offset from a is what gets truncated, so inner positions lean toward a in both directions.
  // From -5 to 5 in 4 slots the offsets are 0, 10/3, 20/3 and 10, cut to 0, 3, 6 and 10; from 10
  // down to 1 the offset -9/4 becomes -2, giving 8.
  const Case cases[] = {
      {1, 10, {1, 3, 5, 7, 10}},
      {10, 1, {10, 8, 6, 4, 1}},
      {1, 13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {7, 20, {7}},
      {3, 9, {3, 9}},
      {4, 4, {4, 4, 4}},
      {1, 3, {1, 1, 2, 2, 3}},  // more positions than points: repeats
      {-5, 5, {-5, -2, 1, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " to " << c.b << ", k = " << c.expected.size());
    // The filler lies outside the ranges in the table, so a slot that was never written shows up.
    std::vector<std::int64_t> positions(c.expected.size(), -99);
    SpreadEvenly(positions, c.a, c.b);
    EXPECT_EQ(positions, c.expected);
  }
}

TEST(DropErrorPoints, RemovesErrorPointsFromTheFirstMarkOn) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> status;
    std::vector<std::int64_t> marks;  // the m marks looked at
    std::vector<double> kept;         // the first n - removed values afterwards
  };
  // The first mark only says where compaction starts; from there on the statuses choose what goes.
  // In the first case it starts at index 2, skips 30 and 40, and moves 50 and 60 up to indexes 2
  // and 3. With the mark from an earlier curve it starts at index 0, copies 10 and 20 onto
  // themselves and drops 30.
  const Case cases[] = {
      {"two adjacent errors", {0, 0, 1, 1, 0, 0}, {0, 0, -1, -1, 0, 0}, {10, 20, 50, 60}},
      {"two separate errors", {0, 1, 0, 1, 0, 0}, {0, -1, 0, -1, 0, 0}, {10, 30, 50, 60}},
      // Dew (2) and bubble (3) points are no errors: they stay after an error point.
      {"dew and bubble points after an error point stay",
       {0, 1, 2, 0, 3, 0},
       {0, -1, 0, 0, 0, 0},
       {10, 30, 40, 50, 60}},
      {"no mark: nothing changes",
       {0, 1, 0, 1, 0, 0},
       {0, 0, 0, 0, 0, 0},
       {10, 20, 30, 40, 50, 60}},
      {"no marks looked at", {0, 1, 0, 1, 0, 0}, {}, {10, 20, 30, 40, 50, 60}},
      {"an error before the first mark stays",
       {0, 1, 0, 1, 0, 0},
       {0, 0, 0, -1, 0, 0},
       {10, 20, 30, 50, 60}},
      {"the mark lies beyond the marks looked at",
       {0, 1, 0, 1, 0, 0},
       {0, 0, 0},
       {10, 20, 30, 40, 50, 60}},
      {"a mark left from an earlier curve",
       {0, 0, 1, 0, 0, 0},
       {-1, 0, 0, 0, 0, 0},
       {10, 20, 40, 50, 60}},
      {"errors at both ends", {1, 0, 0, 0, 0, 1}, {-1, 0, 0, 0, 0, -1}, {20, 30, 40, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> values = {10, 20, 30, 40, 50, 60};
    // The number of marks looked at follows the length of the list in each case, while the point
    // count stays 6.
    DropErrorPoints(6, static_cast<std::int64_t>(c.marks.size()), values, c.status, c.marks);
    // The function does not shorten the array, so the tail still holds old values, such as a
    // second 50 and 60 in the first case. It is cut off before comparing.
    values.resize(c.kept.size());
    EXPECT_EQ(values, c.kept);
  }
}

TEST(DropErrorPoints, NeverReadsOrWritesPastTheArraysItIsGiven) {
  // Counts larger than the arrays (a stale NERRPT, a raw count past the
  // records) must not run off their ends.
  std::vector<double> values = {10, 20, 30};
  const std::vector<std::int64_t> status = {0, 1, 0};
  const std::vector<std::int64_t> marks = {0, -1};
  // The counts of 50 shrink to the 2 marks and 3 points really there. The mark at index 1 starts
  // the compaction, 20 is skipped and 30 moves into its place.
  DropErrorPoints(50, 50, values, status, marks);
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[1], 30);
}

constexpr MissingValues kNone = MissingValues::kNone;
constexpr MissingValues kAll = MissingValues::kAll;
constexpr MissingValues kSome = MissingValues::kSome;

TEST(ClassifyMissing, TellsNoneAllOrSomeMissingAtThePositions) {
  const std::vector<double> values = {M, 2, M, 4, 1e30};
  struct Case {
    std::vector<std::int64_t> positions;
    MissingValues expected;
  };
  // A repeated position counts each time it appears, so 3, 3, 1 is three missing out of three and
  // gives kAll.
  const Case cases[] = {
      {{}, kAll},      {{2, 4}, kNone},   {{1, 3}, kAll},
      {{1, 2}, kSome}, {{3, 3, 1}, kAll}, {{5}, kNone},  // exactly 1e30 is not missing
      {{1, 5}, kSome}, {{4}, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.positions));
    EXPECT_EQ(ClassifyMissing(values, c.positions), c.expected);
  }
}

TEST(ClassifyMissingSkipEmpty, CountsEmptySlotsAsPresent) {
  const std::vector<double> values = {1, 2, M, 4, 5, 1e30};
  struct Case {
    std::vector<std::int64_t> positions;
    MissingValues expected;
  };
  // Zero and negative positions are both empty slots. They never make a value missing, but they do
  // keep the result from being kAll: position 3 alone gives kAll, and 3 with 0 gives kSome.
  const Case cases[] = {
      {{3, 0, 5}, kSome}, {{0, 0}, kNone}, {{}, kAll},      {{3}, kAll},     {{3, 0}, kSome},
      {{-1, 3}, kSome},   {{3, 3}, kAll},  {{1, 2}, kNone}, {{6, 0}, kNone},  // exactly 1e30 is not
                                                                              // missing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.positions));
    EXPECT_EQ(ClassifyMissingSkipEmpty(values, c.positions), c.expected);
  }
}

// With two values, position 3 counts as missing instead of being read. The variant that skips
// empty slots agrees, since only positions of 0 or less are empty to it.
TEST(ClassifyMissing, APositionPastTheValuesHasNoValue) {
  const std::vector<double> values = {1, 2};
  EXPECT_EQ(ClassifyMissing(values, std::vector<std::int64_t>{1, 3}), kSome);
  EXPECT_EQ(ClassifyMissingSkipEmpty(values, std::vector<std::int64_t>{3}), kAll);
}

}  // namespace
}  // namespace curvex

#include "run/interfaces.h"

#include <gtest/gtest.h>

#include <string>

#include "run/run_record.h"
#include "run/unit_tables.h"

namespace curvex {
namespace {

TEST(Interfaces, EveryRowIsFoundByItsKindAndNamedByItsOwnPrefix) {
  for (const Interface& row : Interfaces()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(FindInterface(row.kind), &row);
    // An earlier row whose prefix this one starts with would take its answers.
    EXPECT_EQ(RecogniseInterface(row.answer_prefix), &row);
    EXPECT_EQ(RecogniseInterface(row.name), &row);
    EXPECT_NE(row.write, nullptr);
  }
  EXPECT_EQ(FindInterface(kNoInterface), nullptr);
}

TEST(Interfaces, EveryUnitRowFitsTheTableTheToolkitIsHanded) {
  for (const Interface& row : Interfaces()) {
    SCOPED_TRACE(std::string(row.name));
    for (std::int64_t set : {kSi, kEng, kMet}) {
      const auto& entries = row.unit_rows[static_cast<std::size_t>(set - 1)];
      EXPECT_LE(entries.size(), kMaxUnitTableEntries);
      // An always-SI file is written in plain SI: it has no table to hand over.
      if (row.always_si) {
        EXPECT_TRUE(entries.empty());
      }
    }
  }
}

}  // namespace
}  // namespace curvex

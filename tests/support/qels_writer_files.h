// Test support for the QELS-family writers: the summary file of the writer
// tests, the shared records set as the driver and the catalogue leave them,
// and whole files written as the curve loop writes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/interface_file.h"
#include "curves/shared_records.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex::writer_test {

using namespace test_support;

inline const std::string kStreams =
    std::string(CURVEX_SOURCE_DIR) + "/src/writers/qels/testdata/streams.sum";

// What the interface file set-up leaves for a new file.
inline void start_new_file(std::int64_t point_limit, std::int64_t curve_limit) {
  LoadRunInformation("/runs/streams.sum");
  StartNewFile(point_limit, curve_limit);
}

// What the catalogue leaves when the user takes curve `id` of E-101 without
// viewing its points: the curve current in the display units, no suppression.
inline void choose_curve(std::int64_t id, std::int64_t& raw_point_count) {
  std::int64_t status = 0;
  TKUNIT("SI  ", 0, {}, {}, status);
  LoadChosenCurve("E-101", "", "HCURVE", id, raw_point_count);
  SFT_HIPROP.SUPPRESS = 0;
}

// A unit table as the driver hands it to the toolkit before the writer runs.
struct Units {
  const char* set;
  UnitEntries table;

  void apply() const { EXPECT_EQ(ApplyUnits(set, table), 0); }
};

// One file of E-101 curves as the curve loop writes it: each curve chosen, the
// output units applied, the writer run (write(console, file, id, raw point
// count)), the records committed and NEWFILE cleared. The file and the console
// lines must be testdata/expected/<expected><extension> and <expected>.console,
// and every answer read.
template <typename WriteCurve>
void expect_whole_file(const char* expected, const char* extension, std::int64_t curve_limit,
                       const Units& units, const std::vector<std::int64_t>& curves,
                       const std::string& answers, WriteCurve write) {
  ScriptedConsole session(answers);
  ScratchFile scratch("curvex-writer");
  InterfaceFile file;
  ASSERT_EQ(file.open(scratch.path()), 0);
  start_new_file(12, curve_limit);
  for (std::int64_t id : curves) {
    std::int64_t raw_point_count = 0;
    choose_curve(id, raw_point_count);
    units.apply();
    write(session.console, file, id, raw_point_count);
    ASSERT_TRUE(file.commit());
    SFT_HIHEAT.NEWFILE = 0;
  }
  ASSERT_TRUE(file.close());
  const std::string base = std::string(CURVEX_TEST_DIR) + "/testdata/expected/" + expected;
  EXPECT_EQ(ReadExistingFile(scratch.path()), ReadExistingFile(base + extension));
  EXPECT_EQ(session.transcript(), ReadExistingFile(base + ".console"));
  EXPECT_EQ(session.in.peek(), std::char_traits<char>::eof()) << "answers left unread";
}

}  // namespace curvex::writer_test

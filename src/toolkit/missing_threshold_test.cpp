// A value stored above 1e30 is missing whatever its size: 5e31 must come back
// as the missing value in every unit set, from the point arrays and from a
// profile, never converted into a number that passes for a value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "tests/support/scratch.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

// Point 2 of every array and profile is stored as 5e31 (between the missing
// threshold and the usual 1e35), points 1 and 3 are ordinary values.
const char kSummary[] = R"({"format": "velmorsim-summary", "version": 1,
 "run": {"release": "13.2", "runid": "BIG", "date": "22-DEC-2026 10:15:04", "text": "5e31"},
 "blocks": [{"id": "H-1", "model": "HEATER", "hcurves": [{"id": 1,
  "points": {"status": [0, 0, 0], "temperature": [373.15, 5e31, 400.0],
             "pressure": [101325, 5e31, 101325], "vfrac": [0.25, 5e31, 0.5],
             "duty": [1000, 5e31, 2000]},
  "properties": [
   {"name": "HMX", "phase": "TOTAL", "basis": "MASS", "values": [-1.2e7, 5e31, -1.1e7]},
   {"name": "RHOMX", "phase": "LIQUID", "basis": "MASS", "values": [998, 5e31, 990]},
   {"name": "MUMX", "phase": "LIQUID", "values": [0.00089, 5e31, 0.0008]},
   {"name": "PCMX", "phase": "TOTAL", "values": [101325, 5e31, 101325]},
   {"name": "MASSFLMX", "phase": "TOTAL", "values": [2.5, 5e31, 2.5]}]}]}]})";

struct Profile {
  const char* name;
  const char* phase;
  const char* basis;
};
constexpr Profile kProfiles[] = {{"HMX", "TOTAL", "MASS"},
                                 {"RHOMX", "LIQUID", "MASS"},
                                 {"MUMX", "LIQUID", ""},
                                 {"PCMX", "TOTAL", ""},
                                 {"MASSFLMX", "TOTAL", ""}};

TEST(MissingThreshold, AValueStoredAbove1e30IsMissingInEveryUnitSet) {
  test_support::ScratchDir dir("curvex-missing");
  const std::string path = dir.write("big.sum", kSummary);
  for (const char* unit_set : {"SI  ", "ENG ", "MET "}) {
    SCOPED_TRACE(unit_set);
    ASSERT_NO_FATAL_FAILURE(test_support::OpenSummary(path, unit_set));

    std::int64_t n = 0, status = -1;
    std::int64_t point_status[3];
    double temperature[3], pressure[3], vfrac[3], duty[3];
    TKHCUR("H-1", "", "HCURVE", 1, n, point_status, temperature, pressure, vfrac, duty, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(temperature[1], kMissingValue);
    EXPECT_EQ(pressure[1], kMissingValue);
    EXPECT_EQ(vfrac[1], kMissingValue);
    EXPECT_EQ(duty[1], kMissingValue);
    // The points around it are values.
    EXPECT_LT(temperature[0], 1e30);
    EXPECT_LT(pressure[2], 1e30);

    for (const Profile& p : kProfiles) {
      SCOPED_TRACE(p.name);
      std::vector<double> values(3, -1.0);
      Text<12> unused;
      Text<16> label;
      status = -1;
      TKHCPR("H-1", "", "HCURVE", 1, 3, p.name, "", p.phase, "", "", p.basis, values, unused, label,
             status);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(values[1], kMissingValue);
      EXPECT_LT(values[0], 1e30);
    }
    TKCLOS(kSummaryChannel);
  }
}

}  // namespace
}  // namespace curvex

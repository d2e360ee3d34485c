// The bundled example run: it regenerates byte for byte from its script, the
// toolkit accepts it, and it holds every kind of curve it is there to show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "tests/support/scratch.h"
#include "tests/support/summary_fixture.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = CURVEX_SOURCE_DIR;
const fs::path kExamples = kSourceDir / "examples";

using test_support::ReadFile;

// The first line where two texts differ, for a short failure message.
std::string FirstDifference(const std::string& made, const std::string& committed) {
  std::istringstream a(made), b(committed);
  std::string line_a, line_b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_b = static_cast<bool>(std::getline(b, line_b));
    // Both ends are tested before the comparison, otherwise equal texts would loop for ever.
    if (!more_a && !more_b) return "none";
    if (more_a != more_b || line_a != line_b)
      return "line " + std::to_string(line) + ": made \"" + line_a.substr(0, 120) +
             "\", committed \"" + line_b.substr(0, 120) + "\"";
  }
}

TEST(ExampleRun, RegeneratesByteForByteFromItsScript) {
  const test_support::ScratchDir scratch("curvex-example");
  ASSERT_TRUE(scratch.made());
  const fs::path& out = scratch.path();
  // The script gets the scratch directory as its only argument and writes both files there, so the
  // committed example stays untouched. The single quotes keep paths with spaces whole in the
  // shell.
  const std::string command = "python3 '" + (kSourceDir / "tools/make_example_run.py").string() +
                              "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"c5split.sum", "CURVEX.NAM"}) {
    const std::string made = ReadFile(out / name);
    const std::string committed = ReadFile(kExamples / name);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full;
    // FirstDifference names one line instead.
    EXPECT_TRUE(made == committed) << name << " is not what the script makes; first difference at "
                                   << FirstDifference(made, committed);
  }
}

TEST(ExampleRun, NameFileNamesTheSummaryFile) {
  std::ifstream names(kExamples / "CURVEX.NAM");
  std::string first, second;
  ASSERT_TRUE(std::getline(names, first));
  ASSERT_TRUE(std::getline(names, second));
  // The first line only has to exist. The second is the run's name without its extension.
  EXPECT_TRUE(fs::exists(kExamples / (second + ".sum"))) << second;
}

// The toolkit marks a missing value with a huge number, so anything from 1e30 up counts as absent.
// A NaN fails the comparison and is absent too.
bool Present(double value) { return value < 1e30; }

// One Hcurve as the toolkit delivers it in SI units.
struct Curve {
  Text<128> block;
  Text<12> model;
  Text<8> column;
  Text<16> kind;
  std::int64_t id = 0;
  std::int64_t properties = 0;
  // One entry per point, sharing its index with the four vectors below. The tests read 1 as a
  // failed flash, 2 as the dew point (vapour fraction 1) and 3 as the bubble point (vapour
  // fraction 0).
  std::vector<std::int64_t> status;
  std::vector<double> temp, pres, vfrac, duty;

  std::string name() const {
    return std::string(block.cut()) + " " + std::string(column.cut()) + " " +
           std::string(kind.cut()) + " " + std::to_string(id);
  }
  std::size_t count(std::int64_t wanted) const {
    std::size_t n = 0;
    for (std::int64_t s : status) n += s == wanted ? 1 : 0;
    return n;
  }
  // Compares only the two end points, and exactly; a pressure that varies in between but returns
  // would still count as isobaric.
  bool isobaric() const { return pres.front() == pres.back(); }
  // The direction comes from the end temperatures, so neither end may be a failed flash: a missing
  // temperature is a huge number and would decide the result.
  bool hot() const { return temp.front() > temp.back(); }
  // Looks for a marked dew or bubble point, not at the vapour fractions.
  bool two_phase() const { return count(2) + count(3) > 0; }

  // status 0 and the values, or the status alone.
  std::int64_t profile(const char* name, const char* phase, const char* basis,
                       std::vector<double>* values = nullptr) const {
    std::vector<double> v(status.size(), -7.0);
    Text<12> unused;
    Text<16> label;
    // Preset to a failure, so that only a status set by the toolkit can read as 0.
    std::int64_t result = -1;
    TKHCPR(block, column, kind, id, static_cast<std::int64_t>(status.size()), name, "", phase, "",
           "", basis, v, unused, label, result);
    if (values) *values = v;
    return result;
  }
};

class ExampleRunThroughTheToolkit : public ::testing::Test {
 protected:
  // Reads every curve once for the whole suite. The summary file stays open until
  // TearDownTestSuite because profile() still asks the toolkit for property values during the
  // tests.
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(test_support::OpenSummary((kExamples / "c5split.sum").string(), "SI  ",
                                                      test_support::kPropertyNumberTable,
                                                      test_support::kUnitTable));

    std::int64_t block_count = 0, unused = 0;
    std::vector<Text<128>> ids;
    std::vector<Text<12>> models;
    TKBIDS(block_count, ids, models, unused);
    for (std::int64_t b = 0; b < block_count; ++b) {
      std::int64_t n = 0, list_status = -1;
      std::vector<Text<8>> columns;
      std::vector<Text<16>> kinds;
      std::vector<std::int64_t> curve_ids;
      TKLHCR(ids[b], n, columns, kinds, curve_ids, list_status);
      // Recorded before the curve loop, so that a block without Hcurves is in the map as well; the
      // check on P-101 relies on it.
      blocks_[std::string(ids[b].cut())] = std::string(models[b].cut());
      for (std::int64_t i = 0; i < n; ++i) {
        Curve c;
        c.block = ids[b];
        c.model = models[b];
        c.column = columns[i];
        c.kind = kinds[i];
        c.id = curve_ids[i];
        std::int64_t points = 0;
        // The point count has to be known first: TKHCUR fills arrays that must already have one
        // element per point.
        TKSHCR(c.block, c.column, c.kind, c.id, points, c.properties);
        c.status.resize(points);
        c.temp.resize(points);
        c.pres.resize(points);
        c.vfrac.resize(points);
        c.duty.resize(points);
        std::int64_t curve_status = -1;
        TKHCUR(c.block, c.column, c.kind, c.id, points, c.status, c.temp, c.pres, c.vfrac, c.duty,
               curve_status);
        // A failure here leaves the whole set-up, and curves_ then holds only the curves read
        // before it.
        ASSERT_EQ(curve_status, 0) << c.name();
        curves_.push_back(c);
      }
    }
  }
  static void TearDownTestSuite() { TKCLOS(kSummaryChannel); }

  // Returns the first match on block, kind and number. The column is not compared, so callers that
  // care check it themselves. Without a match the test is marked as failed and goes on with the
  // first curve, which requires curves_ not to be empty.
  static const Curve& Find(const char* block, const char* kind = "HCURVE", std::int64_t id = 1) {
    for (const Curve& c : curves_)
      if (c.block == block && c.kind == kind && c.id == id) return c;
    ADD_FAILURE() << "no curve " << block << " " << kind << " " << id;
    return curves_.front();
  }

  // Static because GoogleTest makes a new fixture object for each test, while the curves are read
  // once.
  static std::map<std::string, std::string> blocks_;
  static std::vector<Curve> curves_;
};

std::map<std::string, std::string> ExampleRunThroughTheToolkit::blocks_;
std::vector<Curve> ExampleRunThroughTheToolkit::curves_;

TEST_F(ExampleRunThroughTheToolkit, EveryCurveIsPhysicallySound) {
  ASSERT_EQ(curves_.size(), 10u);
  for (const Curve& c : curves_) {
    SCOPED_TRACE(c.name());
    // Fatal, since the checks below use the first element.
    ASSERT_GE(c.status.size(), 5u);
    EXPECT_LE(c.status.size(), 40u);
    EXPECT_EQ(c.duty.front(), 0.0);
    for (std::size_t i = 0; i < c.status.size(); ++i) {
      SCOPED_TRACE("point " + std::to_string(i + 1));
      EXPECT_GE(c.status[i], 0);
      EXPECT_LE(c.status[i], 3);
      // Pressures are in N/SQM, so the range is 1 to 10 bar. Pressure and duty are checked ahead
      // of the skip below because even a failed flash must have them.
      EXPECT_TRUE(Present(c.pres[i]) && c.pres[i] > 1e5 && c.pres[i] < 1e6);
      EXPECT_TRUE(Present(c.duty[i]));
      if (c.status[i] == 1) continue;  // a failed flash has no temperature
      EXPECT_GT(c.temp[i], 290.0);
      EXPECT_LT(c.temp[i], 400.0);
      EXPECT_GE(c.vfrac[i], 0.0);
      EXPECT_LE(c.vfrac[i], 1.0);
      if (c.status[i] == 2) {
        EXPECT_EQ(c.vfrac[i], 1.0);
      }
      if (c.status[i] == 3) {
        EXPECT_EQ(c.vfrac[i], 0.0);
      }
      // Duty is compared with the direct neighbour, as every point has one, but temperature with
      // the last point whose flash worked. With statuses 0, 1, 0 the third point's duty is held
      // against the second and its temperature against the first.
      if (i > 0) {
        // A hot stream gives off heat as it cools, a cold one takes it up.
        EXPECT_EQ(c.duty[i] < c.duty[i - 1], c.hot());
        std::size_t prev = i - 1;
        while (prev > 0 && c.status[prev] == 1) --prev;
        // The comparison must give the same truth value as hot(): a hot stream may stay level
        // between points, as a pure component does while condensing, but a cold one must rise
        // strictly.
        EXPECT_EQ(c.temp[i] <= c.temp[prev], c.hot());
      }
    }
  }
}

TEST_F(ExampleRunThroughTheToolkit, HoldsTheCurvesTheDemoShows) {
  // Looking up an absent block yields an empty model, which fails the comparison. P-101 below is
  // tested with count() because such a lookup would itself add the entry.
  EXPECT_EQ(blocks_["E-101"], "HXCHG");
  EXPECT_EQ(blocks_["T-201"], "DISTRAVEX");
  EXPECT_EQ(blocks_.count("P-101"), 1u);  // a block without Hcurves

  const Curve& hot = Find("E-101", "HCURVE", 1);
  const Curve& cold = Find("E-101", "HCURVE", 2);
  EXPECT_TRUE(hot.isobaric() && hot.hot() && hot.properties > 0);
  EXPECT_TRUE(cold.isobaric() && !cold.hot() && cold.properties > 0);
  // More points than M-QELS and QELS (12) or DRAX (13) accept for one curve.
  EXPECT_GT(cold.status.size(), 13u);
  // What the hot side gives off (negative) the cold side takes up (positive), within 0.01 percent:
  // a cold duty of 2.0e6 allows a gap of 200.
  EXPECT_NEAR(hot.duty.back() + cold.duty.back(), 0.0, 1e-4 * cold.duty.back());

  const Curve& errors = Find("E-102");
  EXPECT_EQ(errors.count(1), 1u);
  EXPECT_EQ(errors.count(3), 1u);

  const Curve& condensing = Find("E-103");
  EXPECT_TRUE(condensing.hot() && condensing.isobaric());
  EXPECT_EQ(condensing.count(2), 1u);
  EXPECT_EQ(condensing.count(3), 1u);
  // Reaches the larger of the two point limits QERN offers, 30.
  EXPECT_GE(condensing.status.size(), 30u);

  // Three curves of one column block, told apart by kind; the stripper's reboiler belongs to a
  // column name of its own.
  const Curve& condenser = Find("T-201", "CONDENSER");
  const Curve& reboiler = Find("T-201", "REBOILER");
  const Curve& stripper = Find("T-201", "STRIPPERREBOILER");
  EXPECT_EQ(condenser.column, "COL1");
  EXPECT_EQ(reboiler.column, "COL1");
  EXPECT_EQ(stripper.column, "STRIP1");
  EXPECT_TRUE(condenser.hot() && !reboiler.hot() && !stripper.hot());

  EXPECT_FALSE(Find("E-104").isobaric());
  EXPECT_GT(Find("E-104").properties, 0);
  // This curve has no properties at all, and the property test below passes over it for that
  // reason.
  EXPECT_EQ(Find("E-105").properties, 0);
}

TEST_F(ExampleRunThroughTheToolkit, CurvesCarryThePropertiesTheWritersAskFor) {
  struct Request {
    const char* name;
    const char* phase;
    const char* basis;
    bool two_phase_only;
  };
  const Request requests[] = {
      {"MASSFLMX", "TOTAL", "", false},  {"MASSVFRA", "TOTAL", "", false},
      {"HMX", "TOTAL", "MASS", false},   {"RHOMX", "TOTAL", "MASS", false},
      {"CPMX", "TOTAL", "MASS", false},  {"MASSFLMX", "LIQUID", "", false},
      {"HMX", "LIQUID", "MASS", false},  {"RHOMX", "LIQUID", "MASS", false},
      {"CPMX", "LIQUID", "MASS", false}, {"KMX", "LIQUID", "", false},
      {"MUMX", "LIQUID", "", false},     {"SIGMAMX", "LIQUID", "", false},
      {"MASSFLMX", "VAPOR", "", true},   {"MWMX", "VAPOR", "", true},
      {"HMX", "VAPOR", "MASS", true},    {"RHOMX", "VAPOR", "MASS", true},
      {"CPMX", "VAPOR", "MASS", true},   {"MUMX", "VAPOR", "", true},
      {"KMX", "VAPOR", "", true},        {"PCMX", "LIQUID", "", true},
  };
  for (const Curve& c : curves_) {
    if (c.properties == 0) continue;
    for (const Request& r : requests) {
      // Vapour properties and PCMX are asked only of curves with a dew or bubble point; the others
      // may lack one of the phases throughout.
      if (r.two_phase_only && !c.two_phase()) continue;
      SCOPED_TRACE(c.name() + " " + r.name + " " + r.phase);
      std::vector<double> values;
      // The status must be 0 even where the profile turns out to hold no value.
      EXPECT_EQ(c.profile(r.name, r.phase, r.basis, &values), 0);
      std::size_t present = 0;
      for (double v : values) present += Present(v) ? 1 : 0;
      // E-106 has two liquid phases, and its viscosity and surface tension are given per liquid
      // instead of for LIQUID as a whole. The request still succeeds but may be empty, which the
      // next test checks in detail.
      const bool two_liquids = c.block == "E-106" && (std::string_view(r.name) == "MUMX" ||
                                                      std::string_view(r.name) == "SIGMAMX");
      if (!two_liquids) {
        // One value is enough, because a phase can be absent at some of the points.
        EXPECT_GT(present, 0u);
      }
    }
  }
}

TEST_F(ExampleRunThroughTheToolkit, TwoLiquidPhasesStandBesideAMissingLiquidProfile) {
  const Curve& c = Find("E-106");
  for (const char* name : {"MUMX", "SIGMAMX"}) {
    SCOPED_TRACE(name);
    std::vector<double> liquid, first, second;
    ASSERT_EQ(c.profile(name, "LIQUID", "", &liquid), 0);
    ASSERT_EQ(c.profile(name, "LIQUID1", "", &first), 0);
    ASSERT_EQ(c.profile(name, "LIQUID2", "", &second), 0);
    for (std::size_t i = 0; i < liquid.size(); ++i) {
      // Absent at every point, while both separate liquids have a value at every point: a reader
      // of LIQUID alone would find nothing.
      EXPECT_FALSE(Present(liquid[i]));
      EXPECT_TRUE(Present(first[i]) && Present(second[i]));
      EXPECT_GT(second[i], first[i]);  // water is the more viscous, the higher tension
    }
  }
}

TEST_F(ExampleRunThroughTheToolkit, PhasesAbsentAtAPointHaveNoValuesThere) {
  const Curve& c = Find("E-103");
  std::vector<double> vapour_density, liquid_density, vapour_flow;
  // Fatal, because the loop below compares these values point by point with the vapour fraction
  // and status.
  ASSERT_EQ(c.profile("RHOMX", "VAPOR", "MASS", &vapour_density), 0);
  ASSERT_EQ(c.profile("RHOMX", "LIQUID", "MASS", &liquid_density), 0);
  ASSERT_EQ(c.profile("MASSFLMX", "VAPOR", "", &vapour_flow), 0);
  for (std::size_t i = 0; i < c.status.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    // The dew and bubble points carry the incipient phase's properties.
    EXPECT_EQ(Present(vapour_density[i]), c.vfrac[i] > 0.0 || c.status[i] == 3);
    // At the dew point the vapour fraction is 1, yet status 2 calls for a liquid density, that of
    // the first drop. An ordinary point with fraction 1 must have none. The vapour check above
    // mirrors this at the bubble point.
    EXPECT_EQ(Present(liquid_density[i]), c.vfrac[i] < 1.0 || c.status[i] == 2);
    // Unlike a density, the vapour flow has a value at every point, also where there is no vapour.
    EXPECT_TRUE(Present(vapour_flow[i]));
  }
}

}  // namespace
}  // namespace curvex

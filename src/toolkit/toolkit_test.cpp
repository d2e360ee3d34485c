/*
 * Runs the TK* routines end to end on summary files and checks values, statuses, labels and what
 * goes to standard error. A test opens a file on the summary channel and calls TKINIT; the curve,
 * profile and label calls after it answer from state kept for the whole process, so their order
 * matters. The records info, infi and prop are shared too and keep old contents between tests.
 * Files come from testdata or are written to a scratch directory, and some are rewritten while
 * their channel is open, to see what the toolkit does when the bytes under its index change.
 */
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "tests/support/scratch.h"
#include "toolkit/toolkit_internal.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

// Records of the shared types, filled as the program's own are (those live in
// the curves layer, above this one).
SftHiinfo info;
SftHiinfi infi;
// Passed whole to TKHCUR, which fills no more elements than the curve has points; those after them
// keep what an earlier read left.
SftHiprop prop;

// The toolkit repeats this path in its messages, so the test of broken files builds its expected
// line from the same text.
std::string TestFile(const std::string& name) {
  return std::string(CURVEX_TEST_DIR) + "/testdata/" + name;
}

// A scratch directory for files a test writes, removed afterwards.
struct ScratchDir : test_support::ScratchDir {
  ScratchDir() : test_support::ScratchDir("curvex-toolkit") {}
};

// What one TKINIT gave. The status starts at -1, outside the statuses TKINIT returns, so a call
// that left it alone would show.
struct Init {
  std::int64_t status = -1;
  std::string stderr_text;
  std::string stdout_text;
};

// Opens a file on the summary channel as the driver does and initialises the
// toolkit with it.
Init OpenAndInit(const std::string& path, const char* unit_set = "SI  ") {
  std::string full;
  // EXPECT rather than ASSERT, since ASSERT works only in functions that return nothing. After a
  // failed open the helper goes on, and TKINIT gives a status of its own.
  EXPECT_EQ(TKOPEN(kSummaryChannel, path, full), 0) << path;
  Init r;
  // Capturing starts after TKOPEN, so both texts hold just what TKINIT wrote. Standard output is
  // caught as well because a failure must leave it empty.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // TKINIT ignores the 1, 3 and 4 and the two file names; they fill its argument order.
  // kMissingValue is what later reads must put in place of missing points.
  TKINIT(unit_set, 1, kSummaryChannel, 3, Text<255>(" \\TOOLKIT\\PRNUMTAB.DAT"), 4,
         Text<255>(" \\TOOLKIT\\UNITTAB.DAT"), kMissingValue, r.status);
  r.stdout_text = testing::internal::GetCapturedStdout();
  r.stderr_text = testing::internal::GetCapturedStderr();
  return r;
}

void ExpectReady(const std::string& file, const char* unit_set = "SI  ") {
  Init r = OpenAndInit(TestFile(file), unit_set);
  // A failed ASSERT leaves this helper, not the test that called it: the test runs on, so failures
  // after this one may only follow from it.
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  ASSERT_EQ(r.stderr_text, "");
}

TEST(ToolkitRoutines, RunInformationAndBlocks) {
  ExpectReady("variants.sum");
  TKINFO(info.release, info.run_name, info.run_date, info.run_text, infi.info_words,
         infi.block_count, infi.more_words);
  // view() gives the whole field with its padding, 20 characters here. Comparing a Text itself
  // with a shorter literal, as for run_text below, passes without the blanks being written out.
  EXPECT_EQ(info.release.view(), "13.2                ");
  EXPECT_EQ(info.run_name.view(), "VARIANTS");
  EXPECT_TRUE(info.run_date.blank());
  EXPECT_EQ(info.run_text, "no date member: the date is blank");
  EXPECT_EQ(infi.block_count, 3);

  std::int64_t count = 0, unused = 9;
  // The lists start longer than the three blocks, and `unused` starts at 9, so the checks below
  // show that TKBIDS shrinks the lists and clears the number.
  std::vector<Text<128>> ids(7);
  std::vector<Text<12>> models(7);
  TKBIDS(count, ids, models, unused);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(ids.size(), 3u);
  ASSERT_EQ(models.size(), 3u);
  EXPECT_EQ(ids[0], "E-1");
  EXPECT_EQ(ids[1], "C-1");
  EXPECT_EQ(ids[2], "MIXER-7");
  EXPECT_EQ(models[0].view(), "HXCHG       ");
  EXPECT_EQ(models[1], "DISTRAVEX");
  EXPECT_EQ(models[2], "MIXER");
  EXPECT_EQ(unused, 0);

  // Trailing blanks in a block id make no difference, but the case of its letters does. MIXER-7 is
  // in the file and E-2 is not, yet both give 0: this routine does not tell a block without curves
  // from an unknown one, while the status of TKLHCR does.
  struct {
    const char* block;
    std::int64_t curves;
  } cases[] = {{"E-1", 1}, {"C-1", 3}, {"MIXER-7", 0}, {"E-1        ", 1},
               {"e-1", 0}, {"E-2", 0}, {"", 0}};
  for (const auto& c : cases) {
    std::int64_t n = -1;
    TKNHCR(c.block, n);
    EXPECT_EQ(n, c.curves) << c.block;
  }
}

TEST(ToolkitRoutines, CurveListsAtBothKindWidths) {
  ExpectReady("variants.sum");
  std::int64_t count = 0, status = -1;
  std::vector<Text<8>> columns;
  std::vector<Text<16>> kinds16;
  std::vector<std::int64_t> ids;
  TKLHCR("C-1", count, columns, kinds16, ids, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0], "COL1");
  EXPECT_EQ(columns[1], "COL1");
  EXPECT_EQ(columns[2], "STRIP1");
  EXPECT_EQ(kinds16[0], "CONDENSER");
  EXPECT_EQ(kinds16[1], "REBOILER");
  // The kind fills all 16 characters, so view() has no padding here. Read at width 8 further down,
  // the same kind becomes "STRIPPER".
  EXPECT_EQ(kinds16[2].view(), "STRIPPERREBOILER");
  // Ids repeat within a block: 1 is both the CONDENSER of COL1 and a curve of STRIP1. A curve is
  // named by column, kind and id together.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 1}));

  std::vector<Text<8>> kinds8;
  // The column and id lists still hold the three entries of the first call. They are cleared
  // before filling, or they would now hold six. CONDENSER has nine letters and loses its last at
  // this width.
  TKLHCR("C-1", count, columns, kinds8, ids, status);
  ASSERT_EQ(kinds8.size(), 3u);
  EXPECT_EQ(kinds8[0].view(), "CONDENSE");
  EXPECT_EQ(kinds8[2].view(), "STRIPPER");

  // A block outside the file: nothing listed, and what the lists held is gone.
  TKLHCR("NO-SUCH", count, columns, kinds8, ids, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(columns.empty() && kinds8.empty() && ids.empty());

  // A block without curves is known: an empty list.
  TKLHCR("MIXER-7", count, columns, kinds16, ids, status);
  // The status is what sets this block apart from the unknown one above, as the count is 0 for
  // both.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
}

TEST(ToolkitRoutines, SelectingACurve) {
  ExpectReady("variants.sum");
  // Rows expecting 0 points stand for curves that are not found. Block, column, kind and id must
  // all match: C-1 has REBOILER 2 in COL1, so REBOILER 1 misses, and so does REBOILER 2 with a
  // blank column. A profile count of 0 alone does not mean an unknown curve, as REBOILER 2 has two
  // points and no profiles.
  struct {
    const char* block;
    const char* column;
    const char* kind;
    std::int64_t id, points, profiles;
  } cases[] = {
      {"E-1", "", "HCURVE", 1, 5, 7},
      {"E-1  ", "        ", "HCURVE          ", 1, 5, 7},
      {"C-1", "COL1", "CONDENSER", 1, 2, 1},
      {"C-1", "COL1", "REBOILER", 2, 2, 0},
      {"C-1", "STRIP1", "STRIPPERREBOILER", 1, 2, 0},
      {"C-1", "STRIP1", "STRIPPER", 1, 0, 0},  // the kind cut to 8 is another kind
      {"C-1", "COL1", "REBOILER", 1, 0, 0},
      {"C-1", "", "REBOILER", 2, 0, 0},
      {"E-1", "", "HCURVE", 2, 0, 0},
      {"X-9", "", "HCURVE", 1, 0, 0},
  };
  for (const auto& c : cases) {
    // TKSHCR must write both counts even when it finds nothing; a -1 left over would fail the rows
    // that expect 0.
    std::int64_t points = -1, profiles = -1;
    TKSHCR(c.block, c.column, c.kind, c.id, points, profiles);
    EXPECT_EQ(points, c.points) << c.block << "/" << c.column << "/" << c.kind << "/" << c.id;
    EXPECT_EQ(profiles, c.profiles) << c.block << "/" << c.column << "/" << c.kind << "/" << c.id;
  }
}

TEST(ToolkitRoutines, CurvePointsFillTheSharedArrays) {
  ExpectReady("variants.sum");
  std::int64_t n = 0, status = -1;
  TKHCUR("E-1", "", "HCURVE", 1, n, prop.PTSTAT, prop.TEMP, prop.PRES, prop.VFRAC, prop.DUTY,
         status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(n, 5);
  const std::int64_t statuses[] = {0, 2, 0, 3, 0};
  const double temps[] = {420, 400, 380, 360, 340};
  const double vfracs[] = {1, 1, 0.5, 0, 0};
  // The fourth duty is missing in the file and comes out as the missing value given to TKINIT,
  // while the temperature of the same point is still delivered: each array has its own gaps.
  const double duties[] = {0, -1.5e5, -3.0e5, kMissingValue, -6.0e5};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(prop.PTSTAT[i], statuses[i]) << i;
    EXPECT_EQ(prop.TEMP[i], temps[i]) << i;
    EXPECT_EQ(prop.PRES[i], 3.0e5) << i;
    EXPECT_EQ(prop.VFRAC[i], vfracs[i]) << i;
    EXPECT_EQ(prop.DUTY[i], duties[i]) << i;
  }

  // Without a status array every point is ordinary.
  std::fill(std::begin(prop.PTSTAT), std::end(prop.PTSTAT), 9);
  TKHCUR("C-1", "STRIP1", "STRIPPERREBOILER", 1, n, prop.PTSTAT, prop.TEMP, prop.PRES, prop.VFRAC,
         prop.DUTY, status);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(prop.PTSTAT[0], 0);
  EXPECT_EQ(prop.PTSTAT[1], 0);
  // The array was filled with 9, which is not a status a file may hold. The two zeros above were
  // therefore written by the call, and this 9 shows that it stopped after the curve's second
  // point.
  EXPECT_EQ(prop.PTSTAT[2], 9);
  EXPECT_EQ(prop.TEMP[1], 396.0);
  EXPECT_EQ(prop.VFRAC[1], 0.4);
}

TEST(ToolkitRoutines, CurvePointsNeverGoPastTheArrays) {
  ExpectReady("variants.sum");
  // A number that binary floating point holds exactly, so an untouched element can be checked with
  // plain equality.
  constexpr double kSentinel = -7.25;
  std::vector<std::int64_t> st(5, 9);
  std::vector<double> t(5, kSentinel), p(5, kSentinel), v(5, kSentinel), d(5, kSentinel);
  std::int64_t n = 0, status = -1;
  // The curve has five points and so do the vectors, but each span covers three elements. A loop
  // bounded by the point count instead of the span would overwrite elements 3 and 4, which are
  // looked at below.
  TKHCUR("E-1", "", "HCURVE", 1, n, std::span(st).first(3), std::span(t).first(3),
         std::span(p).first(3), std::span(v).first(3), std::span(d).first(3), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 5);  // the curve's count, though only three points fit
  EXPECT_EQ(t[2], 380.0);
  EXPECT_EQ(st[1], 2);
  for (int i = 3; i < 5; ++i) {
    EXPECT_EQ(st[i], 9);
    EXPECT_EQ(t[i], kSentinel);
    EXPECT_EQ(p[i], kSentinel);
    EXPECT_EQ(v[i], kSentinel);
    EXPECT_EQ(d[i], kSentinel);
  }

  // An unknown curve leaves the arrays as they are.
  TKHCUR("E-1", "", "HCURVE", 2, n, st, t, p, v, d, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(n, 0);
  // 420 is left from the call before, and the sentinel from before that: a failed call clears
  // nothing in the arrays, so callers must test the status or the point count.
  EXPECT_EQ(t[0], 420.0);
  EXPECT_EQ(t[4], kSentinel);
}

TEST(ToolkitRoutines, ACurveOfMoreThanAThousandPointsIsReadIntoAThousand) {
  ScratchDir dir;
  // Gives 1001 copies of the value: the first without a comma, then 1000 more, each with one in
  // front.
  auto list = [](const char* value) {
    std::string s = value;
    for (int i = 1; i < 1001; ++i) s += std::string(", ") + value;
    return s;
  };
  std::string path = dir.write(
      "long.sum",
      R"({"format": "velmorsim-summary", "version": 1, "blocks": [{"id": "B1", "hcurves": [{"id": 1, "points": {"temperature": [)" +
          list("300") + "], \"pressure\": [" + list("1e5") + "], \"vfrac\": [" + list("0") +
          "], \"duty\": [" + list("null") +
          "]}, \"properties\": [{\"name\": \"MWMX\", \"phase\": \"TOTAL\", \"values\": [" +
          list("18") + "]}]}]}]}");
  Init r = OpenAndInit(path);
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  std::int64_t n = 0, props = 0, status = -1;
  // The written curve names neither a kind nor a column. It is found as HCURVE with a blank
  // column, which are thus the values such a curve gets.
  TKSHCR("B1", "", "HCURVE", 1, n, props);
  EXPECT_EQ(n, 1001);
  // One element more than the curve has points, so a write past either limit, the span's or the
  // curve's, still lands inside the vector where the checks can see it.
  std::vector<std::int64_t> st(1002, 9);
  std::vector<double> t(1002, -1.0), p(1002, -1.0), v(1002, -1.0), d(1002, -1.0);
  // Cuts an array to the room that the program's own records have, kMaxCurvePoints elements.
  auto room = [](auto& a) { return std::span(a).first(kMaxCurvePoints); };
  TKHCUR("B1", "", "HCURVE", 1, n, room(st), room(t), room(p), room(v), room(d), status);
  // The count stays that of the curve although fewer points were delivered. A caller that loops
  // over n has to bound it by its own array size first.
  EXPECT_EQ(n, 1001);
  // Element 999 is the last that fits. The file also has a value for element 1000, so the -1 found
  // there comes from the limit and not from the end of the data.
  EXPECT_EQ(t[999], 300.0);
  EXPECT_EQ(d[999], kMissingValue);
  EXPECT_EQ(t[1000], -1.0);
  EXPECT_EQ(st[1000], 9);
  EXPECT_EQ(d[1000], -1.0);

  std::vector<double> values(1002, -1.0);
  Text<12> unused;
  Text<16> label;
  // n is still 1001 here, more than the span holds, so the smaller of the two must decide how much
  // is written.
  TKHCPR("B1", "", "HCURVE", 1, n, "MWMX", "", "TOTAL", "", "", "", room(values), unused, label,
         status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(values[999], 18.0);
  EXPECT_EQ(values[1000], -1.0);
}

// Values are read from where they stand in the file, whether the file was
// checked in pieces (small blocks), a block at a time (a large block) or whole
// (a member name written with an escape).
TEST(ToolkitRoutines, ValuesAreFoundHoweverTheFileWasRead) {
  ScratchDir dir;
  // Joins value(0) to value(n - 1) with commas. The separator stands before each item but the
  // first, so n = 1 gives no comma.
  auto list = [](std::size_t n, auto value) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += (i ? ", " : "") + value(i);
    return s;
  };
  // Each temperature tells its own index: 300.5 for point 0, 1299.5 for point 999. A read that
  // starts at the wrong place therefore gives a wrong number, not a likely one. Only the last
  // status is 3, which pins down the end of that array too.
  auto curve = [&](std::size_t n) {
    auto temperature = [](std::size_t i) { return std::to_string(300 + i) + ".5"; };
    auto zero = [](std::size_t) { return std::string("0"); };
    auto status = [n](std::size_t i) { return std::string(i + 1 == n ? "3" : "0"); };
    return R"({"id": 1, "points": {"temperature": [)" + list(n, temperature) +
           R"(], "pressure": [)" + list(n, zero) + R"(], "vfrac": [)" + list(n, zero) +
           R"(], "duty": [)" + list(n, zero) + R"(], "status": [)" + list(n, status) +
           R"(]}, "properties": [{"name": "MWMX", "phase": "TOTAL", "values": [)" +
           list(n, temperature) + "]}]}";
  };
  // The three-point block A stands in front, so the arrays of B begin well inside the file and
  // depend on the offsets kept in the index.
  auto file = [&](const char* format_name, std::size_t n) {
    return std::string("{\"") + format_name +
           R"(": "velmorsim-summary", "version": 1, "blocks": [{"id": "A", "hcurves": [)" +
           curve(3) + R"(]}, {"id": "B", "hcurves": [)" + curve(n) + "]}]}";
  };
  // The sizes also take both ways through ReadAhead. With 1200 points the five point arrays fit in
  // its held bytes; with 300000 they span more than kMostHeld, and each array is read from the
  // file by itself. In the last row the file holds the JSON escape for "a", so the member is still
  // "format" once decoded.
  struct {
    const char* what;
    std::string text;
    std::size_t points;
  } cases[] = {
      {"in pieces", file("format", 1200), 1200},
      {"a large block", file("format", 300000), 300000},
      {"whole", file("form\\u0061t", 1200), 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Init r = OpenAndInit(dir.write(std::string(c.what) + ".sum", c.text));
    ASSERT_EQ(r.status, 0) << r.stderr_text;
    std::int64_t n = 0, status = -1;
    TKHCUR("B", "", "HCURVE", 1, n, prop.PTSTAT, prop.TEMP, prop.PRES, prop.VFRAC, prop.DUTY,
           status);
    // The full count is expected, though the shared arrays need not have room for that many
    // points.
    EXPECT_EQ(n, static_cast<std::int64_t>(c.points));
    EXPECT_EQ(prop.TEMP[0], 300.5);
    EXPECT_EQ(prop.TEMP[999], 1299.5);
    std::vector<double> values(c.points, -1.0);
    Text<12> unused;
    Text<16> label;
    TKHCPR("B", "", "HCURVE", 1, n, "MWMX", "", "TOTAL", "", "", "", values, unused, label, status);
    EXPECT_EQ(status, 0);
    // For 1200 points this is 300 + 1199 + 0.5 = 1499.5, the value of the last point.
    EXPECT_EQ(values.back(), 300 + static_cast<double>(c.points) - 1 + 0.5);
    std::vector<std::int64_t> statuses(c.points, 9);
    // Arrays as long as the curve, so that this time the last point is delivered and its status
    // can be checked.
    std::vector<double> t(c.points), p(c.points), v(c.points), d(c.points);
    TKHCUR("B", "", "HCURVE", 1, n, statuses, t, p, v, d, status);
    EXPECT_EQ(statuses.back(), 3);
    // Going back to the first block after the second shows that reads do not depend on the order
    // in which curves are asked for.
    TKHCUR("A", "", "HCURVE", 1, n, prop.PTSTAT, prop.TEMP, prop.PRES, prop.VFRAC, prop.DUTY,
           status);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(prop.TEMP[2], 302.5);
  }
}

// Point 1 of each profile of units.sum converted into each named set; points
// 2 (null) and 3 (stored as 1e35, or 2e35) are missing in every set.
struct ProfileCase {
  const char* set;
  const char* name;
  const char* phase;
  const char* basis;
  // Blank for a property without a unit, whose value is then delivered as stored.
  const char* label;
  double value;
};
// The expected values are written out rather than computed with the toolkit's factors, so a wrong
// factor cannot hide. For example, 2.5 KG/SEC times 3600 is 9000 KG/HR, and 8.9e-4 N-SEC/SQM times
// 1000 is 0.89 CP. The basis picks the unit where it matters: HMX is J/KG by mass and J/KMOL by
// mole.
const ProfileCase kProfiles[] = {
    {"SI  ", "HMX", "TOTAL", "MASS", "J/KG", -1.2e7},
    {"SI  ", "HMX", "TOTAL", "MOLE", "J/KMOL", -2.4e8},
    {"SI  ", "RHOMX", "LIQUID", "MASS", "KG/CUM", 998.0},
    {"SI  ", "RHOMX", "LIQUID", "MOLE", "KMOL/CUM", 55.4},
    {"SI  ", "CPMX", "LIQUID", "MASS", "J/KG-K", 4180.0},
    {"SI  ", "CPMX", "LIQUID", "MOLE", "J/KMOL-K", 75300.0},
    {"SI  ", "MUMX", "LIQUID", "", "N-SEC/SQM", 8.9e-4},
    {"SI  ", "KMX", "LIQUID", "", "WATT/M-K", 0.6},
    {"SI  ", "SIGMAMX", "LIQUID", "", "N/M", 0.072},
    {"SI  ", "PCMX", "TOTAL", "", "N/SQM", 101325.0},
    {"SI  ", "MASSFLMX", "TOTAL", "", "KG/SEC", 2.5},
    {"SI  ", "MASSVFRA", "TOTAL", "", "", 0.25},
    {"SI  ", "MWMX", "TOTAL", "", "", 18.015},
    {"SI  ", "ZETAMX", "TOTAL", "", "", 7.5},
    {"ENG ", "HMX", "TOTAL", "MASS", "BTU/LB", -5159.07136715391},
    {"ENG ", "HMX", "TOTAL", "MOLE", "BTU/LBMOL", -103181.427343078},
    {"ENG ", "RHOMX", "LIQUID", "MASS", "LB/CUFT", 62.3031046549923},
    {"ENG ", "RHOMX", "LIQUID", "MOLE", "LBMOL/CUFT", 3.45850901591841},
    {"ENG ", "CPMX", "LIQUID", "MASS", "BTU/LB-R", 0.998375847902933},
    {"ENG ", "CPMX", "LIQUID", "MOLE", "BTU/LBMOL-R", 17.9850960160504},
    {"ENG ", "MUMX", "LIQUID", "", "CP", 0.89},
    {"ENG ", "KMX", "LIQUID", "", "BTU/HR-FT-R", 0.346673589925799},
    {"ENG ", "SIGMAMX", "LIQUID", "", "DYNE/CM", 72.0},
    {"ENG ", "PCMX", "TOTAL", "", "PSI", 14.6959487755135},
    {"ENG ", "MASSFLMX", "TOTAL", "", "LB/HR", 19841.603596639},
    {"ENG ", "MASSVFRA", "TOTAL", "", "", 0.25},
    {"ENG ", "ZETAMX", "TOTAL", "", "", 7.5},
    {"MET ", "HMX", "TOTAL", "MASS", "CAL/GM", -2866.15075952995},
    {"MET ", "HMX", "TOTAL", "MOLE", "CAL/MOL", -57323.015190599},
    {"MET ", "RHOMX", "LIQUID", "MASS", "GM/CC", 0.998},
    {"MET ", "RHOMX", "LIQUID", "MOLE", "MOL/CC", 0.0554},
    {"MET ", "CPMX", "LIQUID", "MASS", "CAL/GM-K", 0.998375847902933},
    {"MET ", "CPMX", "LIQUID", "MOLE", "CAL/MOL-K", 17.9850960160504},
    {"MET ", "MUMX", "LIQUID", "", "CP", 0.89},
    {"MET ", "KMX", "LIQUID", "", "KCAL/HR-M-K", 0.515907136715391},
    {"MET ", "SIGMAMX", "LIQUID", "", "DYNE/CM", 72.0},
    {"MET ", "PCMX", "TOTAL", "", "ATM", 1.0},
    {"MET ", "MASSFLMX", "TOTAL", "", "KG/HR", 9000.0},
    {"MET ", "MWMX", "TOTAL", "", "", 18.015},
};

TEST(ToolkitRoutines, ProfilesComeInTheUnitSetOfInitialisation) {
  for (const ProfileCase& c : kProfiles) {
    SCOPED_TRACE(std::string(c.set) + c.name + " " + c.phase + " " + c.basis);
    // The same file is opened for each row. While it stays unchanged TKINIT keeps its index and
    // only starts the unit set anew, so the rows differ in units alone.
    ExpectReady("units.sum", c.set);
    double values[4] = {0, 0, 0, -3.5};
    Text<12> unused = "X";
    Text<16> label = "JUNK";
    std::int64_t status = -1;
    TKHCPR("H-1", "", "HCURVE", 1, 3, c.name, "", c.phase, "", "", c.basis, values, unused, label,
           status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(label, c.label);
    // The tolerance is relative, since the values run from 8.9e-4 to 2.4e8 in size: -1.2e7 may be
    // off by 1.2e-5.
    EXPECT_NEAR(values[0], c.value, std::fabs(c.value) * 1e-12);
    // Null and stored numbers above 1e30 end up the same. The test is made on the stored number
    // before any conversion, so a unit factor can neither bring a missing value below the limit
    // nor change what is delivered for it.
    EXPECT_EQ(values[1], kMissingValue);
    EXPECT_EQ(values[2], kMissingValue);
    EXPECT_EQ(values[3], -3.5);  // the fourth element lies beyond the curve's points
  }
}

TEST(ToolkitRoutines, CurvePointsComeInTheUnitSetButMissingPointsStayMissing) {
  // Temperature needs an offset as well as a factor: 373.15 K is 100 degrees above 273.15, and 100
  // * 1.8 + 32 = 212. The MET set keeps kelvins, so its temperature equals that of SI.
  struct {
    const char* set;
    double temp, pres, duty;
  } cases[] = {
      {"SI  ", 373.15, 101325.0, 1000.0},
      {"ENG ", 212.0, 14.6959487755135, 3412.14163312794},
      {"MET ", 373.15, 1.0, 238.845896627496},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ExpectReady("units.sum", c.set);
    std::int64_t n = 0, status = -1;
    TKHCUR("H-1", "", "HCURVE", 1, n, prop.PTSTAT, prop.TEMP, prop.PRES, prop.VFRAC, prop.DUTY,
           status);
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(prop.TEMP[0], c.temp, c.temp * 1e-12);
    EXPECT_NEAR(prop.PRES[0], c.pres, c.pres * 1e-12);
    EXPECT_NEAR(prop.DUTY[0], c.duty, c.duty * 1e-12);
    // A vapour fraction has no unit and skips conversion, so it is compared exactly in every set.
    EXPECT_EQ(prop.VFRAC[0], 0.25);
    for (int i = 1; i < 3; ++i) {
      EXPECT_EQ(prop.TEMP[i], kMissingValue) << i;
      EXPECT_EQ(prop.PRES[i], kMissingValue) << i;
      EXPECT_EQ(prop.VFRAC[i], kMissingValue) << i;
      EXPECT_EQ(prop.DUTY[i], kMissingValue) << i;
    }
    // The status arrives although the point's values are missing; it is read as an integer array
    // and has no part in the unit conversion.
    EXPECT_EQ(prop.PTSTAT[2], 3);
  }
}

TEST(ToolkitRoutines, FindingProfiles) {
  ExpectReady("variants.sum");
  // `first` and `third` are the expected elements 0 and 2. In rows with status 1 they are not
  // looked at, since the loop checks there that the array was left alone.
  struct {
    const char* name;
    const char* phase;
    const char* basis;
    std::int64_t status;
    double first, third;
  } cases[] = {
      {"RHOMX", "LIQUID", "MASS", 0, kMissingValue, 780.0},
      {"RHOMX", "LIQUID", "MOLE", 0, kMissingValue, 9.1},
      {"RHOMX       ", "LIQUID  ", "MOLE", 0, kMissingValue, 9.1},
      {"RHOMX", "LIQUID", "", 1, 0, 0},  // the basis counts for density
      {"RHOMX", "VAPOR", "MASS", 1, 0, 0},
      {"rhomx", "LIQUID", "MASS", 1, 0, 0},
      {"MASSFLMX", "TOTAL", "", 0, 2.5, 2.5},
      {"MASSFLMX", "TOTAL", "MASS", 0, 2.5, 2.5},  // and does not for a flow
      {"MASSVFRA", "TOTAL", "MOLE", 0, 1.0, 0.5},
      {"KMX", "LIQUID", "", 0, kMissingValue, kMissingValue},  // found, missing everywhere
      {"KMX", "LIQUID1", "", 0, kMissingValue, 0.11},
      {"KMX", "LIQUID2", "", 0, kMissingValue, 0.55},
      {"KMX", "VAPOR", "", 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.phase + "/" + c.basis);
    double values[5] = {-1, -1, -1, -1, -1};
    Text<12> unused;
    Text<16> label = "JUNK";
    std::int64_t status = -1;
    // The qualifiers are filled in on purpose: a match must rest on name, phase and basis alone.
    TKHCPR("E-1", "", "HCURVE", 1, 5, c.name, "Q1", c.phase, "Q2", "Q3", c.basis, values, unused,
           label, status);
    ASSERT_EQ(status, c.status);
    if (status != 0) {
      EXPECT_TRUE(label.blank());
      EXPECT_EQ(values[0], -1.0);  // left as it was
      continue;
    }
    EXPECT_EQ(values[0], c.first);
    EXPECT_EQ(values[2], c.third);
  }

  // An unknown curve: status 2, the label blank, the values as they were.
  double values[5] = {-1, -1, -1, -1, -1};
  Text<12> unused;
  Text<16> label = "JUNK";
  std::int64_t status = -1;
  // CONDENSER is a kind of block C-1, not of E-1. The curve is looked up before the profile, so
  // the status is 2, not the 1 of a missing profile, although E-1 does have this density under
  // HCURVE.
  TKHCPR("E-1", "", "CONDENSER", 1, 5, "RHOMX", "", "LIQUID", "", "", "MASS", values, unused, label,
         status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(label.blank());
  EXPECT_EQ(values[0], -1.0);

  // The point count and the array's size both bound what is written.
  TKHCPR("E-1", "", "HCURVE", 1, 4, "RHOMX", "", "LIQUID", "", "", "MASS", values, unused, label,
         status);
  EXPECT_EQ(status, 0);
  // The least of the asked count 4, the curve's 5 points and the array's 5 elements decides:
  // element 3 is the last written.
  EXPECT_EQ(values[3], 800.0);
  EXPECT_EQ(values[4], -1.0);
  double two[3] = {-1, -1, -1};
  // Now the span is the smallest of the three limits, so two elements are written although five
  // points are asked for.
  TKHCPR("E-1", "", "HCURVE", 1, 5, "RHOMX", "", "LIQUID", "", "", "MASS", std::span(two).first(2),
         unused, label, status);
  EXPECT_EQ(two[1], kMissingValue);
  EXPECT_EQ(two[2], -1.0);
  // A count of 0 still finds the profile: status and label are given and no value is written. The
  // label can thus be had without reading any points.
  TKHCPR("E-1", "", "HCURVE", 1, 0, "RHOMX", "", "LIQUID", "", "", "MASS", two, unused, label,
         status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(label, "KG/CUM");
  EXPECT_EQ(two[2], -1.0);
}

std::vector<Text<16>> Labels(std::vector<Text<12>> names) {
  // Filled with junk first, so a blank label for an unknown name must have been written by TKLABL.
  std::vector<Text<16>> labels(names.size(), Text<16>("JUNK"));
  TKLABL(static_cast<std::int64_t>(names.size()), names, labels);
  return labels;
}

// Reads a three-point profile of H-1, so units.sum must be the file in use. The values start at 0,
// which is what comes back when the profile is not found; the failed status is recorded under its
// name.
double Point1(const char* name, const char* phase, const char* basis, Text<16>& label) {
  double values[3] = {};
  Text<12> unused;
  std::int64_t status = -1;
  TKHCPR("H-1", "", "HCURVE", 1, 3, name, "", phase, "", "", basis, values, unused, label, status);
  EXPECT_EQ(status, 0) << name;
  return values[0];
}

// Reads the whole curve into prop and returns one number of it. Tests look at prop.PRES or
// prop.TEMP[1] afterwards and see this read, so such checks must follow the call directly. It
// serves for any file with an HCURVE 1 in block H-1.
double Temperature1() {
  std::int64_t n = 0, status = -1;
  TKHCUR("H-1", "", "HCURVE", 1, n, prop.PTSTAT, prop.TEMP, prop.PRES, prop.VFRAC, prop.DUTY,
         status);
  return prop.TEMP[0];
}

TEST(ToolkitRoutines, UnitOverridesApplyUntilTheirReset) {
  ExpectReady("units.sum");
  // The interface table of a card file in SI.
  std::vector<Text<12>> names = {"TEMPERATURE",  "PRESSURE",     "MASS-HEAT-CA", "VISCOSITY",
                                 "MASS-ENTHALP", "SURFACE-TENS", "MASS-FLOW"};
  // Entry i is the unit for names[i]. Quantity names fit a field of 12 characters, which
  // SURFACE-TENS fills completely.
  std::vector<Text<16>> labels = {"C", "BAR", "KJ/KG-K", "CP", "KJ/KG", "DYNE/CM", "KG/HR"};
  std::int64_t status = -1;
  TKUNIT("SI  ", 7, names, labels, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(Temperature1(), 100.0, 1e-12);
  EXPECT_NEAR(prop.PRES[0], 1.01325, 1e-14);
  // The second point stays at the missing value: an override's offset is not applied to it either.
  EXPECT_EQ(prop.TEMP[1], kMissingValue);
  Text<16> label;
  EXPECT_NEAR(Point1("CPMX", "LIQUID", "MASS", label), 4.18, 1e-12);
  EXPECT_EQ(label, "KJ/KG-K");
  EXPECT_NEAR(Point1("MUMX", "LIQUID", "", label), 0.89, 1e-14);
  EXPECT_EQ(label, "CP");
  EXPECT_NEAR(Point1("SIGMAMX", "LIQUID", "", label), 72.0, 1e-12);
  EXPECT_NEAR(Point1("MASSFLMX", "TOTAL", "", label), 9000.0, 1e-9);
  EXPECT_EQ(label, "KG/HR");
  EXPECT_NEAR(Point1("PCMX", "TOTAL", "", label), 1.01325, 1e-14);  // a pressure too
  EXPECT_EQ(label, "BAR");
  EXPECT_NEAR(Point1("RHOMX", "LIQUID", "MOLE", label), 55.4, 1e-12);  // not listed
  EXPECT_EQ(label, "KMOL/CUM");
  std::vector<Text<16>> shown =
      Labels({"TEMPERATURE", "PRESSURE", "MASS-FLOW", "ENTHALPY-FLO", "NO-SUCH"});
  // The label field is 16 characters wide, and view() shows its padding.
  EXPECT_EQ(shown[0].view(), "C               ");
  EXPECT_EQ(shown[1], "BAR");
  EXPECT_EQ(shown[2], "KG/HR");
  // Not among the seven overrides, so the label is that of the SI set itself.
  EXPECT_EQ(shown[3], "WATT");
  EXPECT_TRUE(shown[4].blank());

  // Count 0: the plain set again.
  TKUNIT("SI  ", 0, names, labels, status);
  // The same names and labels were passed again with count 0. The count alone decides how many
  // entries apply, so none of them did.
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(Temperature1(), 373.15, 1e-12);
  EXPECT_EQ(Labels({"TEMPERATURE"})[0], "K");

  // Another set with one override: the rest of that set.
  std::vector<Text<12>> flow = {"MASS-FLOW"};
  std::vector<Text<16>> mlb = {"MLB/HR"};
  // The set is chosen anew by this call: only MASS-FLOW is overridden, and 19841.6 LB/HR becomes
  // 19.8416 MLB/HR. Earlier overrides are gone, as the 212 below shows; a CELSIUS-style leftover
  // would give 100.
  TKUNIT("ENG ", 1, flow, mlb, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(Point1("MASSFLMX", "TOTAL", "", label), 19.841603596639, 1e-12);
  EXPECT_EQ(label, "MLB/HR");
  EXPECT_NEAR(Temperature1(), 212.0, 1e-12);

  // Unknown entries fail the call; the known ones still apply.
  std::vector<Text<12>> mixed = {"TEMPERATURE", "PRESSURE"};
  std::vector<Text<16>> mixed_labels = {"C", "FURLONG"};
  TKUNIT("MET ", 2, mixed, mixed_labels, status);
  EXPECT_EQ(status, 1);
  // Status 1 does not undo the call: the temperature override was taken, while the pressure with
  // the unknown label falls back to the set's unit.
  EXPECT_NEAR(Temperature1(), 100.0, 1e-12);
  EXPECT_NEAR(prop.PRES[0], 1.0, 1e-14);  // the set's own unit, ATM
  TKUNIT("XYZ ", 0, {}, {}, status);
  EXPECT_EQ(status, 1);

  // A new initialisation starts from its plain set.
  ExpectReady("units.sum", "ENG ");
  // The file itself is unchanged and need not be read again, but TKINIT resets the units either
  // way, so the C override from before does not carry over.
  EXPECT_NEAR(Temperature1(), 212.0, 1e-12);
  EXPECT_NEAR(prop.PRES[0], 14.6959487755135, 1e-12);
}

TEST(ToolkitRoutines, BrokenFilesFailInitialisationWithOneLineOnStandardError) {
  // The last member follows the path in the message and begins with line and column. Status 2 is
  // for text that is not JSON, 3 for JSON that breaks a rule of the format. In truncated.sum the
  // position 1:58 is where the text ends, and the message itself names column 57 as the place
  // where the array opened.
  struct {
    const char* file;
    std::int64_t status;
    const char* where_and_what;
  } cases[] = {
      {"invalid/not-json.sum", 2, ":1:1: not JSON: expected a value, found \"this\""},
      {"invalid/truncated.sum", 2,
       ":1:58: not JSON: the file ends inside the array that opens at line 1, column 57"},
      {"invalid/string-value.sum", 3,
       ":3:38: value 2 of \"temperature\" is a string; values are numbers or null"},
      {"invalid/unequal-arrays.sum", 3, ":3:58: \"temperature\" has 2 values, \"pressure\" has 1"},
      {"invalid/duplicate-block.sum", 3, ":2:49: block id \"B1\" is used by an earlier block"},
      {"invalid/duplicate-curve.sum", 3, ":4:4: curve HCURVE 1 appears twice in block \"B1\""},
      {"invalid/text-too-long.sum", 3,
       ":2:35: \"model\" is longer than 12 characters: \"A-MODEL-NAME-TOO-LONG\""},
      {"invalid/bad-status.sum", 3, ":3:29: status 4 is not 0, 1, 2 or 3"},
      {"invalid/wrong-version.sum", 3, ":1:44: \"version\" must be 1, not 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = TestFile(c.file);
    Init r = OpenAndInit(path);
    EXPECT_EQ(r.status, c.status);
    // Compared as a whole, so a second line or a missing line end would fail as well.
    EXPECT_EQ(r.stderr_text, "curvex: " + path + c.where_and_what + "\n");
    EXPECT_EQ(r.stdout_text, "");
    // Nothing of the file is offered after a failure.
    std::int64_t blocks[6], count = -1, more[3];
    Text<20> release;
    Text<8> name;
    Text<80> date, text;
    TKINFO(release, name, date, text, blocks, count, more);
    // A failed TKINIT drops the index, so TKINFO writes 0 over the -1.
    EXPECT_EQ(count, 0);
  }
}

TEST(ToolkitRoutines, InitialisationNeedsAnOpenChannelAndAKnownUnitSet) {
  // An earlier test may have left the channel open, and what is checked here is TKINIT without
  // one.
  TKCLOS(kSummaryChannel);
  testing::internal::CaptureStderr();
  std::int64_t status = -1;
  TKINIT("SI  ", 1, kSummaryChannel, 3, "", 4, "", kMissingValue, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "curvex: no summary file is open on channel 2\n");

  Init r = OpenAndInit(TestFile("minimal.sum"), "CGS ");
  // The unit set is looked up before the channel and the file, so the status is 4 although a file
  // is open. The message quotes the name without its trailing blank.
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.stderr_text, "curvex: unknown unit set \"CGS\" (SI, ENG or MET)\n");
}

TEST(ToolkitRoutines, OpeningFilesOnChannels) {
  ScratchDir dir;
  std::string full = "unchanged";
  // A failed open must leave full_path as it was, which the text "unchanged" makes visible.
  // Channel 5 keeps these opens apart from the summary channel.
  EXPECT_EQ(TKOPEN(5, (dir.path() / "absent.sum").string(), full), ENOENT);
  EXPECT_EQ(full, "unchanged");
  EXPECT_EQ(TKOPEN(5, dir.path().string(), full), EISDIR);
  // The part before a NUL byte names another file, which is not opened.
  dir.write("case1", "not the summary file");
  // The NUL is added as a std::string of one character, because a literal appended as a C string
  // would end before it. "case1" exists, so a name cut at the NUL would open without an error.
  EXPECT_EQ(TKOPEN(5, (dir.path() / "case1").string() + std::string(1, '\0') + ".sum", full),
            EINVAL);
  EXPECT_EQ(full, "unchanged");

  std::string real = dir.write("case1.sum", "{}");
  fs::create_symlink(real, dir.path() / "link.sum");
  ASSERT_EQ(TKOPEN(5, (dir.path() / "link.sum").string(), full), 0);
  // The link is resolved to the file it points to. TKINIT compares this full path, along with the
  // file's identity, to decide whether its index still holds.
  EXPECT_EQ(full, fs::canonical(real).string());
  TKCLOS(5);
  TKCLOS(5);  // closing a closed channel does nothing
}

TEST(ToolkitRoutines, AnUnchangedFileIsNotReadAgain) {
  ScratchDir dir;
  auto file = [](const char* temperature) {
    return std::string(
               R"({"format": "velmorsim-summary", "version": 1, "blocks": [{"id": "H-1", "hcurves": [{"id": 1, "points": {"temperature": [)") +
           temperature + R"(], "pressure": [1e5], "vfrac": [0], "duty": [0]}}]}]})";
  };
  std::string path = dir.write("run.sum", file("300"));
  // The counter runs for the whole process and other tests add to it, so only differences from
  // this start are compared.
  std::uint64_t reads = toolkit::SummaryFileReads();
  ASSERT_EQ(OpenAndInit(path).status, 0);
  EXPECT_EQ(toolkit::SummaryFileReads(), reads + 1);
  std::int64_t status = -1;
  // No TKOPEN comes before this call: the channel is still open on the same file. Only the unit
  // set differs, which does not require the values to be read again.
  TKINIT("MET ", 1, kSummaryChannel, 3, "", 4, "", kMissingValue,
         status);  // a second interface file
  EXPECT_EQ(status, 0);
  EXPECT_EQ(toolkit::SummaryFileReads(), reads + 1);
  // MET gives temperatures in kelvins, so the stored number is expected as it is.
  EXPECT_EQ(Temperature1(), 300.0);

  // Written over while it is held open: read again, with the new values.
  dir.write("run.sum", file("301.5"));
  TKINIT("SI  ", 1, kSummaryChannel, 3, "", 4, "", kMissingValue, status);
  EXPECT_EQ(status, 0);
  // TKINIT compares the file's identity now with the one kept from its last check; the rewrite
  // made them differ, so one more read is counted.
  EXPECT_EQ(toolkit::SummaryFileReads(), reads + 2);
  EXPECT_EQ(Temperature1(), 301.5);

  dir.write("run.sum", "{\"format\": \"velmorsim-summary\"}");
  testing::internal::CaptureStderr();
  TKINIT("SI  ", 1, kSummaryChannel, 3, "", 4, "", kMissingValue, status);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 3);
  // The text is valid JSON, hence status 3 and not 2. A member that is absent has no place of its
  // own, so the line names the start of the object.
  EXPECT_EQ(err, "curvex: " + path + ":1:1: the file needs \"version\": 1\n");
}

// A file of one curve of two points with one profile; `t` is its first
// temperature, written with as many characters whatever its value.
std::string OneCurveFile(const char* t) {
  return std::string(
             R"({"format": "velmorsim-summary", "version": 1, "blocks": [{"id": "H-1", "hcurves": [{"id": 1, "points": {"temperature": [)") +
         t +
         R"(, 280], "pressure": [1e5, 1e5], "vfrac": [1, 0], "duty": [0, -5]}, "properties": [{"name": "MWMX", "phase": "TOTAL", "values": [18, 19]}]}]}]})";
}

// The -1 values are replaced by the two reads; one that remains means that a routine did not write
// its result.
struct Reads {
  std::int64_t curve_status = -1, points = -1, profile_status = -1;
  std::string stderr_text;
};

// TKHCUR and TKHCPR of the file's curve, into arrays set to a sentinel.
Reads ReadTheCurve(std::vector<double>& temps, std::vector<double>& values) {
  Reads r;
  std::vector<std::int64_t> st(2, 9);
  std::vector<double> p(2), f(2), d(2);
  // Set anew on each call, so values delivered by an earlier read cannot be taken for new ones,
  // and an untouched array can be told from a filled one.
  temps.assign(2, -7.25);
  values.assign(2, -7.25);
  Text<12> unused;
  Text<16> label;
  testing::internal::CaptureStderr();
  // Both routines run within one capture. When the file has changed, the first reports it and the
  // second must keep quiet, so the text holds a single line for the two.
  TKHCUR("H-1", "", "HCURVE", 1, r.points, st, temps, p, f, d, r.curve_status);
  TKHCPR("H-1", "", "HCURVE", 1, 2, "MWMX", "", "TOTAL", "", "", "", values, unused, label,
         r.profile_status);
  r.stderr_text = testing::internal::GetCapturedStderr();
  return r;
}

TEST(ToolkitRoutines, NothingIsDeliveredFromAFileChangedSinceItWasChecked) {
  struct Case {
    const char* what;
    std::string after;  // what the file holds when the curve is asked for
  };
  // The first case keeps the length, since "301" is as long as "300": the change has to be noticed
  // without a difference in size. The other two leave less than the index expects to find.
  const Case cases[] = {
      {"rewritten with other values of the same size", OneCurveFile("301")},
      {"cut short", OneCurveFile("300").substr(0, 120)},
      {"emptied", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.write("run.sum", OneCurveFile("300"));
    ASSERT_EQ(OpenAndInit(path).status, 0);
    std::vector<double> temps, values;
    // Shows that the curve can be read before the change, so the failures further down come from
    // the change alone.
    Reads before = ReadTheCurve(temps, values);
    ASSERT_EQ(before.curve_status, 0);
    EXPECT_EQ(temps[0], 300.0);
    EXPECT_EQ(values[1], 19.0);

    // The channel stays open and TKINIT is not called in between, so the index still describes the
    // old bytes.
    dir.write("run.sum", c.after);
    Reads after = ReadTheCurve(temps, values);
    // A changed file gives the statuses of an unknown curve, 1 here and 2 for the profile. Callers
    // need no case of their own for it; the line on standard error tells the difference.
    EXPECT_EQ(after.curve_status, 1);
    EXPECT_EQ(after.points, 0);
    EXPECT_EQ(after.profile_status, 2);
    EXPECT_EQ(temps, std::vector<double>(2, -7.25));
    EXPECT_EQ(values, std::vector<double>(2, -7.25));
    // One line, however often the file is asked for after.
    EXPECT_EQ(after.stderr_text,
              "curvex: " + path + ": the summary file changed while CURVEX was running\n");
    // The toolkit remembers the change until the next TKINIT, so this read is refused without a
    // second message.
    EXPECT_EQ(ReadTheCurve(temps, values).stderr_text, "");
    EXPECT_EQ(temps, std::vector<double>(2, -7.25));

    // The next interface file checks the file as it now is.
    const bool valid = c.after.size() == OneCurveFile("300").size();
    std::int64_t status = -1;
    testing::internal::CaptureStderr();
    // Works on the channel as it stands. The remembered change makes TKINIT drop the old index and
    // check the file from its start.
    TKINIT("SI  ", 1, kSummaryChannel, 3, "", 4, "", kMissingValue, status);
    testing::internal::GetCapturedStderr();
    // Only the rewritten file kept its length, and it is valid. The cut and the empty text are not
    // complete JSON, which gives 2.
    EXPECT_EQ(status, valid ? 0 : 2);
    if (valid) {
      EXPECT_EQ(ReadTheCurve(temps, values).curve_status, 0);
      EXPECT_EQ(temps[0], 301.0);
    }
    // The channel is closed before the scratch directory of this round is removed at the end of
    // the loop body.
    TKCLOS(kSummaryChannel);
  }
}

TEST(ToolkitRoutines, DevicesAndPipesCannotBeRead) {
  ScratchDir dir;
  const std::string fifo = (dir.path() / "pipe.sum").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The device yields bytes without end, and a plain open of a pipe for reading would wait for a
  // writer. OpenAndInit expects TKOPEN to succeed on both, so it is TKINIT that turns them away,
  // by their kind and before any byte is read.
  for (const std::string& name : {std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(name);
    Init r = OpenAndInit(name);  // opening a pipe no one writes does not wait
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.stderr_text, "curvex: " + name + ": cannot be read: not a regular file\n");
    EXPECT_EQ(r.stdout_text, "");
    TKCLOS(kSummaryChannel);
  }
}

TEST(ToolkitRoutines, UpperCasing) {
  // Nine ASCII characters and the two bytes of "é" make 11, so one blank of padding follows. Those
  // two bytes are not ASCII letters and must come through unchanged.
  Text<12> t = "abc-1 xyZ\xC3\xA9";
  TKUPPR(t);
  EXPECT_EQ(t.view(), "ABC-1 XYZ\xC3\xA9 ");
  char raw[] = {'q', 'e', 'l', 's'};
  // The span covers three of the four characters, so the last one stays in lower case.
  TKUPPR(std::span<char>(raw, 3));
  EXPECT_EQ(std::string(raw, 4), "QELs");
}

}  // namespace
}  // namespace curvex

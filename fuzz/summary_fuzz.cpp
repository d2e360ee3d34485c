// Fuzz target: the summary file reader. The input is the whole summary file.
// It is opened on the summary channel as the driver opens it, TKINIT reads it,
// and when TKINIT accepts it every routine after it is called the way the
// dialogue and the writers call them: every block, every curve at both kind
// widths, points into arrays of exactly the size given (so a write past them
// is a sanitizer report), every property of the table in every phase and basis,
// and all three unit sets with the overrides of the interface unit tables and
// some the toolkit does not know.
//
// Beyond crashes the target checks what the callers rely on: the block count
// of TKINFO and TKBIDS agree, TKLHCR lists as many curves as TKNHCR counts,
// every listed curve can be made current, the values a routine does not fill
// are left as they were, and the checker that lists every problem of a file
// (curvex-check) gives the same verdict as TKINIT, and the same problems when
// the file is cut into tiny pieces checked on several threads.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/summary_check.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_reader.h"
#include "toolkit/toolkit.h"

namespace {

using namespace curvex;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "summary_fuzz: %s\n", what.c_str());
  std::abort();
}

void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

std::string scratch_file;

constexpr double kUntouched = -7.25e7;  // a value no routine writes by itself

const char* const kProperties[] = {"HMX",  "RHOMX",    "CPMX",     "MUMX", "KMX",    "SIGMAMX",
                                   "PCMX", "MASSFLMX", "MASSVFRA", "MWMX", "NOSUCH", ""};
const char* const kPhases[] = {"TOTAL", "VAPOR", "LIQUID", "LIQUID1", "LIQUID2", "SOLID", ""};
const char* const kBases[] = {"MASS", "MOLE", "", "VOL"};

struct UnitTable {
  const char* set;
  std::vector<std::pair<const char*, const char*>> entries;
};

const UnitTable kUnitTables[] = {
    {"SI  ", {}},
    {"ENG ", {}},
    {"MET ", {}},
    {"SI  ",
     {{"TEMPERATURE", "C"},
      {"PRESSURE", "BAR"},
      {"MASS-HEAT-CA", "KJ/KG-K"},
      {"VISCOSITY", "CP"},
      {"MASS-ENTHALP", "KJ/KG"},
      {"SURFACE-TENS", "DYNE/CM"},
      {"MASS-FLOW", "KG/HR"}}},
    {"MET ",
     {{"MASS-FLOW", "TONNE/HR"},
      {"TEMPERATURE", "C"},
      {"PRESSURE", "KG/SQCM"},
      {"MASS-DENSITY", "KG/CUM"}}},
    {"ENG ", {{"MASS-FLOW", "MLB/HR"}, {"SURFACE-TENS", "LBF/FT"}}},
    {"XYZ ", {{"NO-QUANTITY", "K"}, {"TEMPERATURE", "NO-UNIT"}}},
};

void apply(const UnitTable& t) {
  std::vector<Text<12>> names;
  std::vector<Text<16>> labels;
  for (const auto& [name, label] : t.entries) {
    names.emplace_back(name);
    labels.emplace_back(label);
  }
  std::int64_t status = -9;
  TKUNIT(Text<4>(t.set), static_cast<std::int64_t>(names.size()), names, labels, status);
  check(status == 0 || status == 1, "TKUNIT status " + std::to_string(status));
  std::vector<Text<16>> got(names.size() + 1);
  names.emplace_back("NO-QUANTITY");
  TKLABL(static_cast<std::int64_t>(names.size()), names, got);
  check(got.back().blank(), "TKLABL gives a label for an unknown quantity");
}

// Every property in every phase and basis in the first unit set; a few in the others.
void walk_curve(const Text<128>& block, const Text<8>& column, const Text<16>& kind,
                std::int64_t id, bool every_property) {
  std::int64_t n = -1, indicator = -1;
  TKSHCR(block, column, kind, id, n, indicator);
  check(n >= 1, "a listed curve cannot be made current (" + std::string(block.cut()) + " " +
                    std::string(kind.cut()) + " " + std::to_string(id) + ")");
  check(indicator >= 0, "a negative property indicator");

  // Points into arrays of the dialogue's capacity, and into smaller ones.
  for (std::size_t capacity : {std::size_t{1000}, std::size_t{3}, std::size_t{1}}) {
    std::vector<std::int64_t> stat(capacity, -5);
    std::vector<double> t(capacity, kUntouched), p(capacity, kUntouched), v(capacity, kUntouched),
        d(capacity, kUntouched);
    std::int64_t count = -1, status = -9;
    TKHCUR(block, column, kind, id, count, stat, t, p, v, d, status);
    check(status == 0, "TKHCUR refuses a curve TKSHCR knows");
    check(count == n, "TKHCUR and TKSHCR disagree on the point count");
    for (std::size_t i = 0; i < capacity; ++i) {
      bool filled = static_cast<std::int64_t>(i) < n;
      if (filled)
        check(stat[i] >= 0 && stat[i] <= 3, "a point status outside 0 to 3");
      else
        check(t[i] == kUntouched && stat[i] == -5, "TKHCUR writes beyond the curve's points");
    }
  }

  for (const char* name : kProperties)
    for (const char* phase : kPhases)
      for (const char* basis : kBases) {
        if (!every_property && (phase != kPhases[2] || basis != kBases[0])) continue;
        std::vector<double> values(static_cast<std::size_t>(n < 1000 ? n : 1000), kUntouched);
        Text<12> unused;
        Text<16> label("STALE");
        std::int64_t status = -9;
        TKHCPR(block, column, kind, id, n, Text<12>(name), Text<8>(), Text<8>(phase), Text<8>(),
               Text<4>(), Text<4>(basis), values, unused, label, status);
        check(status == 0 || status == 1, "TKHCPR status " + std::to_string(status));
        if (status != 0) {
          check(label.blank(), "TKHCPR leaves a label after a failed request");
          for (double x : values) check(x == kUntouched, "TKHCPR writes values it did not find");
        }
      }
  // A point count beyond the curve's, with an array of that size.
  std::vector<double> wide(static_cast<std::size_t>(n + 5), kUntouched);
  Text<12> unused;
  Text<16> label;
  std::int64_t status = -9;
  TKHCPR(block, column, kind, id, n + 5, Text<12>("HMX"), Text<8>(), Text<8>("TOTAL"), Text<8>(),
         Text<4>(), Text<4>("MASS"), wide, unused, label, status);
}

void walk() {
  Text<20> release;
  Text<8> run_name;
  Text<80> date, text;
  std::int64_t six[6], count = -1, three[3];
  TKINFO(release, run_name, date, text, six, count, three);
  check(count >= 0, "TKINFO: negative block count");

  std::int64_t listed = -1, unused = 0;
  std::vector<Text<128>> ids;
  std::vector<Text<12>> models;
  TKBIDS(listed, ids, models, unused);
  check(listed == count, "TKINFO and TKBIDS disagree on the block count");
  check(ids.size() == static_cast<std::size_t>(listed) && models.size() == ids.size(),
        "TKBIDS: lists of another size than the count");

  for (const UnitTable& table : kUnitTables) {
    apply(table);
    for (const Text<128>& block : ids) {
      std::int64_t n = -1;
      TKNHCR(block, n);
      check(n >= 0, "TKNHCR: negative count");
      std::int64_t n8 = -1, n16 = -1, s8 = -9, s16 = -9;
      std::vector<Text<8>> columns8, kinds8, columns16;
      std::vector<Text<16>> kinds16;
      std::vector<std::int64_t> ids8, ids16;
      TKLHCR(block, n8, columns8, kinds8, ids8, s8);
      TKLHCR(block, n16, columns16, kinds16, ids16, s16);
      check(s8 == 0 && s16 == 0, "TKLHCR refuses a block TKBIDS lists");
      check(n8 == n && n16 == n, "TKLHCR lists another number of curves than TKNHCR counts");
      check(kinds16.size() == static_cast<std::size_t>(n) && ids16.size() == kinds16.size(),
            "TKLHCR: lists of another size than the count");
      for (std::size_t i = 0; i < kinds16.size(); ++i) {
        check(Text<8>(kinds16[i]) == kinds8[i], "the 8-character kind is not the 16 cut");
        walk_curve(block, columns16[i], kinds16[i], ids16[i], &table == &kUnitTables[0]);
      }
    }
    if (&table != &kUnitTables[0] && ids.size() > 3) break;  // one set is enough for a big run
  }

  // Names the file does not hold.
  std::int64_t n = -1, indicator = -1, status = -9;
  TKNHCR(Text<128>("NO SUCH BLOCK"), n);
  check(n == 0, "TKNHCR counts curves of an unknown block");
  TKSHCR(Text<128>("NO SUCH BLOCK"), Text<8>(), Text<16>("HCURVE"), 1, n, indicator);
  check(n == 0 && indicator == 0, "TKSHCR makes an unknown curve current");
  std::vector<std::int64_t> stat(4, -5);
  std::vector<double> t(4, kUntouched), p(4), v(4), d(4);
  TKHCUR(Text<128>("NO SUCH BLOCK"), Text<8>(), Text<16>("HCURVE"), 1, n, stat, t, p, v, d, status);
  check(status == 1 && t[0] == kUntouched, "TKHCUR fills an unknown curve");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char name[] = "/tmp/curvex-summary-fuzz-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) std::abort();
  close(fd);
  scratch_file = name;
  std::atexit([] { std::remove(scratch_file.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(scratch_file.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::string full;
  if (TKOPEN(kSummaryChannel, scratch_file, full) != 0) fail("the scratch file cannot be opened");
  // TKINIT names a refused file on standard error; that line is no finding.
  std::int64_t status = -9;
  TKINIT(Text<4>("SI  "), 1, kSummaryChannel, 3, Text<255>(" \\TOOLKIT\\PRNUMTAB.DAT"), 4,
         Text<255>(" \\TOOLKIT\\UNITTAB.DAT"), 1e35, status);
  check(status >= 0 && status <= 3, "TKINIT status " + std::to_string(status));

  // The checker that reports every problem must agree with TKINIT, and a
  // refused file must have a problem with a place in the file.
  const toolkit::SummaryCheck all =
      toolkit::CheckSummary(std::string_view(reinterpret_cast<const char*>(data), size));
  check(all.status == status, "CheckSummary gives status " + std::to_string(all.status) +
                                  ", TKINIT " + std::to_string(status));
  check((status == 0) == all.problems.empty(),
        "problems listed for a valid file, or none for a bad one");
  for (const toolkit::SummaryProblem& p : all.problems) {
    check(p.offset <= size, "a problem beyond the end of the file");
    check(p.line >= 1 && p.column >= 1 && !p.message.empty(),
          "a problem without line, column or text");
  }
  if (!all.problems.empty()) {
    const toolkit::SummaryProblem* decisive = all.decisive();
    check(decisive != nullptr, "a refused file without a decisive problem");
  }
  // Cut into tiny pieces and chunks on several threads, with every value
  // array lifted out of its piece or none, the check finds the same problems
  // in the same places.
  const toolkit::CheckOptions cuts[] = {{3, 40, 7, 1}, {1, 1u << 30, 1u << 30, 0}};
  for (const toolkit::CheckOptions& options : cuts) {
    toolkit::SummaryIndex cut_index;
    const toolkit::SummaryCheck cut = toolkit::ReadSummary(
        std::string_view(reinterpret_cast<const char*>(data), size), cut_index, options);
    check(cut.status == all.status, "a cut check gives status " + std::to_string(cut.status) +
                                        ", the whole check " + std::to_string(all.status));
    check(cut.problems.size() == all.problems.size(), "a cut check finds other problems");
    for (std::size_t i = 0; i < cut.problems.size(); ++i)
      check(cut.problems[i].offset == all.problems[i].offset &&
                cut.problems[i].line == all.problems[i].line &&
                cut.problems[i].column == all.problems[i].column &&
                cut.problems[i].message == all.problems[i].message,
            "a cut check places problem " + std::to_string(i) +
                " elsewhere: " + cut.problems[i].message);
  }

  if (status == 0) walk();
  TKCLOS(kSummaryChannel);
  return 0;
}

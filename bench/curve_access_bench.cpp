// What a writer asks of the toolkit for one curve, after the load: the curve
// made current, its points, and the property profiles the QERN and QELS writers
// fetch. The load's own cost is left out (it happens before the loop).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_file.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"

namespace curvex::bench {
namespace {

struct Profile {
  const char* name;
  const char* phase;
  const char* basis;
};
// The profiles the QERN writer fetches for a two-phase curve.
constexpr Profile kProfiles[] = {
    {"MASSVFRA", "TOTAL", ""},  {"MASSFLMX", "TOTAL", ""}, {"HMX", "TOTAL", "MASS"},
    {"RHOMX", "VAPOR", "MASS"}, {"MUMX", "VAPOR", ""},     {"KMX", "VAPOR", ""},
    {"CPMX", "VAPOR", "MASS"},  {"HMX", "VAPOR", "MASS"},  {"RHOMX", "LIQUID", "MASS"},
    {"MUMX", "LIQUID", ""},     {"KMX", "LIQUID", ""},     {"CPMX", "LIQUID", "MASS"},
    {"HMX", "LIQUID", "MASS"},  {"SIGMAMX", "LIQUID", ""}, {"PCMX", "LIQUID", ""},
};

struct CurveAddress {
  Text<128> block;
  Text<8> column;
  Text<16> kind;
  std::int64_t id = 0;
};

// The first `wanted` curves of the file, in file order.
std::vector<CurveAddress> FirstCurves(std::size_t wanted) {
  std::vector<CurveAddress> curves;
  std::int64_t blocks = 0, unused = 0;
  std::vector<Text<128>> ids;
  std::vector<Text<12>> models;
  TKBIDS(blocks, ids, models, unused);
  for (const Text<128>& id : ids) {
    std::int64_t count = 0, status = 0;
    std::vector<Text<8>> columns;
    std::vector<Text<16>> kinds;
    std::vector<std::int64_t> numbers;
    TKLHCR(id, count, columns, kinds, numbers, status);
    for (std::int64_t i = 0; i < count && curves.size() < wanted; ++i)
      curves.push_back({id, columns[i], kinds[i], numbers[i]});
    if (curves.size() == wanted) break;
  }
  return curves;
}

// Argument: the number of curves read in one iteration.
void BM_CurveAccess(benchmark::State& state) {
  std::string full_path;
  if (int err = TKOPEN(kSummaryChannel, SummaryPath(), full_path)) {
    state.SkipWithError(std::strerror(err));
    return;
  }
  std::int64_t status = -1;
  TKINIT(Text<4>("SI  "), 1, kSummaryChannel, 3, Text<255>(" \\TOOLKIT\\PRNUMTAB.DAT"), 4,
         Text<255>(" \\TOOLKIT\\UNITTAB.DAT"), kMissingValue, status);
  std::vector<CurveAddress> curves = FirstCurves(static_cast<std::size_t>(state.range(0)));
  if (status != 0 || curves.size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the file cannot be read or has too few curves");
    return;
  }
  std::vector<double> values(kMaxCurvePoints);
  std::int64_t found = 0, points_read = 0;
  for (auto _ : state) {
    found = points_read = 0;
    for (const CurveAddress& c : curves) {
      std::int64_t points = 0, indicator = 0;
      TKSHCR(c.block, c.column, c.kind, c.id, points, indicator);
      TKHCUR(c.block, c.column, c.kind, c.id, points, SFT_HIPROP.PTSTAT, SFT_HIPROP.TEMP,
             SFT_HIPROP.PRES, SFT_HIPROP.VFRAC, SFT_HIPROP.DUTY, status);
      points_read += points;
      for (const Profile& p : kProfiles) {
        Text<12> unused;
        Text<16> label;
        TKHCPR(c.block, c.column, c.kind, c.id, points, Text<12>(p.name), Text<8>(),
               Text<8>(p.phase), Text<8>(), Text<4>(), Text<4>(p.basis), values, unused, label,
               status);
        found += status == 0;
      }
    }
    benchmark::DoNotOptimize(values.data());
  }
  TKCLOS(kSummaryChannel);
  state.counters["profiles_found"] = static_cast<double>(found);
  state.counters["points"] = static_cast<double>(points_read);
  state.counters["curves"] = static_cast<double>(curves.size());
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_CurveAccess)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace curvex::bench

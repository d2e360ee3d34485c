// CURVEX's own load: from opening the summary file to the first block list,
// the toolkit calls the driver makes before the user sees any block (TKOPEN,
// TKINIT, TKINFO, TKBIDS, TKNHCR for every block), and the same for a second
// interface file of the run, when the file is unchanged and when it changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_file.h"
#include "curves/shared_records.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

namespace curvex::bench {
namespace {

struct BlockList {
  std::int64_t blocks = 0;
  std::int64_t curves = 0;
};

// TKINIT to the first block list; the error, if any, as text.
std::string InitAndListBlocks(BlockList& list) {
  std::int64_t status = -1;
  TKINIT(Text<4>("SI  "), 1, kSummaryChannel, 3, Text<255>(" \\TOOLKIT\\PRNUMTAB.DAT"), 4,
         Text<255>(" \\TOOLKIT\\UNITTAB.DAT"), kMissingValue, status);
  if (status != 0) return "TKINIT status " + std::to_string(status);
  Text<20> release;
  Text<8> run_name;
  Text<80> run_date, run_text;
  std::int64_t six[6], three[3], block_count = 0;
  TKINFO(release, run_name, run_date, run_text, six, block_count, three);
  if (block_count < 1) return "TKINFO reports no blocks";
  std::vector<Text<128>> ids;
  std::vector<Text<12>> models;
  std::int64_t unused = 0;
  TKBIDS(list.blocks, ids, models, unused);
  if (list.blocks != block_count || ids.size() != static_cast<std::size_t>(block_count))
    return "TKBIDS and TKINFO disagree on the block count";
  list.curves = 0;
  for (const Text<128>& id : ids) {
    std::int64_t count = 0;
    TKNHCR(id, count);
    list.curves += count;
  }
  if (list.curves < 1) return "no block has Hcurves";
  return {};
}

std::string OpenSummary() {
  std::string full_path;
  int err = TKOPEN(kSummaryChannel, SummaryPath(), full_path);
  return err == 0 ? std::string() : SummaryPath() + ": " + std::strerror(err);
}

void Report(benchmark::State& state, const BlockList& list, std::uint64_t reads) {
  state.counters["blocks"] = static_cast<double>(list.blocks);
  state.counters["curves"] = static_cast<double>(list.curves);
  state.counters["summary_reads"] = static_cast<double>(reads);
  state.counters["file_MiB"] = static_cast<double>(SummarySize()) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

// The first interface file of a run: the file is opened and read, once per
// process as in a run of CURVEX (see BM_Floor). The file is marked changed
// first, so the toolkit must read it even if something read it before.
void BM_FirstBlockList(benchmark::State& state) {
  BlockList list;
  std::uint64_t reads_before = toolkit::SummaryFileReads();
  for (auto _ : state) {
    state.PauseTiming();
    TKCLOS(kSummaryChannel);
    if (int err = TouchSummary()) {
      state.SkipWithError(std::strerror(err));
      return;
    }
    std::uint64_t reads = toolkit::SummaryFileReads();
    state.ResumeTiming();
    std::string error = OpenSummary();
    if (error.empty()) error = InitAndListBlocks(list);
    if (error.empty() && toolkit::SummaryFileReads() != reads + 1)
      error = "TKINIT did not read the changed summary file";
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  TKCLOS(kSummaryChannel);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SummarySize()));
  Report(state, list, toolkit::SummaryFileReads() - reads_before);
}
BENCHMARK(BM_FirstBlockList)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A later interface file of the same run: TKINIT again on the file held open.
// Argument 0: the file is unchanged, and no iteration may read it again.
// Argument 1: the file is marked changed before every iteration, and every
// iteration must read it again.
void BM_NextInterfaceFile(benchmark::State& state) {
  const bool changed = state.range(0) != 0;
  BlockList list;
  std::string error = OpenSummary();
  if (error.empty()) error = InitAndListBlocks(list);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::uint64_t reads_before = toolkit::SummaryFileReads();
  for (auto _ : state) {
    std::uint64_t reads = toolkit::SummaryFileReads();
    if (changed) {
      state.PauseTiming();
      if (int err = TouchSummary()) {
        state.SkipWithError(std::strerror(err));
        return;
      }
      state.ResumeTiming();
    }
    error = InitAndListBlocks(list);
    std::uint64_t expected = reads + (changed ? 1 : 0);
    if (error.empty() && toolkit::SummaryFileReads() != expected)
      error = changed ? "TKINIT did not read the changed summary file"
                      : "TKINIT read the unchanged summary file again";
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  TKCLOS(kSummaryChannel);
  Report(state, list, toolkit::SummaryFileReads() - reads_before);
}
BENCHMARK(BM_NextInterfaceFile)
    ->ArgName("changed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace curvex::bench

// The floors load times are measured against: simdjson's on-demand reader
// alone reads the summary file, parses it and reads every number in it once,
// knowing nothing of its layout; and, below any reader, the file's pages
// mapped and touched once each.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "bench/bench_file.h"

namespace curvex::bench {
namespace {

namespace od = simdjson::ondemand;

struct Tally {
  std::uint64_t numbers = 0;
  double sum = 0.0;  // kept, so that no read can be optimised away
};

simdjson::error_code Walk(od::value value, Tally& tally) {
  od::json_type type;
  if (auto error = value.type().get(type)) return error;
  switch (type) {
    case od::json_type::object: {
      od::object object;
      if (auto error = value.get_object().get(object)) return error;
      for (auto field : object) {
        od::value member;
        if (auto error = field.value().get(member)) return error;
        if (auto error = Walk(member, tally)) return error;
      }
      return simdjson::SUCCESS;
    }
    case od::json_type::array: {
      od::array array;
      if (auto error = value.get_array().get(array)) return error;
      for (auto element : array) {
        od::value item;
        if (auto error = element.get(item)) return error;
        if (auto error = Walk(item, tally)) return error;
      }
      return simdjson::SUCCESS;
    }
    case od::json_type::number: {
      double v;
      if (auto error = value.get_double().get(v)) return error;
      ++tally.numbers;
      tally.sum += v;
      return simdjson::SUCCESS;
    }
    default:  // strings, true, false, null: nothing to read as a number
      return simdjson::SUCCESS;
  }
}

// Parses the text and reads every number in it; the error, if any, as text.
std::string WalkEveryNumber(simdjson::padded_string_view text, Tally& tally) {
  od::parser parser;
  od::document document;
  if (auto error = parser.iterate(text).get(document)) return simdjson::error_message(error);
  od::value root;
  if (auto error = document.get_value().get(root)) return simdjson::error_message(error);
  if (auto error = Walk(root, tally)) return simdjson::error_message(error);
  return {};
}

// Reads the file the library's own way, and every number in it.
std::string ReadEveryNumber(const std::string& path, Tally& tally) {
  simdjson::padded_string text;
  if (auto error = simdjson::padded_string::load(path).get(text))
    return simdjson::error_message(error);
  return WalkEveryNumber(text, tally);
}

// The floor below every reader: the file mapped and every page of it touched
// once, which costs what the kernel needs to hand over the file's pages from
// its cache and nothing else.
std::string TouchEveryPage(const std::string& path, Tally& tally) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "the file cannot be opened";
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return "the file's size cannot be told";
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return "the file cannot be mapped";
  const auto* bytes = static_cast<const volatile unsigned char*>(map);
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; i += page) sum += bytes[i];
  ::munmap(map, size);
  tally.sum = sum;
  return {};
}

void FloorOf(benchmark::State& state, std::string (*read)(const std::string&, Tally&)) {
  Tally tally;
  for (auto _ : state) {
    tally = Tally{};
    std::string error = read(SummaryPath(), tally);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(tally.sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SummarySize()));
  state.counters["numbers"] = static_cast<double>(tally.numbers);
  state.counters["file_MiB"] = static_cast<double>(SummarySize()) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
  // The library indexes the file with the kernel it picks for this processor;
  // the on-demand walk runs the one this file was compiled for.
  state.SetLabel(std::string("index ") + simdjson::get_active_implementation()->name() + ", walk " +
                 SIMDJSON_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION));
}
void BM_Floor(benchmark::State& state) { FloorOf(state, ReadEveryNumber); }
void BM_PageTouch(benchmark::State& state) { FloorOf(state, TouchEveryPage); }

// One read per process, as a run of CURVEX reads its file once: a second read
// in the same process would find memory the first one left behind and caches
// warmed by it. The driver runs the process again for every repetition.
BENCHMARK(BM_Floor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageTouch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace curvex::bench

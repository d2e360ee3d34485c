// The benchmark program: Google Benchmark's own flags, and --summary=PATH for
// the summary file that every benchmark reads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_file.h"

int main(int argc, char** argv) {
  std::vector<char*> rest;
  constexpr const char* kFlag = "--summary=";
  for (int i = 0; i < argc; ++i) {
    // The program name at index 0 stays in rest, where the library expects it first.
    if (i > 0 && std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0)
      curvex::bench::SetSummaryPath(argv[i] + std::strlen(kFlag));
    else
      rest.push_back(argv[i]);
  }
  // A missing file and an empty one both give size 0, so either ends here with status 2.
  if (curvex::bench::SummaryPath().empty() || curvex::bench::SummarySize() == 0) {
    std::fprintf(stderr, "usage: %s --summary=FILE.sum [benchmark flags]\n", argv[0]);
    return 2;
  }
  // Counted before the null goes in, so count leaves out the terminator, as argc does.
  int count = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

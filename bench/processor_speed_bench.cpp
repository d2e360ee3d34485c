// How fast the processor is at the moment: a chain of additions, each on the
// one before, that touches no memory beyond one word. On a shared machine the
// same chain takes from its best time to several times that, from minute to
// minute and from processor to processor, and every other figure moves with
// it; the report gives it beside them.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace curvex::bench {
namespace {

constexpr std::uint64_t kSteps = 100'000'000;

void BM_ProcessorSpeed(benchmark::State& state) {
  for (auto _ : state) {
    volatile std::uint64_t sum = 0;  // a load and a store at every step
    for (std::uint64_t i = 0; i < kSteps; ++i) sum = sum + i;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["steps"] = static_cast<double>(kSteps);
}
BENCHMARK(BM_ProcessorSpeed)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace curvex::bench

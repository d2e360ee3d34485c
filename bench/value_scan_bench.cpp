// The check's scan of value arrays, on each classifier this processor has:
// an array of 256 KiB of numbers, which stays in the processor's cache, so
// that the figure is the scan's own speed. Two kinds of numbers: positive
// decimals of 17 digits (as the generated files hold), and numbers of six
// digits, a third of them negative and a third with an exponent (as a
// simulator writes enthalpies and duties).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "toolkit/value_array_scan.h"

namespace curvex::bench {
namespace {

std::string NumberArray(std::size_t bytes, bool signed_and_exponents) {
  std::string a = "[";
  char number[32];
  for (int k = 0; a.size() < bytes; ++k) {
    const double x = 415.4053170167827 - 0.30150753768844 * (k % 1000);
    if (!signed_and_exponents)
      std::snprintf(number, sizeof number, "%.17g, ", x);
    else if (k % 3 == 0)
      std::snprintf(number, sizeof number, "%.6g, ", -x * 251.3);
    else
      std::snprintf(number, sizeof number, "%.6g, ", k % 3 == 1 ? x : x * 1e5);
    a += number;
  }
  a.resize(a.size() - 2);
  a += "]";
  return a + std::string(toolkit::kValueScanPadding, ' ');
}

void BM_ValueArrayScan(benchmark::State& state) {
  const auto classifier = static_cast<toolkit::value_scan::Classifier>(state.range(0));
  if (!toolkit::value_scan::Has(classifier)) {
    state.SkipWithError("not on this processor");
    return;
  }
  const std::string text = NumberArray(256u << 10, state.range(1) != 0);
  const std::size_t n = text.size() - toolkit::kValueScanPadding;
  for (auto _ : state) {
    toolkit::ValueArrayScan scan;
    const auto verdict = toolkit::value_scan::ScanBlockwise(text.data(), 0, n, scan, classifier);
    if (verdict != toolkit::value_scan::Verdict::kValues || scan.end != n) {
      state.SkipWithError("the array was not read whole");
      return;
    }
    benchmark::DoNotOptimize(scan);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
// The classifier (0 to 2: the table, AVX2, AVX-512) and the kind of numbers.
BENCHMARK(BM_ValueArrayScan)->ArgsProduct({{0, 1, 2}, {0, 1}});

void BM_ValueArrayScanBytewise(benchmark::State& state) {
  const std::string text = NumberArray(256u << 10, state.range(0) != 0);
  const std::size_t n = text.size() - toolkit::kValueScanPadding;
  for (auto _ : state) {
    toolkit::ValueArrayScan scan;
    if (!toolkit::value_scan::ScanBytewise(text.data(), 0, n, scan)) {
      state.SkipWithError("the array was not read whole");
      return;
    }
    benchmark::DoNotOptimize(scan);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_ValueArrayScanBytewise)->DenseRange(0, 1);

}  // namespace
}  // namespace curvex::bench

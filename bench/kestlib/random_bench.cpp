// The deal generator against a plain multiply-add loop of the same length.
#include <benchmark/benchmark.h>

#include "kestlib/random.h"

static void BM_RandomNext(benchmark::State& state) {
  clRandom r;
  r.Seed(1);
  for (auto _ : state) benchmark::DoNotOptimize(r.Next(0, 144));
}
BENCHMARK(BM_RandomNext);

static void BM_MultiplyAdd(benchmark::State& state) {
  uint32_t x = 1;
  for (auto _ : state) {
    x = x * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(x % 144);
  }
}
BENCHMARK(BM_MultiplyAdd);

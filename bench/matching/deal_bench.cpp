// Deals on the shipped "Standard" layout and on the largest shipped layout
// (576 places), and the hint list of a full Standard board.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "matching/deal.h"
#include "matching/layout.h"

namespace {

// An empty TSLN_DATA_DIR counts as unset, otherwise the path would start at the root folder.
std::string DataFile(const char* name) {
  const char* dir = std::getenv("TSLN_DATA_DIR");
  return std::string(dir && *dir ? dir : TSLN_BIN_DIR) + "/" + name;
}

std::unique_ptr<clLayout> Board(const char* file) {
  auto board = std::make_unique<clLayout>();
  if (!board->LoadFile(DataFile(file))) return nullptr;
  return board;
}

// Numbers start at 1 on each call, so runs with the same iteration count time the same deals. A
// longer run reaches higher numbers, which can move the averages.
void Guaranteed(benchmark::State& state, const char* file) {
  auto board = Board(file);
  if (!board) return state.SkipWithError("layout not found");
  clRandom random;
  clDeal deal(*board, random);
  int32_t number = 1;
  int64_t retries = 0;
  for (auto _ : state) {
    random.Seed(number++);
    benchmark::DoNotOptimize(deal.DealGuaranteed(true));
    // Read after each deal and summed here, to be divided by the iterations below.
    retries += deal.Retries();
  }
  // kIsRate divides the count by the elapsed time: 500 deals in 2 s show as 250.
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["retries/deal"] = static_cast<double>(retries) / static_cast<double>(state.iterations());
}

// The deal and the shuffles that follow it are timed together, as is the seeding.
void RandomWithShuffles(benchmark::State& state, const char* file) {
  auto board = Board(file);
  if (!board) return state.SkipWithError("layout not found");
  clRandom random;
  clDeal deal(*board, random);
  int32_t number = 1;
  for (auto _ : state) {
    random.Seed(number++);
    deal.DealRandom();
    benchmark::DoNotOptimize(deal.ShuffleUntilPair());
  }
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One deal from seed 1 is made before the timing, so each round lists the matches of the same
// board.
void AllMatchesFullStandard(benchmark::State& state) {
  auto board = Board("tsln.layout");
  if (!board) return state.SkipWithError("layout not found");
  clRandom random;
  clDeal deal(*board, random);
  random.Seed(1);
  deal.DealRandom();
  for (auto _ : state) benchmark::DoNotOptimize(board->AllMatches());
}

}  // namespace

// The second argument only names the case in the report (Guaranteed/Standard); the third is passed
// on as the file.
BENCHMARK_CAPTURE(Guaranteed, Standard, "tsln.layout");
BENCHMARK_CAPTURE(Guaranteed, Places576, "layouts/metropolis.layout");
BENCHMARK_CAPTURE(RandomWithShuffles, Standard, "tsln.layout");
BENCHMARK_CAPTURE(RandomWithShuffles, Places576, "layouts/metropolis.layout");
BENCHMARK(AllMatchesFullStandard);

// The Stones, Wall and Waterfall deals, and the long replays that every
// Undo makes: a Cumberland game (288 tiles, three layers) played by hints
// with shuffles to its end, a Stones game placed to its end, and the Hint
// (the largest group) on a full Hard Wall. Each runs five times; compare
// the medians.
#include <benchmark/benchmark.h>

#include <memory>

#include "puzzle/stones.h"
#include "puzzle/wall.h"
#include "puzzle/waterfall.h"

namespace {

template <typename Rules>
void Deal(benchmark::State& state) {
  clRandom random;
  Rules rules(random);
  int32_t number = 1;
  for (auto _ : state) {
    rules.Rebuild(number++, clMoveList());
    benchmark::DoNotOptimize(rules.Tiles().data());
  }
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Plays a group game by hints, shuffling where it may, to its end.
template <typename Rules>
void RebuildPlayedWall(benchmark::State& state) {
  clRandom random;
  Rules rules(random);
  clMoveList history;
  rules.Rebuild(7, history);
  for (int guard = 0; guard < 600 && rules.CheckState().state != clPuzzleCheck::kWon; ++guard) {
    if (rules.CheckState().state == clPuzzleCheck::kLost) {
      if (!rules.Shuffle(history)) break;
    } else if (rules.Hint()) {
      rules.Accept(history);
    }
  }
  state.counters["records"] = static_cast<double>(history.End());
  for (auto _ : state) {
    rules.Rebuild(7, history);
    benchmark::DoNotOptimize(rules.Removed());
  }
}

void RebuildPlayedStones(benchmark::State& state) {
  clRandom random;
  clThrowingStones rules(random);
  clMoveList history;
  rules.Rebuild(7, history);
  while (rules.CheckState().state == clPuzzleCheck::kPlaying) {
    const auto cells = rules.LegalCells();
    if (cells.empty() || !rules.Place(cells.front(), history)) break;
  }
  state.counters["records"] = static_cast<double>(history.End());
  for (auto _ : state) {
    rules.Rebuild(7, history);
    benchmark::DoNotOptimize(rules.CheckState().state);
  }
}

void HintOnAFullHardWall(benchmark::State& state) {
  clRandom random;
  clHardWall rules(random);
  rules.Rebuild(3, clMoveList());
  for (auto _ : state) benchmark::DoNotOptimize(rules.Hint());
}

BENCHMARK_TEMPLATE(Deal, clStones)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(Deal, clWall)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(Deal, clCumberland)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(Deal, clWallPairs)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(RebuildPlayedWall, clCumberland)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(RebuildPlayedWall, clHardWall)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RebuildPlayedStones)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(HintOnAFullHardWall)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

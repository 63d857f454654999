// Dealing and laying out a Klondike game, and a full replay of a 200-move
// history, against copying a whole position (the cheapest way to keep one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "klondike_search.h"
#include "solitaire/klondikerules.h"

namespace {

constexpr int32_t kGame = 11;
constexpr std::size_t kMoves = 200;

// The first 200 moves of a won game, found by the search.
const clMoveList& History() {
  static const clMoveList history = [] {
    clRandom random;
    clKlondikeRules start(random);
    start.Deal(kGame);
    const std::vector<clMove> path = klondike_search::FindWin(start, 5000);
    clMoveList list;
    for (std::size_t i = 0; i < path.size() && i < kMoves; ++i)
      list.AppendMove(path[i].moveId, path[i].from, path[i].to);
    if (list.End() < kMoves) std::fprintf(stderr, "only %zu moves found\n", list.End());
    return list;
  }();
  return history;
}

void BM_DealAndLayOut(benchmark::State& state) {
  clRandom random;
  clKlondikeRules rules(random);
  int32_t number = 1;
  for (auto _ : state) {
    rules.Deal(number);
    number = number % 1000000 + 1;
    benchmark::DoNotOptimize(rules.Tiles().data());
  }
}
BENCHMARK(BM_DealAndLayOut);

void BM_Replay200Moves(benchmark::State& state) {
  const clMoveList& history = History();
  clRandom random;
  clKlondikeRules rules(random);
  rules.Deal(kGame);
  const bool checkLegal = state.range(0) != 0;
  for (auto _ : state) {
    const bool ok = rules.Replay(history, history.End(), checkLegal);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["moves"] = static_cast<double>(history.End());
}
BENCHMARK(BM_Replay200Moves)->Arg(0)->Arg(1)->ArgNames({"checkLegal"});

void BM_CopyPosition(benchmark::State& state) {
  clRandom random;
  clKlondikeRules rules(random);
  rules.Deal(kGame);
  for (auto _ : state) {
    clKlondikeRules copy = rules;
    benchmark::DoNotOptimize(copy.Tiles().data());
  }
}
BENCHMARK(BM_CopyPosition);

}  // namespace

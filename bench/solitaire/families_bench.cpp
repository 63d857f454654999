// The Gaps, Pyramid and Crazy Quilt families: dealing a game, replaying the
// whole history of a won game (what undo of a redeal and loading a saved
// game do), and one hint over a fresh deal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "family_search.h"
#include "solitaire/solitairefactory.h"

namespace {

const char* const kKeys[] = {"gaps", "montana", "compulsivegaps", "pyramid", "easypyramid", "crazyquilt", "carpark"};

struct clWonGame {
  int32_t number = 0;
  clMoveList history;
};

// A won game of each type, found by hint play.
const clWonGame& WonGame(int index) {
  static const std::vector<clWonGame> games = [] {
    std::vector<clWonGame> all;
    for (const char* key : kKeys) {
      clWonGame game;
      std::vector<clMove> path;
      game.number = family_search::FirstWonGame(key, 1, 80, path);
      for (const clMove& m : path) game.history.AppendMove(m.moveId, m.from, m.to);
      if (game.number == 0) std::fprintf(stderr, "no won %s game found\n", key);
      all.push_back(game);
    }
    return all;
  }();
  return games[static_cast<std::size_t>(index)];
}

void BM_FamilyDeal(benchmark::State& state) {
  const char* key = kKeys[state.range(0)];
  clRandom random;
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(key, random);
  int32_t number = 1;
  for (auto _ : state) {
    rules->Deal(number);
    number = number % 1000000 + 1;
    benchmark::DoNotOptimize(rules->Tiles().data());
  }
  state.SetLabel(key);
}
BENCHMARK(BM_FamilyDeal)->DenseRange(0, 6);

void BM_FamilyReplayWonGame(benchmark::State& state) {
  const char* key = kKeys[state.range(0)];
  const clWonGame& game = WonGame(static_cast<int>(state.range(0)));
  clRandom random;
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(key, random);
  rules->Deal(game.number);
  for (auto _ : state) {
    const bool ok = rules->Replay(game.history, game.history.End(), true);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["moves"] = static_cast<double>(game.history.End());
  state.SetLabel(key);
}
BENCHMARK(BM_FamilyReplayWonGame)->DenseRange(0, 6);

void BM_FamilyHint(benchmark::State& state) {
  const char* key = kKeys[state.range(0)];
  clRandom random;
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(key, random);
  rules->Deal(5);
  clMove move;
  for (auto _ : state) benchmark::DoNotOptimize(rules->FindHint(move));
  state.SetLabel(key);
}
BENCHMARK(BM_FamilyHint)->DenseRange(0, 6);

}  // namespace

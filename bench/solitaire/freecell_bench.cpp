// The FreeCell, Sea Towers and Spider games: dealing and laying out, a full
// replay of a won game (what loading a saved game and every Spider undo
// do), a hint, and the drawing order the screen asks for after each move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "freecell_search.h"
#include "solitaire/freecellrules.h"
#include "solitaire/solitairefactory.h"
#include "solitaire/spiderrules.h"
#include "spider_search.h"

namespace {

struct Won {
  const char* key;
  int32_t number;
};
constexpr Won kWon[] = {{"freecell", 1}, {"seatowers", 4}, {"shortspider", 4}};

// The won game's moves, found once by the search.
const clMoveList& History(int which) {
  static std::vector<clMoveList> lists;
  if (lists.empty()) {
    for (const Won& w : kWon) {
      clRandom random;
      std::vector<clMove> path;
      if (std::string(w.key) == "freecell") {
        clFreeCellRules r(random);
        r.Deal(w.number);
        path = freecell_search::FindWin(r, 100000);
      } else if (std::string(w.key) == "seatowers") {
        clSeaTowersRules r(random);
        r.Deal(w.number);
        path = freecell_search::FindWin(r, 100000);
      } else {
        clShortSpiderRules r(random);
        r.Deal(w.number);
        path = spider_search::FindWin(r, 100000);
      }
      if (path.empty()) std::fprintf(stderr, "no win found for %s\n", w.key);
      clMoveList list;
      for (const clMove& m : path) list.AppendMove(m.moveId, m.from, m.to);
      lists.push_back(list);
    }
  }
  return lists[static_cast<std::size_t>(which)];
}

void BM_DealAndLayOut(benchmark::State& state) {
  const char* key = kWon[state.range(0)].key;
  clRandom random;
  auto rules = CreateSolitaireRules(key, random);
  int32_t number = 1;
  for (auto _ : state) {
    rules->Deal(number);
    number = number % 1000000 + 1;
    benchmark::DoNotOptimize(rules->Tiles().data());
  }
  state.SetLabel(key);
}
BENCHMARK(BM_DealAndLayOut)->DenseRange(0, 2);

// Replays the whole won game with every move checked, as a load does.
void BM_ReplayWonGame(benchmark::State& state) {
  const Won& w = kWon[state.range(0)];
  const clMoveList& history = History(static_cast<int>(state.range(0)));
  clRandom random;
  auto rules = CreateSolitaireRules(w.key, random);
  rules->Deal(w.number);
  for (auto _ : state) {
    const bool ok = rules->Replay(history, history.End(), true);
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel(std::string(w.key) + " " + std::to_string(history.End()) + " moves");
}
BENCHMARK(BM_ReplayWonGame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A hint halfway through the won game (the slowest step: many sources
// against every column).
void BM_HintMidGame(benchmark::State& state) {
  const Won& w = kWon[state.range(0)];
  const clMoveList& history = History(static_cast<int>(state.range(0)));
  clRandom random;
  auto rules = CreateSolitaireRules(w.key, random);
  rules->Deal(w.number);
  rules->Replay(history, history.End() / 2, false);
  for (auto _ : state) {
    auto probe = rules->Clone();
    clMove m;
    benchmark::DoNotOptimize(probe->FindHint(m));
  }
  state.SetLabel(w.key);
}
BENCHMARK(BM_HintMidGame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_DrawOrder(benchmark::State& state) {
  const Won& w = kWon[state.range(0)];
  clRandom random;
  auto rules = CreateSolitaireRules(w.key, random);
  rules->Deal(w.number);
  for (auto _ : state) benchmark::DoNotOptimize(rules->DrawOrder());
  state.SetLabel(w.key);
}
BENCHMARK(BM_DrawOrder)->DenseRange(0, 2);

}  // namespace

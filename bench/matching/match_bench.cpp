// From a click on a tile to the pair removed and the screen updated: the
// game's own work for the second click of a pair (selection of the first
// tile included), in the real interface offscreen. "painted" also runs the
// window's paint at once, as a display would after the click.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "match_program.h"
#include "matching/deal.h"
#include "playerdata/settings.h"

namespace {

using namespace matchtest;

struct Board {
  clMatch* game = nullptr;
  std::vector<int32_t> order;  // placement order of the deal
  std::size_t next = 0;        // pairs taken from the end
};

Board Deal(int32_t number) {
  Board b;
  b.game = dynamic_cast<clMatch*>(Interface().Current());
  Settings().gameNumber = number;
  Settings().prompt = false;
  b.game->RestartGame();
  clLayout copy;
  copy.Initialize();
  copy.LoadByName("Standard");
  clRandom random;
  random.Seed(number);
  clDeal deal(copy, random);
  deal.DealGuaranteed(true);
  b.order = deal.PlacementOrder();
  return b;
}

void Click(clMatch& game, int id) {
  int x = 0, y = 0;
  game.TilePoint(id, x, y);
  game.LeftButtonDown(x, y);
}

void Run(benchmark::State& state, bool paint) {
  static bool ready = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!StartProgram("Bench", 1024, 768)) return false;
    Settings().autoSave = false;
    Settings().sounds = false;
    clMatch* game = StartLayout("Standard");
    if (!game) return false;
    game->Services().play = nullptr;
    return true;
  }();
  if (!ready) {
    state.SkipWithError("the program did not start (data files missing?)");
    return;
  }
  int32_t number = 1;
  Board b = Deal(number);
  for (auto _ : state) {
    // The last pair would end the game: deal again outside the timing.
    if (b.next + 4 > b.order.size()) {
      state.PauseTiming();
      b = Deal(++number);
      state.ResumeTiming();
    }
    const std::size_t k = b.order.size() - b.next;
    Click(*b.game, b.order[k - 2]);
    Click(*b.game, b.order[k - 1]);
    if (paint) Interface().MainWindow().UpdateNow();
    b.next += 2;
  }
}

void BM_ClickToPairRemoved(benchmark::State& state) { Run(state, false); }
void BM_ClickToPairRemovedAndPainted(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_ClickToPairRemoved)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClickToPairRemovedAndPainted)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

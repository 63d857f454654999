// The Four Rivers deal (the slowest deal of the puzzles: 144 tiles, every
// connected pair listed for each pair taken off), a rebuild that replays a
// game (every undo), the path search on a half-cleared board, and a shuffle.
// Each runs five times; compare the medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "puzzle/fourrivers.h"
#include "puzzle/riverpath.h"

namespace {

template <typename Rules>
void Deal(benchmark::State& state) {
  clRandom random;
  Rules rules(random);
  int32_t number = 1;
  int64_t attempts = 0;
  for (auto _ : state) {
    rules.Rebuild(number++, clMoveList());  // a new number: the layout is generated
    attempts += rules.LayoutAttempts();
    benchmark::DoNotOptimize(rules.Tiles().data());
  }
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["attempts/deal"] = static_cast<double>(attempts) / static_cast<double>(state.iterations());
}

// A game of 40 moves with shuffles, rebuilt as Undo does.
void RebuildPlayedGame(benchmark::State& state) {
  clRandom random;
  clFourRivers rules(random);
  rules.Rebuild(7, clMoveList());
  clMoveList history;
  for (int step = 0; step < 40 && rules.TileCount() - rules.Removed() > 2; ++step) {
    if (step % 10 == 9 || rules.Available().empty()) {
      rules.Shuffle(history);
    } else {
      const clMove m = rules.Available().front();
      history.AppendPair(m.tileA, m.tileB);
      rules.ApplyMove(m);
    }
  }
  for (auto _ : state) {
    rules.Rebuild(7, history);
    benchmark::DoNotOptimize(rules.Available().size());
  }
}

// Every pair of tiles of a Four Rivers board with half its tiles taken.
void PathSearch(benchmark::State& state) {
  clRandom random;
  clFourRivers rules(random);
  rules.Rebuild(11, clMoveList());
  clMoveList history;
  for (int32_t k = rules.TileCount() / 2 - 1; k >= rules.TileCount() / 4; --k) {
    history.AppendPair(2 * k, 2 * k + 1);
    rules.ApplyMove(history.At(history.Position() - 1));
  }
  const clRiverShape shape = rules.Shape();
  std::vector<int32_t> cells(static_cast<std::size_t>(shape.width * shape.height));
  std::vector<clGridPoint> tiles;
  for (int32_t x = 0; x < shape.width; ++x) {
    for (int32_t y = 0; y < shape.height; ++y) {
      cells[static_cast<std::size_t>(x * shape.height + y)] = rules.TileOn(0, x, y);
      if (rules.TileOn(0, x, y) >= 0) tiles.push_back({x, y});
    }
  }
  const clRiverLayer layer{shape.width, shape.height, cells.data()};
  int64_t searches = 0, found = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      for (std::size_t j = i + 1; j < tiles.size(); ++j) {
        clRiverPath path;
        found += FindRiverPath(layer, tiles[i], tiles[j], false, &path) ? 1 : 0;
        ++searches;
      }
    }
  }
  state.counters["searches/s"] = benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate);
  state.counters["connected"] = static_cast<double>(found) / static_cast<double>(searches);
}

void ShuffleFullBoard(benchmark::State& state) {
  clRandom random;
  clFourRivers rules(random);
  rules.Rebuild(3, clMoveList());
  clMoveList history;
  for (auto _ : state) {
    rules.Shuffle(history);
    benchmark::DoNotOptimize(rules.Available().size());
  }
}

}  // namespace

BENCHMARK_TEMPLATE(Deal, clFourRivers)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(Deal, clShisenSho)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(Deal, clFourDeep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RebuildPlayedGame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PathSearch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ShuffleFullBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The editor rebuilds the place list on every redraw and every drop; a
// board of 144 and one of all 576 places, stacked four high as large
// layouts are, and a 576-place layout loaded as moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "editor/editorboard.h"

namespace {

// Rows of tiles in a pyramid-like stack: `count` places, four levels.
std::vector<clPlacePosition> Stack(int count) {
  std::vector<clPlacePosition> places;
  for (int i = 0; static_cast<int>(places.size()) < count; ++i) {
    const int level = i / 144;
    const int k = i % 144;
    places.push_back({(k % 16) + level * 0.5, (k / 16) + level * 0.5, static_cast<double>(level)});
  }
  return places;
}

void BM_RedrawPlaceList(benchmark::State& state) {
  clEditorBoard board;
  clMoveList history;
  board.Load(Stack(static_cast<int>(state.range(0))), history);
  for (auto _ : state) {
    benchmark::DoNotOptimize(board.BuildPlaces().data());
  }
}
BENCHMARK(BM_RedrawPlaceList)->Arg(144)->Arg(576)->Unit(benchmark::kMicrosecond);

void BM_LoadAsMoves(benchmark::State& state) {
  const std::vector<clPlacePosition> places = Stack(576);
  clEditorBoard board;
  clMoveList history;
  for (auto _ : state) {
    benchmark::DoNotOptimize(board.Load(places, history));
  }
}
BENCHMARK(BM_LoadAsMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

// Drawing speed: a full redraw of a 144-tile board at 1920 x 1080 (the work
// of a resize), the copy of the finished picture to the window, and one
// frame of a move animation.
//   bench_boardview [DATA_FOLDER]   (the program folder with tsln.tiles)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/boardview.h"
#include "graphics/display.h"
#include "playerdata/settings.h"
#include "tileset_fixture.h"

namespace {

// A 144-tile board of five levels, as tile matching lays it out: 15 x 8
// extent, lower levels shaded.
std::vector<clTile> Board144() {
  std::vector<clTile> board;
  const int widths[] = {12, 10, 8, 6, 4};
  const int heights[] = {8, 6, 4, 2, 1};
  for (int z = 0; z < 5 && board.size() < 144; ++z) {
    for (int r = 0; r < heights[z]; ++r) {
      // The size test sits in this loop, so a level can end in the middle of a row. Level 0 takes
      // 12 x 8 = 96 tiles, and the next level stops after 48 of its 60. Once the board is full,
      // further rows add nothing.
      for (int c = 0; c < widths[z] && board.size() < 144; ++c) {
        clTile t;
        t.inPlay = true;
        t.id = static_cast<int32_t>(board.size());
        t.face = t.id % tileface::kFaces;
        // Each level is one column narrower on both sides, so shifting by z keeps it centred:
        // level 0 spans 1.5 to 13.5 of the 15 columns, level 1 spans 2.5 to 12.5.
        t.x = 1.5 + c + z;
        t.y = r + (8 - heights[z]) / 2.0;
        t.z = z;
        t.shade = 4 - z;
        board.push_back(t);
      }
    }
  }
  while (board.size() < 144) board.push_back(board[board.size() % 96]);
  return board;
}

// Members are destroyed in reverse order, so the view goes before the display and host it was
// built on, and the display before the list whose address it was given. Keep this order when
// adding members.
struct Scene {
  clSettings settings;
  std::vector<clTileSetInfo> list;
  std::unique_ptr<clDisplay> display;
  fixture::StillHost host{1920, 1080};
  std::unique_ptr<clBoardView> view;
  std::vector<clTile> board;

  Scene() {
    clTileSetInfo info;
    // The name is relative, so main must change to the data folder before the first Scene is
    // built.
    if (!info.Read("tsln.tiles")) return;
    list.push_back(info);
    settings.background = kBackgroundFaded;
    display = std::make_unique<clDisplay>(settings);
    display->SetTileSetList(&list);
    if (!display->Initialize()) return;
    display->SetBoard(15, 8, 5);
    display->Resize(1920, 1080);
    // Made only after every step that can fail, so a non-null view means the whole scene is
    // usable.
    view = std::make_unique<clBoardView>(*display, host);
    board = Board144();
  }
  bool Ready() const { return view != nullptr; }
};

// Built on the first call, from inside a benchmark, when main has already created the
// QApplication. All benchmarks share it, so each one starts from whatever the one before left on
// the surface.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_FullRedraw144(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.Ready()) return state.SkipWithError("no tile set");
  for (auto _ : state) {
    s.display->RestoreBackground();
    // Board order puts lower levels first, so upper tiles are painted over them.
    for (const clTile& t : s.board) s.view->DrawTile(t);
    benchmark::DoNotOptimize(s.display->Surface().Pixels());
  }
  state.counters["tileWidth"] = s.display->TileWidth();
}
BENCHMARK(BM_FullRedraw144)->Unit(benchmark::kMillisecond);

void BM_BackgroundAfterResize(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.Ready()) return state.SkipWithError("no tile set");
  for (auto _ : state) s.display->DrawBackground();
}
BENCHMARK(BM_BackgroundAfterResize)->Unit(benchmark::kMillisecond);

void BM_PaintCopyToWindow(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.Ready()) return state.SkipWithError("no tile set");
  QImage window(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    // A painter for each round, as a paint event has, so its setup and end are timed too.
    QPainter painter(&window);
    s.display->Blit(painter, 0, 0, s.display->Area());
  }
}
BENCHMARK(BM_PaintCopyToWindow)->Unit(benchmark::kMillisecond);

void BM_AnimationFrame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.Ready()) return state.SkipWithError("no tile set");
  s.display->RestoreBackground();
  for (const clTile& t : s.board) s.view->DrawTile(t);
  const clTile* pile[] = {&s.board[0], &s.board[1], &s.board[2]};
  s.view->PreparePile(pile);
  int frames = 0;
  for (auto _ : state) {
    // True at frame 0, so the animation is started before the first step, then again at frames
    // 1000, 2000 and so on.
    if (frames++ % 1000 == 0) {
      // Fresh start now and then, which also drops the queued tick timers.
      state.PauseTiming();
      s.view->StartAnimation(1700, 900, 1000000, 1 << 30);
      state.ResumeTiming();
    }
    s.view->AnimationStep();
  }
  s.view->StopAnimation();
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* data = std::getenv("TSLN_DATA_DIR");
  // A first argument starting with '-' is taken as a benchmark flag, not a folder; then the
  // environment variable decides, then the current folder.
  std::filesystem::path folder = argc > 1 && argv[1][0] != '-' ? argv[1] : (data ? data : ".");
  if (!std::filesystem::exists(folder / "tsln.tiles")) {
    // Without the generated files, a set of our own.
    folder = std::filesystem::temp_directory_path() / "tsln-bench-tiles";
    std::filesystem::create_directories(folder);
    fixture::WriteTileSet(folder / "tsln.tiles", fixture::NamedSizes());
    fixture::WriteSymbols(folder / "tsln.symbol", fixture::NamedSizes());
  }
  std::filesystem::current_path(folder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

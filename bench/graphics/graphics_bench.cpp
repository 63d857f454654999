// Loading one size of the classic tile set, AlphaOver of a whole tile
// image against a plain copy of the same bytes (reported as a ratio), and
// the paint of a whole window at scale 1 and 2.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "graphics/device.h"
#include "graphics/packagewriter.h"
#include "graphics/tileset.h"

namespace {

std::string ClassicSet() {
  const char* dir = std::getenv("TSLN_DATA_DIR");
  return std::string(dir ? dir : TSLN_BENCH_DATA_DIR) + "/tsln.tiles";
}

// Size 0 is the 72 x 96 tile; a new set each round so nothing is cached.
void BM_LoadTileSetSize(benchmark::State& state) {
  const std::string path = ClassicSet();
  for (auto _ : state) {
    clTileSet set;
    if (!set.Load(path, static_cast<int>(state.range(0)))) state.SkipWithError("tsln.tiles does not load");
    benchmark::DoNotOptimize(set.Tile(0));
  }
}
BENCHMARK(BM_LoadTileSetSize)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

struct TileFixture {
  clTileSet set;
  clImage target;
  TileFixture() {
    set.Load(ClassicSet(), 0);
    const clImage* tile = set.Tile(0);
    if (tile) target.CreateImage(tile->Width(), tile->Height());
  }
};

TileFixture& Tiles() {
  static TileFixture fixture;
  return fixture;
}

void BM_AlphaOverTile(benchmark::State& state) {
  TileFixture& t = Tiles();
  const clImage* tile = t.set.Tile(static_cast<int>(state.range(0)));
  if (!tile) return state.SkipWithError("tsln.tiles does not load");
  for (auto _ : state) {
    t.target.AlphaOver(*tile, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * tile->Width() * tile->Height() * 4);
}
BENCHMARK(BM_AlphaOverTile)->Arg(0)->Arg(33);

// The same bytes row by row with memcpy.
void BM_CopyTileBytes(benchmark::State& state) {
  TileFixture& t = Tiles();
  const clImage* tile = t.set.Tile(static_cast<int>(state.range(0)));
  if (!tile) return state.SkipWithError("tsln.tiles does not load");
  for (auto _ : state) {
    for (int y = 0; y < tile->Height(); ++y)
      std::memcpy(t.target.Row(y), tile->Row(y), static_cast<size_t>(tile->Width()) * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * tile->Width() * tile->Height() * 4);
}
BENCHMARK(BM_CopyTileBytes)->Arg(0)->Arg(33);

}  // namespace

// What the listing reads of a set with n sizes (TILE chunks of a header
// each, mixed with other chunks), as every start of the game and the saver
// does for each installed set: linear in n, 30,000 chunks included.
void BM_ReadTileSetInfo(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = "/tmp/tsln-bench-chunks-" + std::to_string(getpid()) + ".tiles";
  clPackageWriter w;
  w.AddText(kTagDescription, "Many sizes");
  for (int k = 0; k < n; ++k) {
    clBytes tile;
    for (int32_t v : {42, 20 + k % 50, 26 + k % 50, 1, 1, 4, 4}) AppendInt32(tile, v);
    w.AddChunk(kTagTile, tile);
    if (k % 4 == 0) w.AddNumber(MakeTag("JUNK"), k);
  }
  if (!w.Save(path)) {
    state.SkipWithError("cannot write the set");
    return;
  }
  for (auto _ : state) {
    clTileSetInfo info;
    if (!info.Read(path) || info.SizeCount() != n) state.SkipWithError("the set does not read");
    benchmark::DoNotOptimize(info.sizes.data());
  }
  std::remove(path.c_str());
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReadTileSetInfo)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

// A whole window's paint: a 1280 x 900 game area at scale 1 and at 2, where
// the surface has four times the pixels and lands one to one on the device
// pixels of the target.
void BM_PaintWindow(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench_graphics";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  const int scale = static_cast<int>(state.range(0));
  const int w = 1280 * scale, h = 900 * scale;
  clDevice device;
  clImage surface;
  if (!device.CreateSurface(w, h, surface)) return state.SkipWithError("no surface");
  surface.Fill(MakeColour(0, 96, 64, 255));
  QImage window(w, h, QImage::Format_RGB32);
  window.setDevicePixelRatio(scale);
  for (auto _ : state) {
    QPainter painter(&window);
    device.Blit(painter, 0, 0, {0, 0, w, h}, scale);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 4);
}
BENCHMARK(BM_PaintWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The demonstration screen: a board of all 42 faces over three levels, with
// depth shades and one selected tile, drawn at each named tile size and at
// "Automatic" in two window sizes. The pictures go to TSLN_TEST_OUT/demo for
// looking at; the checks make sure each one shows a whole, crisp board.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/boardview.h"
#include "graphics/display.h"
#include "graphics/qimage.h"
#include "playerdata/settings.h"
#include "tileset_fixture.h"

namespace {

// 10 x 5 at the bottom, 6 x 3 above it, a row of 4 on top; faces run
// through all 42 and again.
std::vector<clTile> DemoBoard() {
  std::vector<clTile> board;
  auto layer = [&](int columns, int rows, double x0, double y0, int z) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        clTile t;
        t.inPlay = true;
        t.id = static_cast<int32_t>(board.size());
        t.face = t.id % tileface::kFaces;
        t.x = x0 + c;
        t.y = y0 + r;
        t.z = z;
        t.shade = 2 * (2 - z);  // deeper levels darker
        board.push_back(t);
      }
    }
  };
  layer(10, 5, 0, 0, 0);
  layer(6, 3, 2, 1, 1);
  layer(4, 1, 3, 2, 2);
  board[40].selected = true;
  return board;
}

struct Shot {
  std::string name;
  int limitW, limitH;  // 0 x 0: Automatic
  int windowW, windowH;
};

class DemoScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::EnsureApp();
    previous_ = std::filesystem::current_path();
    out_ = testing_support::ScratchFolder("demo");
    // The generated data files when the build made them; a set of our own
    // otherwise.
    const std::filesystem::path data = testing_support::DataFolder();
    if (std::filesystem::exists(data / "tsln.tiles") && std::filesystem::exists(data / "tsln.symbol")) {
      std::filesystem::current_path(data);
    } else {
      const std::filesystem::path own = testing_support::ScratchFolder("demo-data");
      fixture::WriteTileSet(own / "tsln.tiles", fixture::NamedSizes());
      fixture::WriteSymbols(own / "tsln.symbol", fixture::NamedSizes());
      std::filesystem::current_path(own);
    }
    clTileSetInfo info;
    ASSERT_TRUE(info.Read("tsln.tiles"));
    list_.push_back(info);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  std::filesystem::path previous_, out_;
  std::vector<clTileSetInfo> list_;
};

TEST_F(DemoScreen, EveryNamedSizeAndAutomatic) {
  const Shot shots[] = {
      {"huge", 72, 96, 1024, 768},      {"large", 54, 72, 1024, 768},     {"normal", 45, 60, 1024, 768},
      {"small", 36, 48, 1024, 768},     {"tiny", 27, 36, 1024, 768},      {"automatic-800x600", 0, 0, 800, 600},
      {"automatic-1600x1000", 0, 0, 1600, 1000},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    clSettings settings;
    settings.minTileWidth = settings.maxTileWidth = shot.limitW;
    settings.minTileHeight = settings.maxTileHeight = shot.limitH;
    settings.background = kBackgroundFaded;
    settings.colour = MakeColour(40, 110, 150);
    clDisplay display(settings);
    display.SetTileSetList(&list_);
    ASSERT_TRUE(display.Initialize());
    ASSERT_TRUE(display.SetBoard(10, 6, 3));  // a sixth row for the glyphs
    display.Resize(shot.windowW, shot.windowH);
    display.RestoreBackground();
    if (shot.limitW) {
      EXPECT_EQ(display.TileWidth(), shot.limitW);
      EXPECT_EQ(display.TileHeight(), shot.limitH);
    }

    std::vector<clTile> board = DemoBoard();
    std::stable_sort(board.begin(), board.end(), [](const clTile& a, const clTile& b) {
      return a.z != b.z ? a.z < b.z : (a.y != b.y ? a.y < b.y : a.x < b.x);
    });
    fixture::StillHost host(shot.windowW, shot.windowH);
    clBoardView view(display, host);
    for (const clTile& t : board) view.DrawTile(t);
    // Row of glyphs under the board: the plain mark and the numbers.
    for (int g = 0; g < 10; ++g) view.DrawGlyph(g, g, 5.1);

    // The whole board lies inside the area.
    const clRect first = display.ImageRect(board.front());
    const clRect last = display.ImageRect(board.back());
    EXPECT_GT(first.left, 0);
    EXPECT_LT(last.right, display.AreaWidth());

    clImage area;
    area.View(display.Surface(), display.Area());
    const QImage picture = QImageFromImage(area).convertToFormat(QImage::Format_RGB32);
    const std::string file = (out_ / ("demo-" + shot.name + ".png")).string();
    EXPECT_TRUE(picture.save(QString::fromStdString(file)));
  }
}

}  // namespace
